// Tells the run whether it is snowed in: on every OnStateChange to Play, GameState::BlizzardActive
// becomes whether the run's card stack holds a Blizzard card.
#pragma once

#include "engine/core/Component.h"
#include "game/core/Types/State.h"

namespace Props {

class Blizzard : public Engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleStateChange(Types::State state);
};

}  // namespace Props
