// The prologue's in-run display: the in-run display without its stick hint, room announcement,
// companion pop-up and anchor, Snap button or jiggling Interact, its hit and dash flashes plain
// 0.1 s flashes, each hit showing one of its own pictures drawn at random.
#pragma once

#include <vector>

#include "engine/core/Random.h"
#include "game/screens/UIComponents/PlayComponent.h"

namespace UIComponents {

class PrologueComponent : public PlayComponent {
public:
    // Authored: the pictures of the hit flash.
    std::vector<Engine::UI::PictureRef> Attacks;

    PrologueComponent();

protected:
    void FlashAttack() override;

private:
    Engine::Random _random;
};

}  // namespace UIComponents
