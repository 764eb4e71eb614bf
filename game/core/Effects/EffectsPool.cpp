/*
 * Lends out Effect objects built from one template and takes them back for reuse. Awake builds the
 * engine pool from four callbacks (create, get, release, destroy), and the public methods forward
 * to it. Before Awake and after OnDestroy there is no pool: Get returns null, Release does nothing
 * and both counts are 0.
 */
#include "game/core/Effects/EffectsPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "game/core/Effects/Effect.h"

namespace Effects {
void EffectsPool::Awake() {
    BecomeCurrent();
    _pool = std::make_unique<Engine::ObjectPool<Effect*>>(
        [this]() -> Effect* {
            Engine::GameObject* go = Engine::Templates::Instantiate(Template, &transform());
            Effect* effect = go ? go->GetComponent<Effect>() : nullptr;
            // An instance without an Effect is destroyed at once, so a wrong template leaves no
            // stray child behind. The null then returned is why the other callbacks test their
            // argument.
            if (go && !effect) {
                Engine::Log::Error("EffectsPool: template '" + Template + "' has no Effect component");
                Engine::Destroy(go);
            }
            return effect;
        },
        [](Effect* e) {
            if (e) e->gameObject().SetActive(true);
        },
        [](Effect* e) {
            if (e) e->gameObject().SetActive(false);
        },
        [](Effect* e) {
            if (e) Engine::Destroy(&e->gameObject());
        },
        true, 10, 10000);
}

void EffectsPool::OnDestroy() {
    // The effect objects are children of the pool and go with it.
    _pool.reset();
}

Effect* EffectsPool::Get() { return _pool ? _pool->Get() : nullptr; }

void EffectsPool::Release(Effect* effect) {
    if (_pool && effect) _pool->Release(effect);
}

int EffectsPool::CountAll() const { return _pool ? static_cast<int>(_pool->CountAll()) : 0; }
int EffectsPool::CountInactive() const { return _pool ? static_cast<int>(_pool->CountInactive()) : 0; }

}  // namespace Effects
