// The small in-game list of pictures the player picks a skin's picture from, on a desktop without a
// file chooser of its own: the newest PNG pictures of the game's album and of the pictures folder,
// MAX_PICTURES at most, each a button, and a button to cancel.
//
// It stands in for the chooser only when there is a desktop and no chooser on it; headless, and
// where a chooser exists, the gallery goes its own way. The list is shown on Document's object (off
// until a pick), whose document holds an element "Pictures" for the buttons and a button "Cancel".
// A choice is answered at the next frame, once the pressed button's tree is no longer in use.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/Gallery.h"

namespace Engine::UI {
class UIDocument;
}

namespace Skins {

class PicturePicker : public Engine::Component {
public:
    static constexpr int MAX_PICTURES = 8;

    // Authored.
    Engine::Ref<Engine::UI::UIDocument> Document;

    // The pictures the list offers from `folder`: its album "Halvane" first looked in, newest first.
    static std::vector<std::filesystem::path> Pictures(const std::filesystem::path& folder);
    // Shows the list; `done` gets the chosen path, or nothing when cancelled.
    void Show(const std::filesystem::path& folder, Engine::Gallery::PickCallback done);
    bool shown() const;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Choose(std::optional<std::string> path);

    Engine::Gallery::PickCallback _done;
    bool _chosen = false;
    std::optional<std::string> _choice;
    bool _standsIn = false;
};

}  // namespace Skins
