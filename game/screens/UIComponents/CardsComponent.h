// The cards screen between two floors of a run: the run's stack of cards, the hand of two just
// drawn, a redraw of the hand for one coin, the coin store, and Go, which takes the hand onto the
// stack and goes on to the next floor.
//
// The draw, the hand and the stack belong to the cards model (Cards::CardsController, reached only
// through the bus and GameState); the state machine draws before it shows this screen. Each card is
// an element built into "StackContainer" ("cardSmall") or "HandContainer" ("cardBig") with the
// class "offscreen", which the reveal takes off one card at a time so the authored transition plays
// it in: REVEAL_DELAY after it is built, then one every REVEAL_STEP. A new render of the stack or
// of the hand stops the reveal it replaces. Go adds the hand to the end of the stack display,
// raises the pick and requests NextRoom REVEAL_STEP after the last of those cards is in. From Go on
// the screen is on its way out: Redraw, Plus and a second Go do nothing until it is shown again.
// Hiding stops every routine; the next showing builds from the authored tree. Main thread only.
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "game/core/Types/Cards.h"
#include "game/core/UI/UIComponent.h"

namespace UIComponents {

class CardsComponent : public UI::UIComponent {
public:
    static constexpr int REDRAW_PRICE = 1;
    // Seconds of scaled game time.
    static constexpr float REVEAL_DELAY = 0.1f;
    static constexpr float REVEAL_STEP = 0.3f;

    CardsComponent();

private:
    Element* Find(std::string_view name);
    void OnShow();
    void BindButtons();
    void SetCoins();

    void Redraw();
    void Go();
    void Plus();

    void RenderStack();
    void RenderHand();
    // Empties the container and deals `cards` into it, replacing the reveal held in `reveal`.
    void Render(std::string_view containerName, std::span<const Types::Cards> cards, std::string_view sizeClass,
                Engine::RoutineHandle& reveal);
    // One card element per card, appended to `container` in the order given, still offscreen.
    static std::vector<std::weak_ptr<Element>> BuildCards(Element& container, std::span<const Types::Cards> cards,
                                                          std::string_view sizeClass);
    // Takes "offscreen" off the cards one by one; a card removed meanwhile is skipped.
    static Engine::Routine Reveal(std::vector<std::weak_ptr<Element>> cards, bool* finished = nullptr);
    Engine::Routine GoOn();

    Engine::RoutineHandle _renderStackCards{};
    Engine::RoutineHandle _renderHandCards{};
    bool _renderStackFinished = false;
    // Go was pressed in this showing.
    bool _going = false;
};

}  // namespace UIComponents
