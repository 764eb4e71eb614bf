// Plays frame-stepped sprite effects where the bus asks for them (OnEffect), on pooled objects.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/Types/Effect.h"

namespace Engine {
class Material;
}

namespace Effects {

class EffectController : public Engine::Component {
public:
    // Authored parallel lists: kind, its sprite-sheet material and its last frame index.
    std::vector<Types::Effect> Effects;
    std::vector<std::shared_ptr<Engine::Material>> Materials;
    std::vector<int> Frames;

    void HandleEffect(Types::Effect effect, Engine::Vector3 position, Engine::Vector2 scale);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::map<Types::Effect, std::pair<std::shared_ptr<Engine::Material>, int>> _map;
};

}  // namespace Effects
