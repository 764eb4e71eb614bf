/*
 * Moves the tutorial along without a player by polling once a frame. A hint on screen is answered
 * first and ends that update, so the player's other steps, sent as events or written to the game
 * state, wait until no hint is showing.
 */
#include "content/showcase/TutorialScenes.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Types/UIContextStrings.h"
#include "game/core/UI/UIComponent.h"
#include "game/core/UI/UIController.h"
#include "game/progression/Cinematics/TutorialV3Controller.h"

namespace Content {
namespace {

using Cinematics::TutorialV3Controller;
using Core::EventEmitter;

class TutorialFastForward : public Engine::Component {
public:
    int StopAt = 4;

protected:
    void Update() override {
        auto* script = Engine::World::Current().FindObjectOfType<TutorialV3Controller>();
        Core::GameState* game = Core::GameState::Current();
        UI::UIController* screens = UI::UIController::Current();
        if (!script || !game || !screens) return;
        if (UI::UIComponent* shown = screens->Shown(); shown && shown->UIName == Types::UIName::Hint) {
            const std::string line =
                shown->Context.String(std::string(Engine::ToString(Types::UIContextStrings::HintLine)));
            // Hints are told apart by their text, so it stops at the first one whose line equals
            // HINTS[StopAt]; the index must lie within that array.
            if (line == TutorialV3Controller::HINTS[StopAt]) return;
            // As the overlay closes on a tap.
            screens->Pop();
            EventEmitter::EmitHintNext();
            return;
        }
        // Sent again each frame until ChecksSeen leaves zero.
        if (script->Guide1() && script->ChecksSeen() == 0) EventEmitter::EmitCheckToggle(Types::CheckType::Bar, true);
        if (script->ChecksSeen() >= 2 && game->FinishedMachines == 0) game->FinishedMachines = 1;
        // The flag is needed because the object may stay active for many frames, and the volume
        // should be entered once.
        if (script->TriggerObj && script->TriggerObj->activeSelf() && !_entered) {
            _entered = true;
            EventEmitter::EmitTrigger(Types::Trigger::TutorialV3Altered);
        }
    }

private:
    bool _entered = false;
};

}  // namespace

void AddTutorialFastForward(int stopAt) {
    Engine::GameObject::Create("TutorialFastForward")->AddComponent<TutorialFastForward>()->StopAt = stopAt;
}

}  // namespace Content
