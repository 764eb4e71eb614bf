// A board that shows the day's leaderboard as a fixed-width table when it comes on. While no board
// has been loaded (or there is no leaderboard service) it shows nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class TextLabel;
}

namespace Vexlos {

class TopDisplay : public Engine::Component {
public:
    // Authored.
    Engine::Ref<Engine::TextLabel> TextEl;

protected:
    void OnEnable() override;
};

}  // namespace Vexlos
