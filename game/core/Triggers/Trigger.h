// A story or tutorial volume: tells the story and tutorial controllers that the player reached it.
#pragma once

#include "engine/core/Component.h"
#include "game/core/Types/Trigger.h"

namespace Triggers {

class Trigger : public Engine::Component {
public:
    // Authored: which point of the story this volume marks.
    Types::Trigger Type = Types::Trigger::PrologueAltered;

    // The player entering: raises OnTrigger with Type.
    void OnTriggerEnter(Engine::Collider& other) override;

    // The player has entered at least once (what a scenario walking the player here waits for).
    bool Entered() const { return _entered; }

private:
    bool _entered = false;
};

}  // namespace Triggers
