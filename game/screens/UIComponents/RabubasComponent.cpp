/*
 * Runs the companion picker: a strip of cards to browse, a header with balances and pass progress,
 * and a panel for the focused companion. The focus lives in GameState::RabubaMenuIndex, not in the
 * screen, so it outlasts a showing; Focus reads it and Browse writes it. A change of focus has to
 * be followed by both Scroll and ShowFocused, or the strip and the panel would disagree.
 */
#include "game/screens/UIComponents/RabubasComponent.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/core/Sound/Sfx.h"
#include "game/progression/Battlepass/BattlepassController.h"
#include "game/progression/Rabuba/RabubaController.h"
#include "game/progression/Rabuba/RabubasAttributes.h"
#include "game/screens/UIComponents/PassStrip.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

using Battlepass::BattlepassController;
using Core::EventEmitter;
using Rabuba::RabubaController;
using ScreenElements::Find;
using ScreenElements::SetText;
using Types::State;

namespace {

// Width of the full experience bar, in panel pixels.
constexpr float BAR_WIDTH = 256;

Core::GameState* Game() { return Core::GameState::Current(); }

// The focused position, kept inside the strip.
int Focus() {
    // A stored index past the end falls back to the last card: 9 with five companions gives 4.
    // There must be at least one companion, since std::clamp needs its upper bound not below its
    // lower.
    const Core::GameState* game = Game();
    return std::clamp(game ? game->RabubaMenuIndex : 0, 0, RabubaController::GetCount() - 1);
}

void Bind(UI::UIComponent& screen, const char* name, std::function<void()> action) {
    ScreenElements::OnClick(screen, name, Sound::Sfx::WithSfx(Types::SClip::Click, std::move(action)));
}

}  // namespace

RabubasComponent::RabubasComponent() {
    SetAfterEnable([this] { OnShow(); });
}

void RabubasComponent::OnShow() {
    Bind(*this, "Prev", [this] { Browse(-1); });
    Bind(*this, "Next", [this] { Browse(+1); });
    Bind(*this, "Plus", [] { EventEmitter::EmitStateChange(State::Store); });
    Bind(*this, "Settings", [] { EventEmitter::EmitStateChange(State::SettingsScene); });
    Bind(*this, "PickButton", [this] { Pick(); });
    // The strip is built before it is scrolled, because Scroll moves the focus to a card that must
    // already exist.
    BuildStrip();
    Scroll();
    ShowHeader();
    ShowFocused();
}

void RabubasComponent::BuildStrip() {
    Element* inner = Find(*this, "BpInner");
    if (!inner) return;
    std::vector<PassStrip::Card> cards;
    for (Types::Rabuba rabuba : RabubaController::GetArray()) {
        // The cards carry no text, and a locked companion counts as not reached, which dims its
        // card.
        cards.push_back({{}, RabubaSprite, RabubaController::IsUnlocked(rabuba)});
    }
    PassStrip::Build(*inner, BpItem, cards);
}

void RabubasComponent::Scroll() {
    if (Element* inner = Find(*this, "BpInner")) PassStrip::Scroll(*inner, Focus());
}

void RabubasComponent::ShowHeader() {
    if (const Core::GameState* game = Game()) {
        SetText(*this, "OilLabel", std::to_string(game->Oil()));
        SetText(*this, "MindLabel", std::to_string(game->Mind()));
        SetText(*this, "CoinsLabel", std::to_string(game->Coins()));
    }
    SetText(*this, "Level", std::to_string(BattlepassController::GetLevel()));
    const auto [gathered, span] = BattlepassController::GetExpRange();
    SetText(*this, "Exp", std::to_string(gathered) + "/" + std::to_string(span));
    // 30 of 120 gives 0.25 and a bar of 64 pixels. A span of zero would divide by zero, so it
    // counts as a full bar.
    const float share = span > 0 ? static_cast<float>(gathered) / static_cast<float>(span) : 1.0f;
    if (Element* bar = Find(*this, "Bar")) bar->style().width = BAR_WIDTH * std::clamp(share, 0.0f, 1.0f);
}

void RabubasComponent::ShowFocused() {
    const Types::Rabuba focused = RabubaController::GetRabuba(Focus());
    const bool unlocked = RabubaController::IsUnlocked(focused);
    Toggle(Find(*this, "LockScreen"), !unlocked);
    VisibilityToggle(Find(*this, "ItemScreen"), unlocked);
    // For a locked companion the name label is left unwritten, since its panel is not visible.
    if (unlocked) {
        const std::string_view* name = Rabuba::RabubasAttributes::NAMES.Find(focused);
        SetText(*this, "RabubaName", name ? std::string(*name) : std::string());
    }
}

void RabubasComponent::Browse(int step) {
    Core::GameState* game = Game();
    if (!game) return;
    // Browsing stops at both ends and does not wrap around.
    game->RabubaMenuIndex = std::clamp(Focus() + step, 0, RabubaController::GetCount() - 1);
    Scroll();
    ShowFocused();
    EventEmitter::EmitRabubaMenuRender();
}

void RabubasComponent::Pick() {
    Core::GameState* game = Game();
    if (!game) return;
    const Types::Rabuba focused = RabubaController::GetRabuba(Focus());
    // A locked companion cannot be picked: the lock shakes and the screen stays open.
    if (!RabubaController::IsUnlocked(focused)) {
        if (Element* lock = Find(*this, "LockScreen")) {
            ShakeElements().push_back(lock);
            StartRoutine(Shake());
        }
        return;
    }
    // The pick is stored before the state change, so the next screen can read it.
    game->SetPickedRabuba(static_cast<int>(focused));
    Core::IAnalytics::Current().LogStringEvent("pick_rabuba", "name", Engine::ToString(focused));
    EventEmitter::EmitStateChange(State::BattlepassInit);
}

}  // namespace UIComponents
