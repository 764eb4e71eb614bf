// A prop that one single-player run of the player's does without: each time it is enabled it
// destroys its own object when the saved count of single-player runs equals
// DisableOnSpSessionCount.
#pragma once

#include "engine/core/Component.h"

namespace Props {

class SpSessionToggle : public Engine::Component {
public:
    // Authored.
    int DisableOnSpSessionCount = 0;

protected:
    void OnEnable() override;
};

}  // namespace Props
