// Registers the floor objects' templates: each is its model as built by its Build…Model.
#include "content/templates/FloorObjects.h"

#include "content/templates/rooms/Rooms.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

namespace Content {

void RegisterFloorObjectTemplates() {
    using Engine::GameObject;
    using Engine::Templates;
    Templates::Register(MACHINE_TEMPLATE, [](GameObject& root) { BuildMachineModel(root); });
    Templates::Register(ITEM_BOX_TEMPLATE, [](GameObject& root) { BuildItemBoxModel(root); });
    Templates::Register(DISC_TEMPLATE, [](GameObject& root) { BuildDiscModel(root); });
    Templates::Register(TV_TEMPLATE, [](GameObject& root) { BuildTVModel(root); });
    Templates::Register(SWITCH_TEMPLATE, [](GameObject& root) { BuildSwitchModel(root); });
    Templates::Register(BARREL_TEMPLATE, BuildBarrelModel);
    Templates::Register(ELEVATOR_TEMPLATE, [](GameObject& root) {
        BuildElevatorModel(root);
        MakeEntrancePiece(root);
    });
}

}  // namespace Content
