/*
 * Shows and changes one boolean in GameState, pretty or fast graphics. Each button runs a free
 * function that writes to GameState and then requests a state; the label is written in OnShow
 * alone, so a flip becomes visible when the screen is shown again.
 */
#include "game/screens/UIComponents/SettingsSceneComponent.h"

#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/core/Sound/Sfx.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

using Core::EventEmitter;
using Types::State;

namespace {

void Bind(UI::UIComponent& screen, const char* name, std::function<void()> action) {
    ScreenElements::OnClick(screen, name, Sound::Sfx::WithSfx(Types::SClip::Click, std::move(action)));
}

void Flip() {
    Core::GameState* game = Core::GameState::Current();
    if (!game) return;
    // There are two variants, so Prev and Next can share this. The setting is stored before the
    // request, so what follows SettingsReset reads the new value.
    game->SetIsPrettyGraphics(!game->IsPrettyGraphics());
    EventEmitter::EmitStateChange(State::SettingsReset);
}

void Confirm() {
    Core::GameState* game = Core::GameState::Current();
    if (!game) return;
    Core::IAnalytics::Current().LogStringEvent("settings", "value", game->IsPrettyGraphics() ? "pretty" : "fast");
    game->SetIsSettingsSet(true);
    EventEmitter::EmitStateChange(State::SettingsExit);
}

}  // namespace

SettingsSceneComponent::SettingsSceneComponent() {
    SetAfterEnable([this] { OnShow(); });
}

void SettingsSceneComponent::OnShow() {
    Bind(*this, "Prev", Flip);
    Bind(*this, "Next", Flip);
    Bind(*this, "Go", Confirm);
    const Core::GameState* game = Core::GameState::Current();
    // The || binds tighter than the ?:, so a missing GameState reads as PRETTIER.
    ScreenElements::SetText(*this, "Variant", !game || game->IsPrettyGraphics() ? "PRETTIER" : "FASTER");
}

}  // namespace UIComponents
