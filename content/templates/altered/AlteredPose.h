// Poses an altered character's model from its animator: legs and arms swing while it walks, the jaw
// snaps while it bites, the body topples while it lies fallen and the wings beat while it flies.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace Engine {
class Animator;
class AudioSource;
}  // namespace Engine

namespace Content {

class AlteredPose : public Engine::Component {
public:
    // A part that swings about its local x (legs, arms) or z (wings), out of step by `phase` (0..1).
    struct Limb {
        Engine::Ref<Engine::GameObject> pivot;
        float phase = 0;
        float swing = 30;  // degrees either way at full stride
    };

    Engine::Ref<Engine::Animator> Animator;
    // What topples and lunges: the model under the animator's object.
    Engine::Ref<Engine::GameObject> Body;
    std::vector<Limb> Legs;
    std::vector<Limb> Arms;
    std::vector<Limb> Wings;
    Engine::Ref<Engine::GameObject> Jaw;
    float JawOpen = 35;  // degrees
    float Bob = 0.04f;   // metres the body rises and sinks each stride
    // Played as the body starts a bite.
    Engine::Ref<Engine::AudioSource> BiteSource;

protected:
    void LateUpdate() override;

private:
    bool _biting = false;
};

}  // namespace Content
