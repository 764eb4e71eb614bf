/*
 * Picks the body's colour and smile materials from the hearts left. On the peer with access, a
 * hearts event copies the run's hearts into SamStateBehavior and shows them; OnSamHeartsUpdate
 * instead shows what SamStateBehavior holds, for the object it names. Both paths end in
 * ShowHearts.
 */
#include "game/characters/Traits/SamMatBehavior.h"

#include "engine/core/GameObject.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace Traits {

using Core::EventEmitter;

void SamMatBehavior::OnEnable() {
    EventEmitter::OnHeartsUpdate.Add(this, &SamMatBehavior::ListenHeartsUpdate);
    EventEmitter::OnSamHeartsUpdate.Add(this, &SamMatBehavior::ListenSamHeartsUpdate);
    // Shows the current hearts at once, without waiting for the next change.
    ListenHeartsUpdate();
}

void SamMatBehavior::OnDisable() {
    EventEmitter::OnHeartsUpdate.Remove(this, &SamMatBehavior::ListenHeartsUpdate);
    EventEmitter::OnSamHeartsUpdate.Remove(this, &SamMatBehavior::ListenSamHeartsUpdate);
}

void SamMatBehavior::ListenHeartsUpdate() {
    Core::GameState* game = Core::GameState::Current();
    if (!game || !StateBehavior || !StateBehavior->HasAccess()) return;
    if (SamStateBehavior) SamStateBehavior->SetHearts(game->Hearts);
    ShowHearts(game->Hearts);
}

void SamMatBehavior::ListenSamHeartsUpdate(int id) {
    if (id != gameObject().GetInstanceID() || !SamStateBehavior) return;
    ShowHearts(SamStateBehavior->GetHearts());
}

void SamMatBehavior::ShowHearts(int hearts) {
    if (hearts < 1 || hearts > 3 || !Renderer) return;
    // Three hearts give index 0 and one heart gives 2; outside 1 to 3 the look stays as it was.
    const size_t index = static_cast<size_t>(3 - hearts);
    if (index >= ColorMaterialList.size() || index >= SmileMaterialList.size()) return;
    // Starting from the present list keeps any slots past the second.
    std::vector<std::shared_ptr<Engine::Material>> materials = Renderer->sharedMaterials();
    if (materials.size() < 2) materials.resize(2);
    materials[0] = ColorMaterialList[index];
    materials[1] = SmileMaterialList[index];
    Renderer->SetSharedMaterials(std::move(materials));
}

}  // namespace Traits
