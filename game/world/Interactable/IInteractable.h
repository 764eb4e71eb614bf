// What every floor object used with the Interact button offers the character's interact trait.
//
// The trait drives it in this order. It holds the object whose trigger volume (tag "Interactable")
// its character touches. On the Interact press for its character it calls StartInteract; an answer
// with EmitNewState makes it remember the character's state and request NewState. With HasProcess
// it then, on every simulation tick while no altered character sees the character, calls
// InteractTick until IsProcessFinished answers true, and then FinishInteract and FinishProcess once
// each before returning the character to the remembered state. A cancel calls FinishInteract alone;
// being seen calls nothing. An object used up raises OnRestrictInteract with its object, after which
// no trait starts it again.
//
// An object that acts at once answers with the default InteractParams (all false, state None); the
// process operations do nothing unless the object has a process (only the machine has one). The
// runner calls RunnerUpdate on every simulation tick, worked or not. Main thread only.
#pragma once

#include "game/core/Common/IRunnerBehavior.h"
#include "game/world/Interactable/InteractParams.h"

namespace Interactable {

class IInteractable : public Common::IRunnerBehavior {
public:
    void RunnerUpdate(float deltaTime) override { (void)deltaTime; }
    // The character asks to use the object; a refusal is the default answer.
    virtual InteractParams StartInteract() = 0;
    // One simulation tick (seconds) of a running process.
    virtual void InteractTick(float deltaTime) { (void)deltaTime; }
    // The process is left, finished or cancelled.
    virtual void FinishInteract() {}
    virtual bool IsProcessFinished() = 0;
    // Grants the result of a finished process; called once, after FinishInteract.
    virtual void FinishProcess() {}
};

}  // namespace Interactable
