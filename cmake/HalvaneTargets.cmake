# Helpers that give every target of ours the same language level, warnings and include root.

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
endfunction()

# halvane_library(<name> DIR <folder> [DEPS <targets...>])
# One static library per engine folder and per game subsystem; its sources are the .cpp files
# under DIR, so adding a file needs no CMake edit. The dependency list is what keeps the layering
# honest: a folder can only include headers of the targets it links.
# Whatever links a library also sees HALVANE_LINKS_<NAME> (HALVANE_LINKS_ENGINE_AUDIO): the tests'
# reset of process-wide state resets only what the test executable has.
function(halvane_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${ARG_DIR}/*.h)
  string(TOUPPER "HALVANE_LINKS_${name}" links)
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    halvane_options(${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_compile_definitions(${name} PUBLIC ${links}=1)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    target_compile_definitions(${name} INTERFACE ${links}=1)
  endif()
endfunction()

# halvane_test(<name> DIR <folder> LABEL <label> [DEPS <targets...>])
# One GoogleTest executable per tested folder, discovered test by test for CTest.
function(halvane_test name)
  cmake_parse_arguments(ARG "" "DIR;LABEL" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  halvane_options(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES LABELS ${ARG_LABEL}
    DISCOVERY_TIMEOUT 60)
endfunction()
