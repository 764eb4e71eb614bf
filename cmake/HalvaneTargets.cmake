# Helpers that give every target of ours the same language level and warnings, and that make the
# build prove the layering: a target sees only the headers of what it links.
#
# Headers are included from the project root ("engine/core/Object.h"), but the project root itself
# is on no target's include path. Each library gets an include root of its own under the build
# tree, holding links to its public headers only; linking the library is what puts that root on a
# target's path. Headers under an `internal/` folder of a library go to a second root that only the
# library's own sources and its tests see. Back-end libraries are linked privately by the engine
# folder that wraps them, and the layering check (tests/layering) proves that nothing else reads
# their headers.

set_property(GLOBAL PROPERTY HALVANE_LIBRARIES "")
set_property(GLOBAL PROPERTY HALVANE_TARGETS "")
set_property(GLOBAL PROPERTY HALVANE_BACKENDS "")
set_property(GLOBAL PROPERTY HALVANE_FOLDERS "")

function(halvane_options target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 reports impossible overlaps inside std::string concatenation at -O2 and above
    # (a known false positive of its -Wrestrict); keep the rest of the warnings as errors.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(HALVANE_DEV_BUILD)
    target_compile_definitions(${target} PUBLIC HALVANE_DEV_BUILD=1)
  endif()
  set_property(GLOBAL APPEND PROPERTY HALVANE_TARGETS ${target})
endfunction()

# Makes `link` a symbolic link to `original`, unless it already is one; links are never
# rewritten needlessly, so configuring again rebuilds nothing.
function(_halvane_link original link)
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} current)
    if(current STREQUAL original)
      return()
    endif()
  endif()
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${original} ${link} SYMBOLIC)
endfunction()

