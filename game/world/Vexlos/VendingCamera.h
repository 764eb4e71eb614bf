// The vending screen's preview camera: it slides sideways to the item being previewed, its local x
// becoming that item's offset on each OnPreviewItemSet. An item without an offset leaves it where
// it is.
#pragma once

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/Types/Items.h"

namespace Vexlos {

class VendingCamera : public Engine::Component {
public:
    // Authored, in the same order: each item and the local x that shows it.
    std::vector<Types::Items> ItemsList;
    std::vector<float> OffsetList;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandlePreviewItemSet();

    std::map<Types::Items, float> _offsetMap;
};

}  // namespace Vexlos
