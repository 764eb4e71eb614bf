#include "game/screens/UIComponents/VevezCupComponent.h"

#include <string>

#include "engine/platform/Browser.h"
#include "game/core/Core/EventEmitter.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

namespace {

// The browser layer logs an address it refuses, with the reason; the screen has nothing to add.
void OpenLink(const std::string& url) { static_cast<void>(Engine::Browser::Open(url)); }

}  // namespace

VevezCupComponent::VevezCupComponent() {
    SetAfterEnable([this] {
        ScreenElements::OnClick(*this, "Ok", [] { Core::EventEmitter::EmitStateChange(Types::State::LobbyInit); });
        ScreenElements::OnClick(*this, "Table", [this] { OpenLink(TableLink); });
        for (size_t i = 0; i < VideoLinks.size(); ++i) {
            ScreenElements::OnClick(*this, "Link" + std::to_string(i + 1), [this, i] { OpenLink(VideoLinks[i]); });
        }
    });
}

}  // namespace UIComponents
