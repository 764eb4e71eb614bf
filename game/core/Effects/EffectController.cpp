/*
 * Turns effect requests from the bus into pooled sprite effects. Awake joins the three authored
 * lists into one map from kind to material and frame value, and reports rows that don't fit
 * together. While the component is enabled, HandleEffect looks the kind up there, takes an object
 * from the current EffectsPool, sets it up and runs it.
 */
#include "game/core/Effects/EffectController.h"

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Effects/Effect.h"
#include "game/core/Effects/EffectsPool.h"

namespace Effects {

void EffectController::Awake() {
    if (Effects.size() != Materials.size() || Effects.size() != Frames.size()) {
        Engine::Log::Error("EffectController on '" + name() + "': " + std::to_string(Effects.size()) + " effects, " +
                           std::to_string(Materials.size()) + " materials and " + std::to_string(Frames.size()) +
                           " frame counts; only complete rows are used");
    }
    // The shortest list sets the limit, so no index runs past an end: 5 effects, 4 materials and 5
    // frame counts give 4 rows, and the fifth effect is left out.
    const size_t rows = std::min({Effects.size(), Materials.size(), Frames.size()});
    for (size_t i = 0; i < rows; ++i) {
        if (_map.count(Effects[i])) {
            Engine::Log::Error("EffectController on '" + name() + "': effect " +
                               std::string(Engine::ToString(Effects[i])) + " is listed twice; the first row is used");
            continue;
        }
        _map[Effects[i]] = {Materials[i], Frames[i]};
    }
    for (Types::Effect kind : Engine::EnumValues<Types::Effect>()) {
        if (!_map.count(kind)) {
            Engine::Log::Error("EffectController on '" + name() + "': no row for effect " +
                               std::string(Engine::ToString(kind)));
        }
    }
}

void EffectController::OnEnable() { Core::EventEmitter::OnEffect.Add(this, &EffectController::HandleEffect); }

void EffectController::OnDisable() { Core::EventEmitter::OnEffect.Remove(this, &EffectController::HandleEffect); }

void EffectController::HandleEffect(Types::Effect effect, Engine::Vector3 position, Engine::Vector2 scale) {
    auto it = _map.find(effect);
    EffectsPool* pool = EffectsPool::Current();
    // Checked before Get, so a request that can't be shown takes no object out of the pool.
    if (it == _map.end() || !pool) return;  // reported when the scene was built
    Effect* e = pool->Get();
    if (!e) return;
    // A pooled object may still carry the values of its previous effect, so place, size, material
    // and frames are all set before Run.
    e->transform().SetPosition(position);
    e->transform().SetLocalScale({scale.x, scale.y, 0.0f});
    if (e->Renderer) e->Renderer->SetSharedMaterial(it->second.first);
    e->Frames = it->second.second;
    e->Run();
}

}  // namespace Effects
