// Scenario steps that play the controlled character.
#pragma once

#include "app/Scenario.h"

namespace App {

// {"walk_to": "Machine", "within": 20} drives the movement input, as a stick would, along a
// navigation path to the nearest object of that kind (Machine, ItemBox, Disc, TV, Switch, Vending,
// NextLevelTrigger, ReturnTrigger, DoubleReturnTrigger; machines not yet finished, also one whose
// work was broken off); done once it is in reach (an exit: once inside its volume). Broken-off work
// lets go of the object, so a walker standing in its reach steps out and walks in again; failed after "within" seconds (10 by default) naming what
// stopped it: no character, nothing of that kind, no path (once its time is out: a floor still being
// built has none at first), stuck, or a state without movement.
// With "guided": true it goes only to the object of that kind the guide ribbon in view leads to, as
// a new player follows the ribbon; failed when no ribbon is shown or none of the kind is at its end.
// "Altered" walks into the way of the nearest altered character (done within 1.5 m of it), and
// "DownedPlayer" to a teammate lying downed in an online ride (done once the character has that
// teammate in reach, so the in-run screen offers Interact); both follow the target as it moves.
// With "farthest": true it goes to the reachable one farthest along the floor, as a player gets away
// from what chases it.
// With "pick": n it goes to the n-th of the kind ordered by where they stand (x, then z; machines
// finished count too), as online players share out a floor; failed when that one is finished. The
// online floor's exits are MpNextLevelTrigger (a free spot of its pad walked onto, or its pad touched
// when the others hold the walker back), MpReturnTrigger
// and MpDoubleReturnTrigger.
// {"interact": true} presses Interact for the controlled character, as the in-run screen does.
void RegisterCharacterSteps(Scenario& scenario);

}  // namespace App
