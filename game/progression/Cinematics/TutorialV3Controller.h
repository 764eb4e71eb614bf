// The script of the tutorial level: cinematic cameras and the character's, one-second camera and
// wall moves, the six hints, the two guide ribbons, the first skill check held while its hint is
// read, and the altered employee let loose at the end. The level's own exit ends the level.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Core/BusSubscriptions.h"
#include "game/core/Types/CheckType.h"
#include "game/core/Types/Trigger.h"

namespace Engine {
class GameObject;
class Material;
class Transform;
}  // namespace Engine

namespace Cinematics {

class TutorialV3Controller : public Engine::Component {
public:
    static constexpr const char* HINTS[] = {
        "Welcome to Ostrel Labs",
        "Let's do the machine",
        "Tap when the arrow\non green marker",
        "Return with the extracted Neuth",
        "Oh, watch out,\nthis is an altered employee",
        "You shouldn't really\nlet them reach you",
    };
    // The experiment variant that lets the altered employee loose as soon as the wall has moved.
    static constexpr int SHORT_VARIANT = 44;

    // Authored.
    Engine::Ref<Engine::GameObject> CharacterCamera;
    Engine::Ref<Engine::GameObject> Camera1;
    Engine::Ref<Engine::Transform> Camera1From, Camera1To;
    Engine::Ref<Engine::GameObject> Camera2;
    Engine::Ref<Engine::Transform> Camera2From, Camera2To;
    Engine::Ref<Engine::GameObject> Camera3;
    Engine::Ref<Engine::GameObject> Wall;
    Engine::Ref<Engine::GameObject> WallShadow;  // may be unset
    Engine::Ref<Engine::Transform> WallFrom, WallTo;
    Engine::Ref<Engine::Component> Agent;        // the altered employee's navigation agent, off until the end
    Engine::Ref<Engine::GameObject> TriggerObj;  // authored inactive
    std::shared_ptr<Engine::Material> GuideMaterial;
    Engine::Ref<Engine::Transform> Guide1From, Guide1To;
    Engine::Ref<Engine::Transform> Guide2From, Guide2To;
    Engine::Ref<Engine::GameObject> WarningEffect;

    TutorialV3Controller();

    void ResetCameras();

    // What the script has seen so far, for tests and tools.
    int HintsClosed() const { return _hintCount; }
    int ChecksSeen() const { return _checkCount; }
    Engine::GameObject* Guide1() const { return _guide1.Get(); }
    Engine::GameObject* Guide2() const { return _guide2.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleHintNext();
    void HandleCheck(Types::CheckType check, bool isEnabled);
    void HandleTrigger(Types::Trigger type);

    Engine::Routine DoTutorial();
    Engine::Routine PushHint(int index, int& hintCount);
    // Over one second, ending exactly on `to`'s pose.
    static Engine::Routine Move(const Engine::Ref<Engine::GameObject>& target,
                                const Engine::Ref<Engine::Transform>& from, const Engine::Ref<Engine::Transform>& to);
    Engine::GameObject* DrawGuide(const Engine::Ref<Engine::Transform>& from, const Engine::Ref<Engine::Transform>& to);

    Core::BusSubscriptions _bus;
    int _hintCount = 0;
    int _checkCount = 0;
    bool _triggered = false;
    Engine::Ref<Engine::GameObject> _guide1;
    Engine::Ref<Engine::GameObject> _guide2;
};

}  // namespace Cinematics
