/*
 * Runs the oil count as a routine and a fixed-step timer that share _animationTime. Count draws
 * the start values, waits, and sets the timer; FixedUpdate then runs it down and redraws the
 * labels at each step, while Count waits for it to reach zero. After a last pause Count requests
 * the next state.
 */
#include "game/screens/UIComponents/OilCountComponent.h"

#include <algorithm>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/ui/TextElement.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace UIComponents {

namespace {

Core::GameState* Game() { return Core::GameState::Current(); }

}  // namespace

OilCountComponent::OilCountComponent(bool banking) : _banking(banking) {
    SetAfterEnable([this] { OnShow(); });
}

void OilCountComponent::SetAmount(std::string_view name, int value) {
    Element* root = Root();
    if (auto* label = root ? dynamic_cast<Engine::UI::TextElement*>(root->Q(name)) : nullptr) {
        label->SetText(std::to_string(value));
    }
}

void OilCountComponent::SetAmounts(float t) {
    const Core::GameState* game = Game();
    if (!game) return;
    // Single precision and truncation toward zero, so the numbers step as the count's design has them.
    const auto unsafe = static_cast<float>(game->AnimationUnsafeOil);
    // With 15 unbanked oil, t = 0.5 gives 7.5 and shows 7. At the end 0 is written outright, so
    // rounding cannot leave a remainder.
    SetAmount("UnsafeOil", t >= 1 ? 0 : static_cast<int>(unsafe - t * unsafe));
    if (!_banking) return;
    const auto home = static_cast<float>(game->AnimationHomeOil);
    // From 100 to 115, t = 0.5 gives 107.5 and shows 107. The end value is the integer total
    // itself, since a float cannot hold every large integer exactly.
    SetAmount("HomeOil", t >= 1 ? game->Oil() : static_cast<int>(home + t * (static_cast<float>(game->Oil()) - home)));
}

void OilCountComponent::OnShow() {
    // A count cut short by an earlier hiding does not carry over into this showing.
    _animationTime = 0;
    const Core::GameState* game = Game();
    if (Element* root = Root()) {
        if (auto* floor = dynamic_cast<Engine::UI::TextElement*>(root->Q("Floor"))) {
            // RoomIndex counts from zero, so index 4 reads as floor 5; without a run state the
            // line says 1.
            floor->SetText(Engine::Format("Highest floor reached: {0}", game ? game->RoomIndex + 1 : 1));
        }
    }
    StartRoutine(Count());
}

Engine::Routine OilCountComponent::Count() {
    SetAmounts(0);
    co_await Engine::WaitForSeconds{HOLD_TIME};
    // Setting the timer is what starts the count: until then FixedUpdate returns early.
    _animationTime = ANIMATION_TIME;
    co_await Engine::WaitUntil{[this] { return _animationTime <= 0; }};
    co_await Engine::WaitForSeconds{HOLD_TIME};
    const Core::GameState* game = Game();
    // Read after the waits, from the state this screen was entered from.
    const bool online = game && game->prevState == Types::State::MpExitReason;
    Core::EventEmitter::EmitStateChange(online ? Types::State::Init : Types::State::ScoreboardInit);
}

void OilCountComponent::FixedUpdate() {
    UI::UIComponent::FixedUpdate();
    if (_animationTime <= 0) return;
    _animationTime -= Engine::Time::fixedDeltaTime();
    // The time left is turned into progress: 0.25 of 0.5 seconds left gives 0.5. A step that
    // reaches or passes zero gives exactly 1, which selects the exact end values.
    SetAmounts(_animationTime <= 0 ? 1.0f : std::clamp(1 - _animationTime / ANIMATION_TIME, 0.0f, 1.0f));
}

}  // namespace UIComponents
