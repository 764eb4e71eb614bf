// Scenario steps that play the controlled character.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "app/Scenario.h"
#include "engine/core/Math.h"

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
// With "wary": m, while the floor's lights are off (when an altered character sees a walker only from
// a metre away) it keeps clear of those in view: one nearer than m metres (nothing but characters
// between its eyes and the walker's) sends the walker a few metres away from it along the floor,
// looked at again each second; it waits there while the next metres of its way pass nearer than m
// to one, and once it is out of view, m + 1 metres off and off its way the walk goes on. In the
// light, where running away from one that has seen it helps nothing, the walk goes its way.
// {"interact": true} presses Interact for the controlled character, as the in-run screen does.
void RegisterCharacterSteps(Scenario& scenario);

// Metres: the farthest a cautious player keeps the altered characters ("wary").
inline constexpr double MAX_WARY = 20.0;

// A cautious player's care, kept up over a walk or a wait: while the floor's lights are off, an
// altered character in view nearer than `wary` metres sends the controlled character a few metres
// away from it along the floor (pushing the stick as a player would), looked at again each second,
// until it is out of view or `wary` + 1 metres off. A wait that holds a place (Hold) goes back to it
// once clear, as a player waiting at a switch keeps to it, waiting on the way while the way back
// passes one (Blocks).
class KeepingClear {
public:
    explicit KeepingClear(float wary) : _wary(wary) {}
    // The place to keep to once clear.
    void Hold(Engine::Vector3 place) { _place = place; }
    // Pushes the stick away while there is one to keep clear of, or back to the place held, once a
    // frame; whether it steers (or holds still on the way back).
    bool Tick();
    // Whether it is stepping away.
    bool Away() const { return _away; }
    // Lets go of the stick when it is stepping away or going back.
    void Stop();
    // Whether the next metres of `way` (its corners from `next` on, from `at`) pass nearer than the
    // wary distance to an altered character in view in the dark: a cautious player waits for it to go.
    bool Blocks(Engine::Vector3 at, const std::vector<Engine::Vector3>& way, size_t next) const;

private:
    bool PlanFlight(Engine::Vector3 at, Engine::Vector3 altered);
    bool GoBack(Engine::Vector3 at, double now);

    float _wary;
    bool _away = false;
    std::optional<Engine::Vector3> _place;
    bool _returning = false;
    std::vector<Engine::Vector3> _wayBack;
    size_t _nextBack = 0;
    double _plannedBackAt = -1e9;
    double _noWayBackAt = -1e9;
    std::vector<Engine::Vector3> _flight;  // the way away
    size_t _next = 0;
    double _plannedAt = -1e9;
};

// Where the nearest altered character stands that the controlled character has in view within
// `within` metres (on the floor plan; nothing but characters between their eyes) while the floor's
// lights are off, as a player sees one coming in the dark; nothing when there is none or in the light.
std::optional<Engine::Vector3> AlteredInTheDark(float within);
// Where each of them stands.
std::vector<Engine::Vector3> AlteredsInTheDark(float within);

}  // namespace App
