/*
 * Turns this character's own attacks into a level and pushes that level out to the glow, flame,
 * sound and attack amount. Attack events reach HandleAttack, which raises the level and books a
 * delayed step down; both changes end in Show, which derives all outputs afresh from the level.
 */
#include "game/characters/AlteredTraits/SamBehavior.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/characters/AlteredTraits/AttackBehavior.h"
#include "game/core/Attributes/AlteredsStats.h"
#include "game/core/Common/Coroutines.h"
#include "game/core/Core/EventEmitter.h"

namespace AlteredTraits {

using Attributes::AlteredsStats;

void SamBehavior::OnEnable() {
    Core::EventEmitter::OnAttack.Add(this, &SamBehavior::HandleAttack);
    Show();
}

void SamBehavior::OnDisable() {
    Core::EventEmitter::OnAttack.Remove(this, &SamBehavior::HandleAttack);
    // The level stays where it is: the steps back down are dropped with their delays.
    StopAllRoutines();
}

void SamBehavior::HandleAttack(int attackerId, int, Types::AttackType, int) {
    // The event carries attacks by others too, so only those bearing this object's id count.
    if (attackerId != gameObject().GetInstanceID()) return;
    _level = std::min(_level + 1, AlteredsStats::SAM_MAX_LEVEL);
    Show();
    // Every hit takes its own step back.
    StartRoutine(Common::Coroutines::WithDelay(
        [this] {
            // A hit at the cap adds no level yet still books a drop, so the lower bound keeps the
            // level from sinking under the minimum.
            _level = std::max(_level - 1, AlteredsStats::SAM_MIN_LEVEL);
            Show();
        },
        AlteredsStats::SAM_LEVEL_TIME));
}

void SamBehavior::Show() {
    constexpr int SPAN = AlteredsStats::SAM_MAX_LEVEL - AlteredsStats::SAM_MIN_LEVEL;
    // Equal bounds would divide by zero, so p is then 0.
    const float p = SPAN == 0 ? 0.0f
                              : Engine::Mathf::Clamp01(static_cast<float>(_level - AlteredsStats::SAM_MIN_LEVEL) /
                                                       static_cast<float>(SPAN));
    if (Renderer) {
        if (auto material = Renderer->material()) {
            material->EnableKeyword("_EMISSION");
            material->SetColor("_EmissionColor", Engine::Color(p, p, p, 1));
        }
    }
    if (Flame) Flame->transform().SetLocalScale(Engine::Vector3::Lerp(FlameScaleFrom, FlameScaleTo, p));
    // Volume runs from 0.1 to 0.5; halfway up, p = 0.5 gives 0.3.
    if (Source) Source->SetVolume(0.1f + 0.4f * p);
    if (AttackBehavior) AttackBehavior->AttackAmount = _level;
}

}  // namespace AlteredTraits
