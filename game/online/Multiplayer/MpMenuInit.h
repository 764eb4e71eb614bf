// Opens the online scene's flow: a tenth of a second after the scene starts it asks for the
// elevator choice.
#pragma once

#include "engine/core/Component.h"

namespace Multiplayer {

class MpMenuInit : public Engine::Component {
public:
    static constexpr float DELAY = 0.1f;

protected:
    void Start() override;
};

}  // namespace Multiplayer
