// Sam's look follows the hearts left: the body's colour and smile change with every heart lost, on
// every peer.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/characters/Traits/CharacterStates.h"
#include "game/characters/Traits/IStateBehavior.h"

namespace Traits {

class SamMatBehavior : public Engine::Component {
public:
    Engine::Ref<IStateBehavior> StateBehavior;
    Engine::Ref<ISamStateBehavior> SamStateBehavior;
    // Authored, index 0 for three hearts, 1 for two, 2 for one.
    std::vector<std::shared_ptr<Engine::Material>> ColorMaterialList;
    std::vector<std::shared_ptr<Engine::Material>> SmileMaterialList;
    // The body: slot 0 takes the colour, slot 1 the smile.
    Engine::Ref<Engine::Renderer> Renderer;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ListenHeartsUpdate();
    void ListenSamHeartsUpdate(int id);
    void ShowHearts(int hearts);
};

}  // namespace Traits
