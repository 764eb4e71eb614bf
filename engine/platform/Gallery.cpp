/*
 * Saves pictures into an album folder and lets the player pick one through an external chooser
 * program. SaveImage does all its work and answers before it returns. PickImage starts the chooser
 * on another thread, and a hook on the Update phase polls the future and passes the path to the
 * callback, so that callback runs within a frame. Both read one shared PickState for the headless
 * flag and the folder; ReadPicture uses none of it and loads the file it is given.
 */
#include "engine/platform/Gallery.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <memory>
#include <system_error>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

extern char** environ;

namespace Engine {
namespace {

// Writes `bytes` to `file` and flushes them to the device before it returns, so that the rename
// that follows never puts an empty or partial picture in place of the old one after a power cut.
// Empty text on success, else why not.
std::string WriteSynced(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) return std::strerror(errno);
    std::size_t written = 0;
    while (written < bytes.size()) {
        // write may take fewer bytes than asked: when 3000 of 5000 are taken, the next round
        // starts at byte 3000 with 2000 left.
        const ssize_t n = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    const bool whole = written == bytes.size();
    // Kept at once, because the fsync and close below may overwrite errno before the message is
    // made.
    const int writeError = errno;
    const bool synced = whole && ::fsync(descriptor) == 0;
    const int syncError = errno;
    // Closed on the failure paths too, so the descriptor never leaks; close itself may report a
    // write error that came late.
    const bool closed = ::close(descriptor) == 0;
    if (!whole) return std::strerror(writeError);
    if (!synced) return std::string("cannot flush it: ") + std::strerror(syncError);
    if (!closed) return std::strerror(errno);
    return {};
}

struct PickState {
    bool headless = true;
    std::filesystem::path folder;  // empty: the user's
    Gallery::Picker picker;
    // The open pick: the chooser's answer arrives on this future and is handed over on Update.
    std::future<std::optional<std::string>> answer;
    // Non-empty while a pick waits for its answer; PickImage refuses a second pick by it.
    Gallery::PickCallback done;
    Subscription poll;
};

PickState& State() {
    static PickState state;
    return state;
}

constexpr std::array<uint8_t, 8> PNG_SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::array<uint8_t, 3> JPEG_SIGNATURE = {0xff, 0xd8, 0xff};

// Tries the PATH entries in order and skips empty ones: with "/usr/bin:/bin", /usr/bin/zenity is
// tested before /bin/zenity.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string_view rest(path);
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::filesystem::path dir(std::string(rest.substr(0, colon)));
        if (!dir.empty() && ::access((dir / program).c_str(), X_OK) == 0) return true;
        // No colon means the last entry was just tested. Going on would compute npos + 1, which is
        // 0, and the loop would test the same entry forever.
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return false;
}

// Runs `argv` with its output on a pipe and gives back that output's first line, or nothing when it
// could not start or ended other than with success (a chooser's "cancelled").
std::optional<std::string> FirstLineOf(std::vector<std::string> argv) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    // The pointers lead into the strings of `argv`, which is this function's own copy and outlives
    // the spawn; the null ends the list.
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    // The parent's write end is closed next, since read reports the end of the output only once no
    // writer is left.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (error != 0) {
        ::close(pipeEnds[0]);
        return std::nullopt;
    }
    std::string out;
    char buffer[512];
    ssize_t got = 0;
    // A path is short; anything past a few kilobytes is not an answer.
    while (out.size() < 8192 && (got = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        out.append(buffer, static_cast<size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    // The read end is closed by now, so a chooser still writing past the limit gets SIGPIPE or an
    // error instead of blocking on a full pipe while this waits for it.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // The exit code has a meaning only after a normal exit, so a chooser killed by a signal is
    // sorted out first.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    // Without a newline, find gives npos and the whole text is kept.
    out = out.substr(0, out.find('\n'));
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<std::vector<std::string>> ChooserCommand(const std::filesystem::path& folder) {
    // The trailing slash marks the folder as the place to start in, not as a file name to
    // preselect.
    const std::string start = folder.string() + "/";
    // zenity is preferred when both are installed. Each element reaches the program as one
    // argument, so the blanks inside the filter need no quoting.
    if (OnPath("zenity")) {
        return std::vector<std::string>{"zenity", "--file-selection", "--title=Pick a picture", "--filename=" + start,
                                        "--file-filter=Pictures | *.png *.PNG *.jpg *.JPG *.jpeg *.JPEG"};
    }
    if (OnPath("kdialog"))
        return std::vector<std::string>{"kdialog", "--getopenfilename", start, "image/png image/jpeg"};
    return std::nullopt;
}

void Answer(const std::optional<std::string>& path) {
    PickState& state = State();
    // The slot is emptied before the call, so a callback that asks for another picture isn't
    // refused as a second pick.
    Gallery::PickCallback done = std::move(state.done);
    state.done = nullptr;
    // The hook stays listed (it is running now); with no answer pending it does nothing.
    if (done) done(path);
}

}  // namespace

// A folder given to SetPicturesFolder wins over the environment. Without XDG_PICTURES_DIR and HOME
// the result is "./Pictures", relative to the working directory.
std::filesystem::path Gallery::PicturesFolder() {
    if (!State().folder.empty()) return State().folder;
    const char* xdg = std::getenv("XDG_PICTURES_DIR");
    if (xdg && *xdg) return xdg;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / "Pictures";
}

void Gallery::SetHeadless(bool headless) { State().headless = headless; }
bool Gallery::headless() { return State().headless; }
void Gallery::SetPicturesFolder(std::filesystem::path folder) { State().folder = std::move(folder); }
void Gallery::SetPicker(Picker picker) { State().picker = std::move(picker); }
bool Gallery::HasDesktopChooser() { return ChooserCommand(PicturesFolder()).has_value(); }

void Gallery::ResetForTests() {
    PickState& state = State();
    state.headless = true;
    state.folder.clear();
    state.picker = nullptr;
    state.done = nullptr;
    state.poll = Subscription();
    // A chooser still open is waited for here rather than left writing into a fresh state.
    if (state.answer.valid()) state.answer.wait();
    state.answer = {};
}

void Gallery::SaveImage(const std::vector<uint8_t>& png, const std::string& album, const std::string& fileName,
                        const SaveCallback& done) {
    // Holds `done` by reference, so it must not outlive this call. An empty callback is allowed
    // and hears nothing.
    auto answer = [&done](const Result<std::string>& saved) {
        if (done) done(saved);
    };
    // A headless run still saves when a folder has been set, which lets tests write to a place of
    // their own.
    if (State().headless && State().folder.empty()) {
        Log::Info("gallery: headless, not saving " + album + "/" + fileName);
        answer(Result<std::string>::Failure("there is no gallery in a headless run"));
        return;
    }
    if (fileName.empty() || fileName.find('/') != std::string::npos || album.find('/') != std::string::npos) {
        answer(Result<std::string>::Failure("'" + album + "/" + fileName + "' is no file name in an album"));
        return;
    }
    const std::filesystem::path dir = PicturesFolder() / album;
    std::error_code error;
    // Makes missing parents as well, and an album that is already there is no error.
    std::filesystem::create_directories(dir, error);
    if (error) {
        answer(Result<std::string>::Failure("cannot make the album " + dir.string() + ": " + error.message()));
        return;
    }
    const std::filesystem::path path = dir / fileName;
    // Written beside the old picture and moved over it, so a failed write never loses the old one.
    const std::filesystem::path partial = dir / (fileName + ".partial");
    if (const std::string failed = WriteSynced(partial, png); !failed.empty()) {
        std::filesystem::remove(partial, error);
        answer(Result<std::string>::Failure("cannot write " + path.string() + ": " + failed));
        return;
    }
    // Both names are in one directory, so the rename stays within one file system and replaces in
    // one step: a reader finds the old picture or the new one, never a mix.
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::filesystem::remove(partial, error);
        answer(Result<std::string>::Failure("cannot write " + path.string()));
        return;
    }
    // The rename lives in the album's directory; without this a power cut may undo it.
    if (const int album = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); album >= 0) {
        ::fsync(album);
        ::close(album);
    }
    Log::Info("gallery: saved " + path.string());
    answer(Result<std::string>::Success(path.string()));
}

