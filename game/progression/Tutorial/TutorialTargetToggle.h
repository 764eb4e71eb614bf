// Announces its object as the guide figure's target while its stage is the current one: when it is
// enabled and whenever a stage completes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Core/BusSubscriptions.h"
#include "game/core/Types/TutorialStage.h"

namespace Engine {
class GameObject;
}

namespace Tutorial {

class TutorialTargetToggle : public Engine::Component {
public:
    // Authored.
    TutorialStage Stage = TutorialStage::SpLobbyEnter;
    Engine::Ref<Engine::GameObject> Target;

    TutorialTargetToggle();

protected:
    void OnEnable() override;
    void OnDisable() override { _bus.Unsubscribe(); }

private:
    void Announce();

    Core::BusSubscriptions _bus;
};

}  // namespace Tutorial
