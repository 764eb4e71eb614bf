// A volume that finishes its tutorial stage when the player walks into it; the final stage's ends
// the tutorial.
#pragma once

#include "engine/core/Component.h"
#include "game/core/Types/TutorialStage.h"

namespace Tutorial {

class TutorialTrigger : public Engine::Component {
public:
    // Authored.
    TutorialStage Stage = TutorialStage::SpLobbyEnter;

    // Finishes `Stage` whether or not it is the current one: a player may reach it out of order.
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Tutorial
