// A barrier before a hub floor that opens at a battle-pass level. A lock whose level was reached
// earlier is open as the lobby is made; the lock of the level the run just finished reached stays
// closed until its unlock sequence has played once the lobby is shown.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {
class GameObject;
class Renderer;
}  // namespace Engine

namespace Lobby {

class FloorLock : public Engine::Component {
public:
    // Authored.
    int Floor = 0;  // the battle-pass level that opens it
    Engine::Ref<Engine::GameObject> Camera;
    Engine::Ref<Engine::GameObject> LockEffect;
    Engine::Ref<Engine::GameObject> UnlockEffect;
    Engine::Ref<Engine::Renderer> UnlockEffectRenderer;  // its material's "_Frame" steps the effect
    Engine::Ref<Engine::GameObject> SpriteObject;        // the lock sign
    Engine::Ref<Engine::GameObject> BlockCollider;       // the barrier
    bool IsUnlocked = false;

    // Whether a lock of `floor` is open as the lobby is made, at battle-pass `level` after a run that
    // started at level `previous`.
    static bool OpensAtOnce(int level, int previous, int floor);

    bool IsOpening() const { return static_cast<bool>(_sequence); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleLevelUnlock(int level);
    void Open();
    Engine::Routine Unlock();

    Engine::RoutineHandle _sequence;
};

}  // namespace Lobby
