// A mind disc: the first use, by the Interact press or by a character's suction (OnTrySuckItem with
// the disc's object id), adds MinValue to MaxValue - 1 mind to the saved profile, restricts the disc,
// flies it off over half a second and asks for it to be despawned (OnDespawn).
//
// A disc is taken once: a second touch while it flies off, from either road, gives nothing.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/world/Interactable/IInteractable.h"

namespace Engine {
class GameObject;
class Renderer;
}  // namespace Engine

namespace Interactable {

class Disc : public IInteractable {
public:
    static constexpr float FLY_TIME = 0.5f;   // seconds
    static constexpr float FLY_STEP = 0.05f;  // seconds between poses
    static constexpr float FLY_HEIGHT = 20;   // local units at the top of the arc
    static constexpr float FLY_TURN = 25;     // degrees about local z per pose

    // Authored.
    int MinValue = 10;
    int MaxValue = 25;
    Engine::Ref<Engine::Renderer> DickRenderer;  // the disc as it lies
    Engine::Ref<Engine::GameObject> Effect;      // what flies off

    InteractParams StartInteract() override;
    bool IsProcessFinished() override { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleTrySuckItem(Engine::GameObject* sucker, int id);
    void Take();
    void FlyStep(float t);

    Engine::Random _random;
    bool _taken = false;
};

}  // namespace Interactable
