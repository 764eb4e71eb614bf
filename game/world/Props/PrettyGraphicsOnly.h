// Base of the props that exist only at the pretty graphics setting: each time one is enabled,
// it destroys its own object unless GameState::IsPrettyGraphics. Without a GameState the
// setting reads as its default, on.
#pragma once

#include "engine/core/Component.h"

namespace Props {

class PrettyGraphicsOnly : public Engine::Component {
protected:
    void OnEnable() override;
};

}  // namespace Props
