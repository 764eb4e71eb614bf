// The prologue-finish comic (screen PrologueFinish): four pages after the prologue, each turned by
// the player; its last button marks the prologue as shown and leads to the menu.
#pragma once

#include "game/screens/UIComponents/ComicComponent.h"

namespace UIComponents {

class PrologueFinishComponent : public ComicComponent {
public:
    static constexpr int PAGES = 4;

    PrologueFinishComponent();

protected:
    void Bind() override;
    void Enter(int page) override;
    void AfterShow() override;
};

}  // namespace UIComponents
