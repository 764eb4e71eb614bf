#include "game/screens/UIComponents/CardsComponent.h"

#include <string>
#include <utility>

#include "engine/core/EnumNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextElement.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/core/Types/State.h"
#include "game/progression/Cards/CardsSpriteRegistry.h"

namespace UIComponents {

using Core::EventEmitter;
using Types::Cards;

namespace {

constexpr const char* STACK = "StackContainer";
constexpr const char* HAND = "HandContainer";
constexpr const char* SMALL = "cardSmall";
constexpr const char* BIG = "cardBig";
constexpr const char* OFFSCREEN = "offscreen";

Core::GameState* Game() { return Core::GameState::Current(); }

}  // namespace

CardsComponent::CardsComponent() {
    SetAfterEnable([this] { OnShow(); });
}

UI::UIComponent::Element* CardsComponent::Find(std::string_view name) {
    Element* root = Root();
    return root ? root->Q(name) : nullptr;
}

void CardsComponent::OnShow() {
    _going = false;
    // The handles of the last showing died with its routines.
    _renderStackCards = {};
    _renderHandCards = {};
    BindButtons();
    RenderStack();
    RenderHand();
    SetCoins();
}

void CardsComponent::BindButtons() {
    const auto bind = [this](std::string_view name, void (CardsComponent::*action)()) {
        if (auto* button = dynamic_cast<Engine::UI::Button*>(Find(name))) {
            button->clicked += [this, action] { (this->*action)(); };
        }
    };
    bind("Redraw", &CardsComponent::Redraw);
    bind("Go", &CardsComponent::Go);
    bind("Plus", &CardsComponent::Plus);
}

void CardsComponent::SetCoins() {
    const Core::GameState* game = Game();
    auto* label = dynamic_cast<Engine::UI::TextElement*>(Find("CoinsCount"));
    if (game && label) label->SetText(std::to_string(game->Coins()));
}

// --- buttons -----------------------------------------------------------------------------------

void CardsComponent::Redraw() {
    Core::GameState* game = Game();
    // After Go the hand is already on its way to the stack: a new one would be paid for and lost.
    if (_going || !game) return;
    if (!game->SpendCoins(REDRAW_PRICE)) {
        if (Element* coins = Find("Coins")) {
            ShakeElements().push_back(coins);
            StartRoutine(Shake());
        }
        return;
    }
    Core::IAnalytics::Current().LogEvent("cards_redraw");
    EventEmitter::EmitCardsDraw();
    RenderHand();
    SetCoins();
}

void CardsComponent::Go() {
    // A second Go would take an empty hand and ask for the next floor twice.
    if (_going) return;
    _going = true;
    StartRoutine(GoOn());
}

void CardsComponent::Plus() {
    // Leaving for the store now would break off the way to the next floor with the hand already taken.
    if (_going) return;
    EventEmitter::EmitStateChange(Types::State::Store);
}

// --- the stack and the hand --------------------------------------------------------------------

std::vector<std::weak_ptr<UI::UIComponent::Element>> CardsComponent::BuildCards(Element& container,
                                                                                std::span<const Cards> cards,
                                                                                std::string_view sizeClass) {
    const ::Cards::CardsSpriteRegistry* sprites = ::Cards::CardsSpriteRegistry::Current();
    std::vector<std::weak_ptr<Element>> built;
    for (Cards card : cards) {
        auto element = std::make_shared<Element>();
        element->SetName(std::string(Engine::ToString(card)));
        element->AddToClassList(sizeClass);
        element->AddToClassList(OFFSCREEN);
        if (sprites) element->style().backgroundImage = sprites->Get(card);
        container.Add(element);
        built.push_back(element);
    }
    return built;
}

Engine::Routine CardsComponent::Reveal(std::vector<std::weak_ptr<Element>> cards, bool* finished) {
    co_await Engine::WaitForSeconds(REVEAL_DELAY);
    for (const std::weak_ptr<Element>& card : cards) {
        if (std::shared_ptr<Element> shown = card.lock()) shown->RemoveFromClassList(OFFSCREEN);
        co_await Engine::WaitForSeconds(REVEAL_STEP);
    }
    if (finished) *finished = true;
}

void CardsComponent::Render(std::string_view containerName, std::span<const Cards> cards, std::string_view sizeClass,
                            Engine::RoutineHandle& reveal) {
    // One reveal per container: the one replaced would only run on over cards that are gone.
    if (reveal) StopRoutine(reveal);
    Element* container = Find(containerName);
    if (!container) return;
    container->Clear();
    reveal = StartRoutine(Reveal(BuildCards(*container, cards, sizeClass)));
}

void CardsComponent::RenderStack() {
    const Core::GameState* game = Game();
    if (!game) return;
    // The newest card first.
    const std::vector<Cards> newestFirst(game->StackCards.rbegin(), game->StackCards.rend());
    Render(STACK, newestFirst, SMALL, _renderStackCards);
}

void CardsComponent::RenderHand() {
    if (const Core::GameState* game = Game()) Render(HAND, game->HandCards, BIG, _renderHandCards);
}

Engine::Routine CardsComponent::GoOn() {
    _renderStackFinished = false;
    if (_renderHandCards) StopRoutine(_renderHandCards);
    if (Element* hand = Find(HAND)) hand->Clear();
    Element* stack = Find(STACK);
    const Core::GameState* game = Game();
    if (stack && game) {
        // Read before the pick below empties the hand; not remembered, so no render stops it.
        StartRoutine(Reveal(BuildCards(*stack, game->HandCards, SMALL), &_renderStackFinished));
    } else {
        _renderStackFinished = true;
    }
    EventEmitter::EmitCardsPick();
    co_await Engine::WaitUntil([this] { return _renderStackFinished; });
    co_await Engine::WaitForSeconds(REVEAL_STEP);
    EventEmitter::EmitStateChange(Types::State::NextRoom);
}

}  // namespace UIComponents
