/*
 * Vets a web address and hands it to the desktop's opener as a child process. Open runs Check
 * first, stops at a log line when the headless flag is set, and otherwise spawns the opener and
 * leaves a detached thread to reap it. The flag starts true, so nothing is launched until
 * SetHeadless(false).
 */
#include "engine/platform/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace Engine {
namespace {

bool& Headless() {
    static bool headless = true;
    return headless;
}

// `prefix` must already be lower case: only `text` is folded, and only A to Z, so the locale plays
// no part.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

void Browser::SetHeadless(bool headless) { Headless() = headless; }
bool Browser::headless() { return Headless(); }
void Browser::ResetForTests() { Headless() = true; }

Status Browser::Check(std::string_view url) {
    if (url.size() > MAX_URL) {
        return Status::Failure("the address is " + std::to_string(url.size()) + " bytes long; at most " +
                               std::to_string(MAX_URL) + " are opened");
    }
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return Status::Failure("only http and https addresses are opened");
    }
    if (rest.empty() || rest.front() == '/') return Status::Failure("the address names no host");
    for (const char c : url) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return Status::Failure("the address holds a blank or a control character");
    }
    return Status::Success();
}

Status Browser::Open(std::string_view url) {
    Status valid = Check(url);
    if (!valid.IsOk()) {
        Log::Warning("browser: not opened: " + valid.Error());
        return valid;
    }
    const std::string address(url);
    if (Headless()) {
        Log::Info("browser: headless, not opening " + address);
        return Status::Success();
    }
    // The address is the opener's one argument, as it is: no shell ever reads it.
    std::string opener = OPENER;
    char* argv[] = {opener.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    // The error number is the return value; errno isn't used to report it.
    const int error = ::posix_spawnp(&pid, OPENER, nullptr, nullptr, argv, environ);
    if (error != 0) {
        return Status::Failure(std::string("cannot start ") + OPENER + ": " + std::strerror(error));
    }
    // The opener hands the address on and ends; someone must reap it, and not the frame.
    std::thread([pid] {
        int status = 0;
        // A signal may interrupt the wait with EINTR; giving up then would leave the ended child
        // as a zombie.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    Log::Info("browser: opening " + address);
    return Status::Success();
}

}  // namespace Engine
