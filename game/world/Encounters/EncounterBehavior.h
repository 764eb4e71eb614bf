// A friendly figure met in a scene part: pressing Interact beside it shows one of its lines in the
// dialog overlay. It can be spoken to again, each time with a fresh line.
//
// A figure authored without lines says nothing when pressed.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/core/Types/Encounter.h"
#include "game/world/Vexlos/InteractBehavior.h"

namespace Encounters {

class EncounterBehavior : public Vexlos::InteractBehavior {
public:
    // Authored.
    Types::Encounter Encounter = Types::Encounter::Brummo;
    std::vector<std::string> Lines;

    // Counts the conversation, logs it, draws a line and pushes the dialog with it.
    void Speak();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Random _random;
};

}  // namespace Encounters
