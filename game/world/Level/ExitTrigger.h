// What the floor's three exits share: who may take them, when the floor counts as finished, their
// labels, and the guards that let each exit count the floor and bank the oil once per floor.
//
// An exit answers only the character this player controls: a collider tagged "Player" whose object
// is listed in ControlledCharacterRegistry. A character carries several colliders and may walk in
// and out again, so the entries come many times; what an exit grants comes once per floor. The
// guards are armed again when a new floor begins (OnFloorChanged, OnMachineCountSet), so an exit
// kept from floor to floor serves each of them. Labels follow GameState and are refreshed on the
// bus events of each exit. Main thread only.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Types/State.h"

namespace Engine {
class Collider;
class GameObject;
class TextLabel;
}  // namespace Engine

namespace Level {

class ExitTrigger : public Engine::Component {
public:
    // Every machine of the floor is finished (and there was at least one).
    static bool IsFloorFinished();
    // The floor's number as shown and logged: GameState::RoomIndex + 1.
    static int FloorNumber();

    void OnTriggerEnter(Engine::Collider& other) override;

    // Updates the displays and labels from GameState.
    virtual void Refresh() = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

    // The controlled character walked in.
    virtual void Enter() = 0;

    // Raises OnTryIncCharacterFloorCounter for the floor and OnTryIncRoomFinishedCounter for its room
    // (the Types::Rooms value), the first time on each floor only.
    void CountFloor();
    // Whether this exit has banked on this floor.
    bool HasBanked() const { return _banked; }
    // Banks `multiplier` times the run's unbanked oil, the first time on each floor only: the two
    // values the banking screen counts from, the banked oil (saved at once), then a request for
    // `state`. False when this floor was banked already.
    bool Bank(int multiplier, Types::State state);

    static void Show(const Engine::Ref<Engine::GameObject>& display, bool shown);
    static void Label(const Engine::Ref<Engine::TextLabel>& label, const std::string& text);

private:
    void Rearm();

    bool _counted = false;
    bool _banked = false;
};

}  // namespace Level