# Removes the links under `root` that are not in `wanted` (headers moved or deleted).
function(_halvane_prune root wanted)
  file(GLOB_RECURSE existing LIST_DIRECTORIES false ${root}/*)
  foreach(link IN LISTS existing)
    if(NOT link IN_LIST wanted)
      file(REMOVE ${link})
    endif()
  endforeach()
endfunction()

# halvane_include_roots(<target> <folder> <public-root-var> <internal-root-var> [<excluded subfolders...>])
# Fills the two include roots of the library whose files are under <folder>: the public one with
# links to its headers outside internal/ folders, the internal one with links to those inside,
# both spelled from the project root (build/include/engine_core/engine/core/Object.h -> source).
# Headers under an excluded subfolder belong to another library.
function(halvane_include_roots target folder public_var internal_var)
  get_filename_component(folder ${folder} ABSOLUTE)
  file(RELATIVE_PATH prefix ${PROJECT_SOURCE_DIR} ${folder})
  set(public_root ${PROJECT_BINARY_DIR}/include/${target})
  set(internal_root ${PROJECT_BINARY_DIR}/include-internal/${target})
  file(MAKE_DIRECTORY ${public_root} ${internal_root})
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*.h)
  foreach(excluded IN LISTS ARGN)
    list(FILTER headers EXCLUDE REGEX "^${excluded}/")
  endforeach()
  set(public_links "")
  set(internal_links "")
  foreach(header IN LISTS headers)
    if(prefix STREQUAL "")
      set(spelled ${header})
    else()
      set(spelled ${prefix}/${header})
    endif()
    if(header MATCHES "(^|/)internal/")
      set(link ${internal_root}/${spelled})
      list(APPEND internal_links ${link})
    else()
      set(link ${public_root}/${spelled})
      list(APPEND public_links ${link})
    endif()
    _halvane_link(${folder}/${header} ${link})
  endforeach()
  _halvane_prune(${public_root} "${public_links}")
  _halvane_prune(${internal_root} "${internal_links}")
  # For the layering check: a header under this folder read straight from the source tree, not
  # through a root, is allowed to this library's own sources only.
  set_property(GLOBAL APPEND PROPERTY HALVANE_FOLDERS "${target}=${folder}")
  set(${public_var} ${public_root} PARENT_SCOPE)
  set(${internal_var} ${internal_root} PARENT_SCOPE)
endfunction()

# halvane_backend(<target> HEADERS <paths...>)
# Declares an outside library and the headers that are its own (a folder ending in "/", or one
# file). Only a target that links it directly may read them: the layering check holds every object
# of the build to this.
function(halvane_backend target)
  cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
  string(REPLACE ";" "|" headers "${ARG_HEADERS}")
  set_property(GLOBAL APPEND PROPERTY HALVANE_BACKENDS "${target}=${headers}")
endfunction()

# halvane_library(<name> DIR <folder> [DEPS <targets...>] [PRIVATE_DEPS <targets...>] [EXCLUDE <subfolders...>])
# One static library per engine folder and per game subsystem; its sources are the .cpp files
# under DIR, so adding a file needs no CMake edit. DEPS are what its public headers build on;
# PRIVATE_DEPS (the back-ends an engine folder wraps) stay out of its users' sight. A library can
# link only libraries declared before it, so links between ours point one way, in declaration
# order; halvane_check_link_order holds the finished graph to the same rule.
# Whatever links a library also sees HALVANE_LINKS_<NAME> (HALVANE_LINKS_ENGINE_AUDIO): the tests'
# reset of process-wide state resets only what the test executable has.
# EXCLUDE: subfolders of DIR that are a library of their own (one that links this one).
function(halvane_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  foreach(dep IN LISTS ARG_DEPS ARG_PRIVATE_DEPS)
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "${name} links ${dep}, which is not declared before it: "
                          "links point from a library to the ones declared above it only")
    endif()
  endforeach()
  get_filename_component(dir ${ARG_DIR} ABSOLUTE)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${dir}/*.h)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${dir}/${excluded}/")
    list(FILTER headers EXCLUDE REGEX "^${dir}/${excluded}/")
  endforeach()
  halvane_include_roots(${name} ${dir} public_root internal_root ${ARG_EXCLUDE})
  string(TOUPPER "HALVANE_LINKS_${name}" links)
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    halvane_options(${name})
    target_include_directories(${name} PUBLIC ${public_root} PRIVATE ${internal_root})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    target_compile_definitions(${name} PUBLIC ${links}=1)
  else()
    add_library(${name} INTERFACE ${headers})
    target_include_directories(${name} INTERFACE ${public_root})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    target_compile_definitions(${name} INTERFACE ${links}=1)
  endif()
  set_target_properties(${name} PROPERTIES HALVANE_INTERNAL_ROOT ${internal_root}
                                           HALVANE_PRIVATE_DEPS "${ARG_PRIVATE_DEPS}")
  set_property(GLOBAL APPEND PROPERTY HALVANE_LIBRARIES ${name})
endfunction()

# halvane_internals(<target> <libraries...>)
# Lets a test or benchmark of a library see what the library's own sources see: its internal
# headers and the back-ends it wraps.
function(halvane_internals target)
  foreach(library IN LISTS ARGN)
    get_target_property(root ${library} HALVANE_INTERNAL_ROOT)
    get_target_property(deps ${library} HALVANE_PRIVATE_DEPS)
    target_include_directories(${target} PRIVATE ${root})
    if(deps)
      target_link_libraries(${target} PRIVATE ${deps})
    endif()
  endforeach()
endfunction()

# halvane_test(<name> DIR <folder> LABEL <label> [DEPS <targets...>] [INTERNALS <libraries...>] [EXCLUDE <subfolders...>])
# One GoogleTest executable per tested folder, discovered test by test for CTest. INTERNALS: the
# libraries whose internal headers and back-ends the tests may use (the library under test).
# EXCLUDE: subfolders of DIR that are a test executable of their own.
function(halvane_test name)
  cmake_parse_arguments(ARG "" "DIR;LABEL" "DEPS;INTERNALS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/${ARG_DIR}/${excluded}/")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  halvane_options(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} halvane_test_support GTest::gtest GTest::gtest_main GTest::gmock)
  halvane_internals(${name} ${ARG_INTERNALS})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES LABELS ${ARG_LABEL}
    DISCOVERY_TIMEOUT 60)
endfunction()

# halvane_check_link_order()
# Fails the configuration when one of our libraries links one declared after it (a later
# target_link_libraries could otherwise close a cycle that halvane_library refuses).
function(halvane_check_link_order)
  get_property(libraries GLOBAL PROPERTY HALVANE_LIBRARIES)
  foreach(library IN LISTS libraries)
    list(FIND libraries ${library} position)
    get_target_property(type ${library} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${library} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${library} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      list(FIND libraries "${link}" linked)
      if(linked GREATER_EQUAL position)
        message(FATAL_ERROR "${library} links ${link}, which is declared after it: links between our "
                            "libraries point one way, from a library to the ones declared above it")
      endif()
    endforeach()
  endforeach()
endfunction()

# halvane_write_layering_config(<file>)
# Writes, for the layering check, each back-end with its headers and each of our targets with the
# back-ends it links directly (the only ones whose headers its objects may read); the layering
# probes, which read as another target, apart, with the target each reads as; the folder of each
# of our libraries; and, beside <file> (<name>-roots.json, at generation, when the link graph is
# known), the include folders each target compiles with, the only roots whose headers it may read.
function(halvane_write_layering_config file)
  get_property(backends GLOBAL PROPERTY HALVANE_BACKENDS)
  get_property(targets GLOBAL PROPERTY HALVANE_TARGETS)
  set(names "")
  set(json "{\n  \"backends\": {")
  set(separator "")
  foreach(entry IN LISTS backends)
    string(REGEX REPLACE "=.*" "" backend "${entry}")
    string(REGEX REPLACE "^[^=]*=" "" headers "${entry}")
    string(REPLACE "|" "\", \"" headers "${headers}")
    string(APPEND json "${separator}\n    \"${backend}\": [\"${headers}\"]")
    set(separator ",")
    list(APPEND names ${backend})
  endforeach()
  foreach(section IN ITEMS targets probes)
    string(APPEND json "\n  },\n  \"${section}\": {")
    set(separator "")
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      get_target_property(as ${target} HALVANE_LAYERING_AS)
      if(type STREQUAL "INTERFACE_LIBRARY" OR (section STREQUAL "targets" AND as) OR (section STREQUAL "probes" AND NOT as))
        continue()
      endif()
      if(NOT as)
        set(as ${target})
      endif()
      get_target_property(links ${as} LINK_LIBRARIES)
      set(allowed "")
      foreach(link IN LISTS links)
        if(link IN_LIST names)
          list(APPEND allowed "\"${link}\"")
        endif()
      endforeach()
      list(REMOVE_DUPLICATES allowed)
      list(JOIN allowed ", " allowed)
      string(APPEND json "${separator}\n    \"${target}\": [${allowed}]")
      set(separator ",")
    endforeach()
  endforeach()
  string(APPEND json "\n  },\n  \"as\": {")
  set(separator "")
  foreach(target IN LISTS targets)
    get_target_property(as ${target} HALVANE_LAYERING_AS)
    if(as)
      string(APPEND json "${separator}\n    \"${target}\": \"${as}\"")
      set(separator ",")
    endif()
  endforeach()
  string(APPEND json "\n  },\n  \"folders\": {")
  get_property(folders GLOBAL PROPERTY HALVANE_FOLDERS)
  set(separator "")
  foreach(entry IN LISTS folders)
    string(REGEX REPLACE "=.*" "" owner "${entry}")
    string(REGEX REPLACE "^[^=]*=" "" folder "${entry}")
    string(APPEND json "${separator}\n    \"${owner}\": \"${folder}\"")
    set(separator ",")
  endforeach()
  string(APPEND json "\n  },\n  \"source_dir\": \"${PROJECT_SOURCE_DIR}\",\n  \"binary_dir\": \"${PROJECT_BINARY_DIR}\"\n}\n")
  set(roots "{")
  set(separator "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    string(APPEND roots "${separator}\n  \"${target}\": [\"$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,\", \">\"]")
    set(separator ",")
  endforeach()
  string(APPEND roots "\n}\n")
  get_filename_component(stem ${file} NAME_WLE)
  get_filename_component(parent ${file} DIRECTORY)
  file(GENERATE OUTPUT ${parent}/${stem}-roots.json CONTENT "${roots}")
  file(WRITE ${file}.new "${json}")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
endfunction()
