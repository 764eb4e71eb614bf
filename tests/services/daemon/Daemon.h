// halvane-services run as a real process, as a deployment runs it, for the tests and the
// benchmarks: its store from HALVANE_SERVICES_TEST_DB (a PostgreSQL URL when the PostgreSQL run set
// one up) or a fresh SQLite file, handed over in HALVANE_SERVICES_DB so that no password is on a
// command line.
#pragma once

#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/backend/Leaderboard.h"

namespace DaemonTest {

// Unique within this run, also across tests that share one PostgreSQL database.
inline std::string Unique(const std::string& prefix) {
    static int count = 0;
    return prefix + "_" + std::to_string(::getpid()) + "_" + std::to_string(++count) + "_" +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000);
}

inline std::string TodayUtc() { return Services::UtcDate(std::time(nullptr)); }

class Daemon {
public:
    // The store: the PostgreSQL run's, or a SQLite file in `directory`.
    static std::string Store(const std::filesystem::path& directory) {
        const char* shared = std::getenv("HALVANE_SERVICES_TEST_DB");
        if (shared && *shared) return shared;
        return "sqlite:" + (directory / "services.db").string();
    }

    Daemon(std::string store, std::filesystem::path log, std::vector<std::string> extra = {})
        : _store(std::move(store)), _log(std::move(log)), _extra(std::move(extra)) {}
    ~Daemon() { Kill(); }

    // Starts it and waits until it listens; the port it took. `wrapper` comes first on the command
    // line (taskset -c N).
    int Start(const std::vector<std::string>& wrapper = {}) {
        std::filesystem::remove(_log);
        std::vector<std::string> args = {"sh", "-c", "exec \"$0\" \"$@\" >>\"$HALVANE_TEST_LOG\" 2>&1"};
        args.insert(args.end(), wrapper.begin(), wrapper.end());
        args.insert(args.end(), {HALVANE_SERVICES_BINARY, "--listen", "127.0.0.1:0"});
        args.insert(args.end(), _extra.begin(), _extra.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e) environment.emplace_back(*e);
        environment.push_back("HALVANE_SERVICES_DB=" + _store);
        environment.push_back("HALVANE_TEST_LOG=" + _log.string());
        std::vector<char*> envp;
        for (std::string& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        if (posix_spawnp(&_pid, "sh", nullptr, nullptr, argv.data(), envp.data()) != 0) _pid = -1;
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
             _pid > 0 && std::chrono::steady_clock::now() < end;
             std::this_thread::sleep_for(std::chrono::milliseconds(10))) {
            const std::string text = Log();
            const auto at = text.find("listening on 127.0.0.1:");
            if (at != std::string::npos) {
                port = std::stoi(text.substr(at + 23));
                return port;
            }
        }
        return -1;
    }

    // SIGTERM; the exit code, or -1 when it had to be killed.
    int Stop() {
        if (_pid <= 0) return -1;
        ::kill(_pid, SIGTERM);
        int status = 0;
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(std::chrono::milliseconds(10))) {
            if (::waitpid(_pid, &status, WNOHANG) == _pid) {
                _pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
        Kill();
        return -1;
    }

    void Kill() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, nullptr, 0);
        _pid = -1;
    }

    pid_t Pid() const { return _pid; }

    std::string Log() const {
        std::ifstream in(_log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(std::chrono::seconds(10));
        client.set_connection_timeout(std::chrono::seconds(5));
        return client;
    }

    int port = 0;

private:
    std::string _store;
    std::filesystem::path _log;
    std::vector<std::string> _extra;
    pid_t _pid = -1;
};

}  // namespace DaemonTest
