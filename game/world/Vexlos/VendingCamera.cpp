/*
 * Builds a lookup from item to offset once in Awake, then moves the camera on each preview event
 * received while the component is enabled.
 */
#include "game/world/Vexlos/VendingCamera.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace Vexlos {

void VendingCamera::Awake() {
    if (ItemsList.size() != OffsetList.size()) {
        Engine::Log::Error("VendingCamera on '" + name() + "': " + std::to_string(ItemsList.size()) + " items but " +
                           std::to_string(OffsetList.size()) + " offsets; give each item one offset");
    }
    // Pairs stop at the shorter list: with 3 items and 2 offsets the third item gets no entry. An
    // item listed twice keeps its later offset.
    const size_t count = std::min(ItemsList.size(), OffsetList.size());
    for (size_t i = 0; i < count; ++i) _offsetMap[ItemsList[i]] = OffsetList[i];
}

void VendingCamera::OnEnable() { Core::EventEmitter::OnPreviewItemSet.Add(this, &VendingCamera::HandlePreviewItemSet); }

void VendingCamera::OnDisable() {
    Core::EventEmitter::OnPreviewItemSet.Remove(this, &VendingCamera::HandlePreviewItemSet);
}

void VendingCamera::HandlePreviewItemSet() {
    const Core::GameState* game = Core::GameState::Current();
    if (!game) return;
    const auto it = _offsetMap.find(game->PreviewItem);
    if (it == _offsetMap.end()) return;
    // The whole position is read and written back so that y and z stay as they were.
    Engine::Vector3 position = transform().localPosition();
    position.x = it->second;
    transform().SetLocalPosition(position);
}

}  // namespace Vexlos
