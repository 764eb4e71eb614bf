// The intro comic (screen IntroCinematic): five pages before the prologue. Page 0 waits for its
// Next, pages 1 and 2 are turned by the intro's 3D set, page 3 waits for its Next, and page 4 offers
// the prologue at once ("Frame4Go") or the set's last shot first ("Frame4WhyFlower", page 5, which
// shows no panel).
#pragma once

#include "game/screens/UIComponents/ComicComponent.h"

namespace UIComponents {

class IntroCinematicComponent : public ComicComponent {
public:
    static constexpr int PAGES = 5;
    // The clouds of page 1 drift apart from these offsets, panel pixels.
    static constexpr float CLOUDS_BACK_X = 100.0f;
    static constexpr float CLOUDS_FRONT_X = -100.0f;
    static constexpr float CLOUDS_FRONT_Y = 300.0f;

    IntroCinematicComponent();

protected:
    void Bind() override;
    void Enter(int page) override;
};

}  // namespace UIComponents
