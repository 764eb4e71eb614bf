// Runs the halvane executable as a user or a CI job would and reads what it prints.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Testing {

struct RunResult {
    int code = -1;
    std::string out;  // standard output only
};

inline RunResult Execute(const std::string& args) {
    std::string command = std::string(HALVANE_BINARY) + " " + args + " 2>/dev/null";
    RunResult run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Every line that reads as JSON; other lines (console text) are skipped.
inline std::vector<nlohmann::json> JsonLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        nlohmann::json line = nlohmann::json::parse(out.substr(start, end - start), nullptr, false);
        if (!line.is_discarded() && line.is_object()) lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// A fresh directory per test for the profile and any files the test writes.
class RunFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("halvane-e2e-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Profile() const { return "--profile-dir " + (dir / "profile").string(); }
    std::filesystem::path dir;
};

}  // namespace Testing
