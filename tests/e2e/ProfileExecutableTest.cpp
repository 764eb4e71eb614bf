// The saved profile seen from outside the executable: one game per profile at a time, a dump that
// reads and changes nothing, and a run whose saves never reached the device ending in failure.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunSupport.h"

namespace {

namespace fs = std::filesystem;
using Testing::Execute;
using Testing::RunResult;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Standard output and standard error together, for the messages a player reads.
RunResult ExecuteWithErrors(const std::string& args) {
    RunResult run;
    FILE* pipe = popen((std::string(HALVANE_BINARY) + " " + args + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Polls until `done` holds; false when it did not within `seconds`.
bool WaitFor(const std::function<bool()>& done, double seconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A game left running in the background, its output in a file; stopped when the test ends.
class BackgroundGame {
public:
    BackgroundGame(const std::vector<std::string>& args, const fs::path& output) {
        _pid = ::fork();
        if (_pid != 0) return;
        FILE* out = std::freopen(output.c_str(), "w", stdout);
        if (out == nullptr || ::dup2(::fileno(stdout), STDERR_FILENO) < 0) ::_exit(127);
        std::vector<char*> argv = {const_cast<char*>(HALVANE_BINARY)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(HALVANE_BINARY, argv.data());
        ::_exit(127);
    }
    ~BackgroundGame() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, nullptr, 0);
    }
    BackgroundGame(const BackgroundGame&) = delete;
    BackgroundGame& operator=(const BackgroundGame&) = delete;

    pid_t Pid() const { return _pid; }
    // Asks it to stop as a user closing it would; its exit code, or -1.
    int Stop() {
        ::kill(_pid, SIGTERM);
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t _pid = -1;
};

class ProfileExecutableTest : public Testing::RunFixture {
protected:
    fs::path ProfileDirectory() const { return dir / "profile"; }
    fs::path StoreFile() const { return ProfileDirectory() / "profile.db"; }

    // Every file and directory under the test's directory, with the size and a digest of its
    // bytes.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const std::string name = fs::relative(entry.path(), dir).string();
            if (entry.is_symlink()) {
                files[name] = "link to " + fs::read_symlink(entry.path()).string();
                continue;
            }
            if (entry.is_directory()) {
                files[name] = "directory";
                continue;
            }
            // Reading a pipe would wait for a writer.
            if (!entry.is_regular_file()) {
                files[name] = "special file";
                continue;
            }
            const std::string bytes = ReadFile(entry.path());
            files[name] =
                std::to_string(bytes.size()) + " bytes, digest " + std::to_string(std::hash<std::string>{}(bytes));
        }
        return files;
    }

    // Runs a Python script with the store file as its first argument: SQLite as another tool sees
    // it, to write what the game would not or to hold the file.
    std::string PythonOnStore(const std::string& name, const std::string& script) const {
        const fs::path file = dir / name;
        std::ofstream(file) << script;
        return "python3 " + file.string() + " " + StoreFile().string();
    }
};

}  // namespace

TEST_F(ProfileExecutableTest, ASecondGameOnTheSameProfileIsRefusedWhileTheDumpStillReads) {
    const fs::path output = dir / "first.log";
    BackgroundGame first({"--headless", "--seconds", "100000", "--profile-dir", ProfileDirectory().string()}, output);
    ASSERT_GT(first.Pid(), 0);
    // The variant is drawn and saved once the profile is loaded.
    ASSERT_TRUE(WaitFor([&] { return ReadFile(output).find("VAR ") != std::string::npos; })) << ReadFile(output);
    EXPECT_EQ(ReadFile(ProfileDirectory() / "profile.lock"), std::to_string(first.Pid()) + "\n");

    RunResult second = ExecuteWithErrors("--headless --frames 1 " + Profile());
    EXPECT_EQ(second.code, 1);
    EXPECT_NE(second.out.find("process " + std::to_string(first.Pid())), std::string::npos) << second.out;

    fs::remove(ProfileDirectory() / "profile.lock");
    RunResult third = ExecuteWithErrors("--headless --frames 1 " + Profile());
    EXPECT_EQ(third.code, 1) << "deleting the lock file lets no second game in: " << third.out;
    EXPECT_NE(third.out.find("in use by another copy of the game"), std::string::npos) << third.out;

    RunResult dump = Execute("--dump-profile " + Profile());
    ASSERT_EQ(dump.code, 0);
    const nlohmann::json profile = nlohmann::json::parse(dump.out, nullptr, false);
    ASSERT_TRUE(profile.is_object()) << dump.out;
    EXPECT_TRUE(profile.contains("Var")) << dump.out;

    EXPECT_EQ(first.Stop(), 0);
    EXPECT_EQ(Execute("--headless --frames 1 " + Profile()).code, 0) << "the lock goes with the game";
}

TEST_F(ProfileExecutableTest, DumpPrintsTheSavedProfileAndChangesNothing) {
    ASSERT_EQ(Execute("--headless --frames 5 " + Profile()).code, 0);
    const auto before = Snapshot();
    RunResult dump = Execute("--dump-profile " + Profile());
    ASSERT_EQ(dump.code, 0);
    const nlohmann::json profile = nlohmann::json::parse(dump.out, nullptr, false);
    ASSERT_TRUE(profile.is_object()) << dump.out;
    EXPECT_TRUE(profile["Var"].is_number_integer()) << dump.out;
    EXPECT_EQ(Snapshot(), before) << "no file made, moved or written, not even SQLite's own";
}

TEST_F(ProfileExecutableTest, DumpOfAMissingOrUnreadableProfileFailsAndChangesNothing) {
    const struct {
        const char* name;
        std::function<void()> make;
        const char* error;
    } cases[] = {
        {"no profile yet", [] {}, "no such file"},
        {"not a database",
         [&] {
             fs::create_directories(ProfileDirectory());
             std::ofstream(StoreFile()) << std::string(4096, '#');
         },
         "unreadable"},
        {"an entry that cannot be read",
         [&] {
             ASSERT_EQ(Execute("--headless --frames 5 " + Profile()).code, 0);
             const std::string python = PythonOnStore("entry.py", R"py(import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
c.execute("replace into preferences values ('Oil', 'plenty')")
c.commit()
)py");
             ASSERT_EQ(std::system(python.c_str()), 0);
         },
         "Oil"},
        // Neither waits on a pipe nor reads or writes through a link: the game refuses them too.
        {"a named pipe",
         [&] {
             fs::create_directories(ProfileDirectory());
             ASSERT_EQ(::mkfifo(StoreFile().c_str(), 0600), 0);
         },
         "named pipe"},
        {"a link to a profile elsewhere",
         [&] {
             const fs::path elsewhere = dir / "elsewhere";
             ASSERT_EQ(Execute("--headless --frames 5 --profile-dir " + elsewhere.string()).code, 0);
             fs::create_directories(ProfileDirectory());
             fs::create_symlink(elsewhere / "profile.db", StoreFile());
         },
         "symbolic link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(ProfileDirectory());
        fs::remove_all(dir / "elsewhere");
        c.make();
        const auto before = Snapshot();
        RunResult dump = ExecuteWithErrors("--dump-profile " + Profile());
        EXPECT_EQ(dump.code, 1);
        EXPECT_NE(dump.out.find(c.error), std::string::npos) << dump.out;
        EXPECT_EQ(Snapshot(), before) << "nothing made or moved aside";
        if (fs::is_symlink(StoreFile()) || fs::is_fifo(fs::symlink_status(StoreFile()))) {
            RunResult game = ExecuteWithErrors("--headless --frames 1 " + Profile());
            EXPECT_EQ(game.code, 1);
            EXPECT_NE(game.out.find(c.error), std::string::npos) << game.out;
        }
    }
}

TEST_F(ProfileExecutableTest, SavesThatNeverReachTheDeviceFailTheRun) {
    fs::create_directories(ProfileDirectory());
    const fs::path held = dir / "held";
    // Another writer holds the store for as long as its standard input stays open.
    const std::string python = PythonOnStore("hold.py", R"py(import sqlite3, sys, pathlib
c = sqlite3.connect(sys.argv[1], isolation_level=None)
c.execute("pragma journal_mode=wal")
c.execute("create table preferences (key text primary key not null, value not null)")
c.execute("begin immediate")
pathlib.Path(sys.argv[2]).write_text("held")
sys.stdin.read()
c.execute("rollback")
)py") + " " + held.string();
    FILE* holder = popen(python.c_str(), "w");
    ASSERT_NE(holder, nullptr);
    const bool holding = WaitFor([&] { return fs::exists(held); });
    RunResult run = holding ? ExecuteWithErrors("--headless --frames 30 " + Profile()) : RunResult{};
    pclose(holder);
    ASSERT_TRUE(holding);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.out.find("could not be saved"), std::string::npos) << run.out;

    EXPECT_EQ(Execute("--headless --frames 30 " + Profile()).code, 0) << "once the store is free again";
}
