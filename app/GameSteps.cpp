#include "app/GameSteps.h"

#include <cmath>
#include <optional>

#include "engine/core/EnumNames.h"
#include "engine/core/Time.h"
#include "engine/ui/Automation.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIDocument.h"
#include "engine/ui/VisualElement.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Types/State.h"
#include "game/core/Types/UIName.h"
#include "game/core/UI/UIComponent.h"
#include "game/core/UI/UIController.h"

namespace App {
namespace {

// One of the enumeration's names; a fault says which is not known.
template <class E>
std::optional<E> ReadName(StepFields& fields, std::string_view field, const char* what) {
    if (!fields.Has(field)) return std::nullopt;
    std::string name = fields.Text(field);
    std::optional<E> value = Engine::Parse<E>(name);
    if (!name.empty() && !value) fields.Fault(std::string(what) + " '" + name + "' is not a known name");
    return value;
}

UI::UIComponent* ShownScreen() {
    UI::UIController* screens = UI::UIController::Current();
    return screens ? screens->Shown() : nullptr;
}

std::string ShownName() {
    UI::UIComponent* shown = ShownScreen();
    return shown ? std::string(Engine::ToString(shown->UIName)) : std::string("none");
}

struct Expectation {
    std::optional<Types::State> state;
    std::optional<Types::UIName> screen;

    // What differs from the expectation, or empty text when everything holds.
    std::string Mismatch() const {
        std::string mismatch;
        if (state) {
            const Core::GameState* game = Core::GameState::Current();
            std::string have = game ? std::string(Engine::ToString(game->state)) : std::string("none (no GameState)");
            std::string want(Engine::ToString(*state));
            if (have != want) mismatch += "state is " + have + ", not " + want;
        }
        if (screen) {
            std::string have = ShownName();
            std::string want(Engine::ToString(*screen));
            if (have != want)
                mismatch += (mismatch.empty() ? "" : "; ") + std::string("screen is ") + have + ", not " + want;
        }
        return mismatch;
    }
};

StepStatus Tap(const std::string& name) {
    UI::UIComponent* shown = ShownScreen();
    if (!shown) return StepStatus::Failed("no screen is shown to tap '" + name + "' on");
    Engine::UI::VisualElement* root = shown->Root();
    Engine::UI::VisualElement* element = root ? Engine::UI::FindVisible(root, name) : nullptr;
    Engine::UI::Panel* panel = shown->document ? shown->document->panel() : nullptr;
    if (!element || !panel) {
        std::string names;
        if (root) {
            for (const std::string& visible : Engine::UI::VisibleNames(root))
                names += (names.empty() ? "" : ", ") + visible;
        }
        return StepStatus::Failed("no visible element '" + name + "' on the " + ShownName() +
                                  " screen (visible: " + (names.empty() ? "none" : names) + ")");
    }
    // Where the tap lands, in screen pixels from the bottom-left: what a click in the window would aim at.
    panel->Layout();
    Engine::Vector2 at = panel->PanelPointToScreenPoint(element->worldBound().center());
    std::vector<std::pair<std::string, std::string>> details = {
        {"screen", ShownName()}, {"x", std::to_string(std::lround(at.x))}, {"y", std::to_string(std::lround(at.y))}};
    Engine::UI::VisualElement* hit = panel->Tap(element);
    if (hit != element) details.emplace_back("hit", hit ? hit->name() : std::string("nothing"));
    return StepStatus::Done(std::move(details));
}

}  // namespace

void RegisterGameSteps(Scenario& scenario) {
    scenario.Register("expect", [](StepFields& step) -> StepStart {
        StepFields checks = step.Object("expect");
        Expectation expect{ReadName<Types::State>(checks, "state", "state"),
                           ReadName<Types::UIName>(checks, "screen", "screen")};
        if (!expect.state && !expect.screen) checks.Fault("'expect' must name a 'state' and/or a 'screen'");
        double within = step.Has("within") ? step.Number("within", 0, MAX_SECONDS) : 0.0;
        return [expect, within] {
            double end = Engine::Time::unscaledTime() + within;
            return StepRun([expect, end] {
                std::string mismatch = expect.Mismatch();
                if (mismatch.empty()) return StepStatus::Done();
                if (Engine::Time::unscaledTime() + 1e-9 < end) return StepStatus::Running();
                return StepStatus::Failed(mismatch);
            });
        };
    });
    scenario.Register("request", [](StepFields& step) -> StepStart {
        std::optional<Types::State> state = ReadName<Types::State>(step, "request", "'request'");
        return [state] {
            Core::EventEmitter::EmitStateChange(state.value_or(Types::State::None));
            return StepRun([] { return StepStatus::Done(); });
        };
    });
    scenario.Register("tap", [](StepFields& step) -> StepStart {
        std::string name = step.Text("tap");
        return [name] { return StepRun([name] { return Tap(name); }); };
    });
}

}  // namespace App
