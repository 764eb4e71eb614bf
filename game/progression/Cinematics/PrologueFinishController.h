// The prologue's last shot at its elevator: the door slides shut, three camera cuts a second apart
// with the lift's sound, then the prologue-finish comic from its first page.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Common/TimerBehaviour.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Cinematics {

class PrologueFinishController : public Common::TimerBehaviour {
public:
    enum class Actions { DoorClose };
    static constexpr float DOOR_SECONDS = 1.0f;
    static constexpr float CUT_SECONDS = 1.0f;

    Engine::Ref<Engine::GameObject> Camera1;
    Engine::Ref<Engine::GameObject> Camera2;
    Engine::Ref<Engine::GameObject> Camera3;
    Engine::Ref<Engine::GameObject> Door;
    Engine::Ref<Engine::Transform> DoorFrom;
    Engine::Ref<Engine::Transform> DoorTo;

    bool DoorClosed() const { return _doorClosed; }

protected:
    void OnEnable() override;

private:
    void ShowOnly(const Engine::Ref<Engine::GameObject>& camera);
    Engine::Routine DoPrologueFinish();

    bool _doorClosed = false;
};

}  // namespace Cinematics
