// What the lobby's unlock sequences (a floor lock opening, a reward stand unlocking) share: a turn
// that lets one of them run at a time, the swap from the character's camera to the sequence's own,
// and the played unlock effect.
//
// Two sequences at once would push and pop the unlock overlay over each other and hand the camera
// back in the wrong order, so each waits its turn; turns are given in the order they were asked
// for. A turn is a local of the sequence's routine: a routine that dies with its lobby gives its
// turn back as it goes.
#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {
class GameObject;
class Renderer;
}  // namespace Engine

namespace Lobby {

class UnlockTurn {
public:
    UnlockTurn();
    ~UnlockTurn();
    UnlockTurn(const UnlockTurn&) = delete;
    UnlockTurn& operator=(const UnlockTurn&) = delete;

    // Whether every turn asked for before this one has ended.
    bool IsMine() const;
    // Whether any sequence holds or waits for a turn (tests).
    static bool AnyWaiting();
};

// The character's camera (the first of the camera registry) off and `camera` on, and back.
class CameraSwap {
public:
    void Begin(const Engine::Ref<Engine::GameObject>& camera);
    void End();

private:
    Engine::Ref<Engine::GameObject> _character;
    Engine::Ref<Engine::GameObject> _camera;
};

// What a sequence shows: the close-up camera, the lock and unlock looks, and the renderer whose
// material's "_Frame" steps the unlock effect.
struct UnlockLook {
    Engine::Ref<Engine::GameObject> camera;
    Engine::Ref<Engine::GameObject> lockEffect;
    Engine::Ref<Engine::GameObject> unlockEffect;
    Engine::Ref<Engine::Renderer> renderer;
};

// One whole unlock sequence, in its turn: the close-up camera in place of the character's, the unlock
// overlay pushed, PAUSE, the lock look hidden and the unlock look shown with the flute, "_Frame" 0 to
// 7 one every 0.1 s, then `afterEffect`, PAUSE, the character's camera back, `beforePop`, and the
// overlay popped.
inline constexpr float UNLOCK_PAUSE = 0.3f;  // seconds
Engine::Routine PlayUnlockSequence(UnlockLook look, std::function<void()> afterEffect, std::function<void()> beforePop);

// Shows or hides an authored object that may be missing.
void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown);

}  // namespace Lobby
