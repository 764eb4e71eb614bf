// A single-player floor object: listed in SpawnableRegistry from its start until it is destroyed, and
// taken away through the spawner of the floor started last.
#pragma once

#include "game/world/Level/ISpawnable.h"

namespace Level {

class SpSpawnable : public ISpawnable {
public:
    // Through LevelController::Current's spawner; destroyed in place (with a warning) when no floor
    // controller is there to ask.
    void Despawn() override;

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Level
