// The jump scare after a fatal hit: the scare camera zooms in on the attacker, then play ends.
#pragma once

#include "engine/core/Object.h"
#include "game/core/Common/TimerBehaviour.h"

namespace Engine {
class Camera;
}

namespace AlteredTraits {

class ScareBehavior : public Common::TimerBehaviour {
public:
    static constexpr const char* SCARE = "Scare";
    static constexpr float FROM_FOV = 60;
    static constexpr float ZOOM = 50;

    // Inactive until a scare.
    Engine::Ref<Engine::Camera> Camera;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleScare(int id);
};

}  // namespace AlteredTraits
