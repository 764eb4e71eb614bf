// Keeps its object only where it belongs: an object marked for online play exists only online, one
// marked for single-player only offline.
#pragma once

#include "engine/core/Component.h"

namespace Multiplayer {

class MpToggle : public Engine::Component {
public:
    // Authored: the object is for online play.
    bool IsMultiplayer = false;

protected:
    void Start() override;
};

}  // namespace Multiplayer
