// Libraries bound at first use: a function defined for one loads its library on its first call
// and gives the library's own results; a missing library is a failure Load reports, and a call
// that needs it anyway stops the process naming what is missing. zlib stands in for the window's
// and sound libraries: present everywhere and linked by nothing in this test.
#include "engine/platform/LazyLibrary.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

extern "C" {
const char* zlibVersion(void);
unsigned long crc32(unsigned long crc, const unsigned char* bytes, unsigned int length);
void halvane_no_such_function(void);
void halvane_no_such_function_either(void);
}

namespace {

Engine::LazyLibrary& Zlib() {
    static Engine::LazyLibrary library("libz.so.1");
    return library;
}

Engine::LazyLibrary& Missing() {
    static Engine::LazyLibrary library("libhalvane-missing.so.0");
    return library;
}

}  // namespace

HALVANE_LAZY_FUNCTION(Zlib(), zlibVersion)
HALVANE_LAZY_FUNCTION(Zlib(), crc32)
HALVANE_LAZY_FUNCTION(Zlib(), halvane_no_such_function)
HALVANE_LAZY_FUNCTION(Missing(), halvane_no_such_function_either)

TEST(LazyLibrary, TheFirstCallLoadsTheLibraryAndCallsGoToItsFunctions) {
    // Nothing loads zlib before its first call here (a repeated run finds it loaded).
    if (!Zlib().loaded()) {
        EXPECT_EQ(dlopen("libz.so.1", RTLD_LAZY | RTLD_NOLOAD), nullptr);
    }

    const unsigned char text[] = {'a', 'b', 'c'};
    EXPECT_EQ(crc32(0, text, 3), 0x352441c2ul) << "the arguments reach the library's function";
    EXPECT_TRUE(Zlib().loaded());
    void* loaded = dlopen("libz.so.1", RTLD_LAZY | RTLD_NOLOAD);
    EXPECT_NE(loaded, nullptr);
    if (loaded) dlclose(loaded);

    const std::string version = zlibVersion();
    EXPECT_EQ(version.substr(0, 2), "1.") << version;
    EXPECT_EQ(crc32(crc32(0, text, 1), text + 1, 2), 0x352441c2ul) << "later calls go through the bound function";
    EXPECT_TRUE(Zlib().Load().IsOk());
}

TEST(LazyLibrary, AMissingLibraryIsAFailureToldEachTimeItIsLoaded) {
    const Engine::Status first = Missing().Load();
    ASSERT_FALSE(first.IsOk());
    EXPECT_NE(first.Error().find("cannot load libhalvane-missing.so.0"), std::string::npos) << first.Error();
    EXPECT_EQ(Missing().Load().Error(), first.Error());
    EXPECT_FALSE(Missing().loaded());
}

TEST(LazyLibraryDeathTest, ACallThatCannotBeBoundStopsTheProcessNamingWhatIsMissing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(halvane_no_such_function(), "libz.so.1 has no halvane_no_such_function");
    EXPECT_DEATH(halvane_no_such_function_either(),
                 "cannot load libhalvane-missing.so.0.*for halvane_no_such_function_either");
}
