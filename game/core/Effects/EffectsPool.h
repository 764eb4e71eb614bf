// The pool of sprite-effect objects, made from one template as needed and kept for reuse.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectPool.h"
#include "game/core/Common/Singleton.h"

namespace Effects {

class Effect;

class EffectsPool : public Engine::Component, public Common::SceneSingleton<EffectsPool> {
public:
    // Authored: the template of an effect object (it carries an Effect and its renderer).
    std::string Template;

    // An effect object from the pool (made from the template when none is free), activated.
    Effect* Get();
    // Deactivates the object and keeps it for reuse.
    void Release(Effect* effect);

    int CountAll() const;
    int CountInactive() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::unique_ptr<Engine::ObjectPool<Effect*>> _pool;
};

}  // namespace Effects
