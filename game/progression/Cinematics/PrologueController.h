// The prologue's script: camera flights and moving walls between hint texts, the one machine, the
// first altered employee and the way out by the elevator. It starts when enabled and goes on by the
// bus, the game state and its own timers.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Common/TimerBehaviour.h"
#include "game/core/Types/CheckType.h"
#include "game/core/Types/Trigger.h"

namespace Engine {
class Component;
class GameObject;
class Transform;
}  // namespace Engine

namespace Cinematics {

class PrologueController : public Common::TimerBehaviour {
public:
    enum class Actions { Camera1, Wall1, Camera2, Wall2, Camera3 };

    static constexpr const char* MACHINE_HINT = "Let's do the machine";
    static constexpr const char* PICKUP_HINT = "Don't forget to\npick up stuff";
    static constexpr const char* ALTERED_HINT = "Oh, watch out,\nthis is an altered employee";
    static constexpr const char* REACH_HINT = "You shouldn't really\nlet them reach you";
    static constexpr const char* ESCAPE_HINT = "You can escape in the elevator\nwhen all machines\nare finished";
    static constexpr const char* CHECK_HINT = "Tap when the arrow\non green marker";

    Engine::Ref<Engine::GameObject> Character;
    Engine::Ref<Engine::GameObject> Camera1;
    Engine::Ref<Engine::Transform> Camera1From;
    Engine::Ref<Engine::Transform> Camera1To;
    Engine::Ref<Engine::GameObject> Wall1;
    Engine::Ref<Engine::Transform> Wall1From;
    Engine::Ref<Engine::Transform> Wall1To;
    Engine::Ref<Engine::GameObject> Camera2;
    Engine::Ref<Engine::Transform> Camera2From;
    Engine::Ref<Engine::Transform> Camera2To;
    Engine::Ref<Engine::GameObject> Camera3;
    Engine::Ref<Engine::Transform> Camera3From;
    Engine::Ref<Engine::Transform> Camera3To;
    Engine::Ref<Engine::GameObject> Wall2;
    Engine::Ref<Engine::Transform> Wall2From;
    Engine::Ref<Engine::Transform> Wall2To;
    // The altered employee's navigation agent, held off until the end of the script.
    Engine::Ref<Engine::Component> AltAgent;

    // The step of the script the routine is at (1 to 13), 14 once it has ended; for automation.
    int Step() const { return _step; }

    void HandleCheck(Types::CheckType check, bool isEnabled);
    void HandleTrigger(Types::Trigger value);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RegisterTimers();
    void ShowOnly(const Engine::Ref<Engine::GameObject>& shown);
    // Sets the hint text, requests the hint state and waits for the prologue to come back.
    Engine::Routine GiveHint(const char* text);
    // Starts the timer of `action` and waits for its end.
    Engine::Routine Play(Actions action, const bool& finished);
    Engine::Routine DoPrologue();
    void ReleaseCheck();

    bool _camera1Finished = false;
    bool _isCheckHintShown = false;
    bool _wall1Finished = false;
    bool _camera2Finished = false;
    bool _triggerReached = false;
    bool _wall2Finished = false;
    bool _camera3Finished = false;
    // The machine's check waits while its hint is read; this script holds that pause.
    bool _holdsCheck = false;
    int _step = 0;
};

}  // namespace Cinematics