// The checks run in order of precedence: a set picker answers even in a headless run, then come
// headless, a pick already open, and a desktop without a chooser. Those last three call `done`
// with nothing before PickImage returns.
void Gallery::PickImage(const std::string& mimeType, PickCallback done) {
    PickState& state = State();
    if (state.picker) {
        state.picker(PicturesFolder(), std::move(done));
        return;
    }
    if (state.headless) {
        Log::Info("gallery: headless, the pick of a picture (" + mimeType + ") answers cancelled");
        if (done) done(std::nullopt);
        return;
    }
    if (state.done) {
        Log::Warning("gallery: a picture is already being picked; this pick answers cancelled");
        if (done) done(std::nullopt);
        return;
    }
    std::optional<std::vector<std::string>> command = ChooserCommand(PicturesFolder());
    if (!command) {
        Log::Warning("gallery: no file chooser (zenity or kdialog) on this desktop; the pick answers cancelled");
        if (done) done(std::nullopt);
        return;
    }
    Log::Info("gallery: picking a picture (" + mimeType + ") in " + PicturesFolder().string());
    state.done = std::move(done);
    // FirstLineOf blocks until the chooser closes, hence the thread. Without launch::async the
    // task could be deferred, and the poll below would never find it ready.
    state.answer = std::async(std::launch::async, FirstLineOf, std::move(*command));
    state.poll = World::Current().OnPhase(FramePhase::Update, [] {
        PickState& open = State();
        // A wait of zero seconds only asks for the state, so the frame isn't held up. valid()
        // comes first: get() leaves the future without a state, and the hook keeps running
        // afterwards.
        if (!open.answer.valid() || open.answer.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        Answer(open.answer.get());
    });
}

Result<std::vector<uint8_t>> Gallery::ReadPicture(const std::string& path) {
    using Bytes = Result<std::vector<uint8_t>>;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return Bytes::Failure("cannot read " + path + ": " + error.message());
    // Tested before the buffer is allocated, so an oversized file costs no memory.
    if (size > MAX_FILE_BYTES) {
        return Bytes::Failure(path + " is " + std::to_string(size) + " bytes; pictures of at most " +
                              std::to_string(MAX_FILE_BYTES) + " are read");
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // read fails when fewer bytes arrive than asked for, so a file that shrank after file_size is
    // refused, not returned with zeros at its end.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        return Bytes::Failure("cannot read " + path);
    }
    // The content decides, not the file's extension. The size test must come first, as std::equal
    // would read past the end of a shorter buffer; a 2-byte file fails both tests.
    const bool png =
        bytes.size() >= PNG_SIGNATURE.size() && std::equal(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end(), bytes.begin());
    const bool jpeg = bytes.size() >= JPEG_SIGNATURE.size() &&
                      std::equal(JPEG_SIGNATURE.begin(), JPEG_SIGNATURE.end(), bytes.begin());
    if (!png && !jpeg) return Bytes::Failure(path + " is neither a PNG nor a JPEG picture");
    return Bytes::Success(std::move(bytes));
}

}  // namespace Engine
