// The guide figure of the tutorial: it trails the player, faces the way the camera looks from,
// turns its head to the player and points its hand, moving back and forth, at the current stage's
// target.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Core/BusSubscriptions.h"

namespace Engine {
class GameObject;
}

namespace Tutorial {

class HintMan : public Engine::Component {
public:
    // Authored.
    Engine::Ref<Engine::GameObject> HintManContainer;  // the figure's root, moved and turned whole
    Engine::Ref<Engine::GameObject> Head;
    Engine::Ref<Engine::GameObject> Hand;
    Engine::Ref<Engine::GameObject> HandInner;  // slides along the pointing line
    Engine::Vector3 HandInnerFrom;              // local positions of the slide's ends
    Engine::Vector3 HandInnerTo;
    float PositionT = 0.05f;  // share of the way to the player covered per fixed step, 0..1
    float RotationT = 0.05f;  // share of the turn per fixed step, 0..1
    float PointTime = 4.0f;   // angular speed of the pointing motion, radians per second

    // Set at run time by the stage's target announcement.
    Engine::Ref<Engine::GameObject> Target;

    HintMan();

protected:
    void OnEnable() override { _bus.Subscribe(); }
    void OnDisable() override { _bus.Unsubscribe(); }
    void FixedUpdate() override;

private:
    void HandleTargetSet(Engine::GameObject* target);

    Core::BusSubscriptions _bus;
};

}  // namespace Tutorial
