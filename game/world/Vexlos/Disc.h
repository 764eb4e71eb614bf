// The older mind disc of the main assembly: with the player in its volume, Interact (or the pull of
// a SukSuck that brings it in) adds MinValue to MaxValue - 1 mind to the saved profile and the disc
// goes. Nothing is granted while the player is out of its volume.
#pragma once

#include "engine/core/Random.h"
#include "game/world/Vexlos/InteractBehavior.h"

namespace Vexlos {

class Disc : public InteractBehavior {
public:
    // Authored.
    int MinValue = 10;
    int MaxValue = 25;

    // The disc's Interact action: grants its mind once, only with the player in reach.
    void Take();

protected:
    void OnEnable() override;

private:
    Engine::Random _random;
    bool _taken = false;
};

}  // namespace Vexlos
