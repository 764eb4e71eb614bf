// Shows a networked player character's skin once: its authority publishes the run's chosen skin in the
// character's MpState and shows it; every other peer waits until that value has arrived (the networked
// Skin is -1 until then) and shows the same. The skin is applied once and never changed afterwards.
//
// A skin number that names no skin object (another peer's value) shows the plain look, skin 0, so a
// character never goes invisible.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/online/Multiplayer/NetworkBehaviour.h"

namespace Engine {
class GameObject;
}

namespace Multiplayer {

class MpState;

class MpSkinToggler : public NetworkBehaviour {
public:
    // Authored: the character's networked state and its skin objects, by skin number.
    MpState* State = nullptr;
    std::vector<Engine::Ref<Engine::GameObject>> Skins;

    bool SkinSet() const { return _skinSet; }

private:
    void FixedUpdate() override;
    void Show(int skin);

    bool _skinSet = false;
};

}  // namespace Multiplayer
