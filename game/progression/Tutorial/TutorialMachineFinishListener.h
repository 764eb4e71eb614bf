// Finishes the machine stage of the tutorial when the player completes a machine while it is the
// current stage.
#pragma once

#include "engine/core/Component.h"
#include "game/core/Core/BusSubscriptions.h"
#include "game/core/Types/TutorialStage.h"

namespace Tutorial {

class TutorialMachineFinishListener : public Engine::Component {
public:
    static constexpr TutorialStage MachineStages[] = {TutorialStage::GoToMachine};

    TutorialMachineFinishListener();

protected:
    void OnEnable() override { _bus.Subscribe(); }
    void OnDisable() override { _bus.Unsubscribe(); }

private:
    void HandleMachineFinish();

    Core::BusSubscriptions _bus;
};

}  // namespace Tutorial
