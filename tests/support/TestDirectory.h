// A directory of the running test's own under the system's temporary one, named after the test and
// this process so that tests run side by side never share one: empty when the fixture holding it is
// made, gone with everything in it when the fixture goes. It is the path itself, so a fixture's
// `directory / "file"` reads as before.
//
//     Testing::TestDirectory directory{"halvane-online"};   // a fixture's member
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace Testing {

class TestDirectory : public std::filesystem::path {
public:
    explicit TestDirectory(const std::string& prefix)
        : std::filesystem::path(std::filesystem::temp_directory_path() /
                                (prefix + "-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // What a killed run of the same process id left behind.
        std::filesystem::remove_all(*this);
        std::filesystem::create_directories(*this);
    }
    ~TestDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(*this, ignored);
    }
    TestDirectory(const TestDirectory&) = delete;
    TestDirectory& operator=(const TestDirectory&) = delete;
};

}  // namespace Testing
