// A collectible floppy disk: Interact collects it for good (its persistent counter rises) and it
// goes; a scene that holds a disk collected before removes it as it comes on. While it lies it
// turns and bobs.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Types/Counter.h"
#include "game/world/Vexlos/InteractBehavior.h"

namespace Vexlos {

class Disk : public InteractBehavior {
public:
    // Authored.
    Types::Counter Counter = Types::Counter::RedFloppyDisk;  // one of the three floppy-disk counters
    float RotationD = 1;                                     // degrees per fixed step about the mesh's local vertical
    float FloatD = 0.1f;                                     // bob height, metres
    Engine::Ref<Engine::GameObject> DiskMesh;

protected:
    void OnEnable() override;

private:
    void FixedUpdate() override;
    void Collect();

    Engine::Vector3 _originalPos;
};

}  // namespace Vexlos
