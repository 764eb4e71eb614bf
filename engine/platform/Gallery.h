// The device's photo gallery: saving a picture into a named album and letting the player pick one.
//
// On the desktop the gallery is the user's pictures folder ($XDG_PICTURES_DIR, else ~/Pictures),
// an album a folder in it ("Halvane/"); picking opens the desktop's file chooser (zenity or
// kdialog, whichever is on PATH) in the pictures folder, on a thread of its own, and answers on the
// main thread at a later frame's Update. Headless, a save writes nothing and a pick answers
// "cancelled", both logged; a pictures folder set explicitly (tests) is written to headless too,
// and a picker set by the game (SetPicker) is asked headless too.
//
// A picked file is outside input: ReadPicture reads at most MAX_FILE_BYTES and accepts only what
// opens as a PNG or a JPEG; Texture::FromPictureBytes decodes it within a phone's limits. Main
// thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace Engine {

class Gallery {
public:
    Gallery() = delete;

    static constexpr size_t MAX_FILE_BYTES = 64u * 1024u * 1024u;  // a picked file read at most

    // The saved file's path, or the reason nothing was saved.
    using SaveCallback = std::function<void(const Result<std::string>& saved)>;
    // The picked file's path, or nothing when the player cancelled (or no picker could be shown).
    using PickCallback = std::function<void(const std::optional<std::string>& path)>;

    // Writes `png` as `fileName` into `album` (made when missing), replacing a file of that name,
    // and answers before returning.
    static void SaveImage(const std::vector<uint8_t>& png, const std::string& album, const std::string& fileName,
                          const SaveCallback& done);
    // Lets the player pick one picture of `mimeType` ("image/*"). A pick asked while another is
    // open answers "cancelled" at once.
    static void PickImage(const std::string& mimeType, PickCallback done);

    // The bytes of the PNG or JPEG picture at `path`, or why it is refused (missing, too large a
    // file, neither); decoding is the caller's, and may still refuse it.
    static Result<std::vector<uint8_t>> ReadPicture(const std::string& path);

    // Where albums are: the folder set for tests, else $XDG_PICTURES_DIR, else ~/Pictures.
    static std::filesystem::path PicturesFolder();

    // Headless until the app says it has a desktop.
    static void SetHeadless(bool headless);
    static bool headless();
    // An explicit pictures folder, written to even headless; empty goes back to the user's.
    static void SetPicturesFolder(std::filesystem::path folder);
    // Shows the player the pictures of `folder` in place of the desktop's chooser (an in-game list,
    // or a test's answer); it answers through `done`, at once or later. Null goes back to the chooser.
    using Picker = std::function<void(const std::filesystem::path& folder, PickCallback done)>;
    static void SetPicker(Picker picker);
    // Whether the desktop has a file chooser the gallery can open (zenity or kdialog on PATH).
    static bool HasDesktopChooser();
    // Tests: headless again, the user's folder, no picker of the game's, no pick open.
    static void ResetForTests();
};

}  // namespace Engine
