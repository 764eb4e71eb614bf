// Sam's attack level: every hit he lands raises it (up to a cap) and brightens his glow and flame,
// and half a minute after each hit it drops one step again.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/core/Common/TimerBehaviour.h"
#include "game/core/Types/AttackType.h"

namespace Engine {
class AudioSource;
class Renderer;
}  // namespace Engine

namespace AlteredTraits {

class AttackBehavior;

class SamBehavior : public Common::TimerBehaviour {
public:
    Engine::Ref<AlteredTraits::AttackBehavior> AttackBehavior;
    Engine::Ref<Engine::GameObject> Flame;
    Engine::Vector3 FlameScaleFrom = Engine::Vector3::One();
    Engine::Vector3 FlameScaleTo = Engine::Vector3::One();
    Engine::Ref<Engine::Renderer> Renderer;
    Engine::Ref<Engine::AudioSource> Source;

    int Level() const { return _level; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleAttack(int attackerId, int targetId, Types::AttackType type, int attack);
    void Show();

    int _level = 1;
};

}  // namespace AlteredTraits
