/*
 * Wires the pass screens into a state machine. An init state shows the loading screen, makes the
 * scene part and then emits the change to the state proper, which renders its screen and destroys
 * the part on exit. BpNext shows nothing and only chooses the state that follows. PrevExp on
 * GameState links the screens: it keeps the experience from before the gain until the last screen
 * that shows it is left.
 */
#include "game/progression/Battlepass/PassStates.h"

#include "game/core/Common/Jobs.h"
#include "game/core/Core/CoreReducer.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/online/External/ReviewController.h"
#include "game/progression/Battlepass/BattlepassController.h"

namespace Battlepass {

using Core::CoreReducer;
using Types::State;
using Types::UIName;

namespace {

// Precondition: a current GameState exists, since the pointer is dereferenced as it is.
Core::GameState& Game() { return *Core::GameState::Current(); }

bool DepartmentBUnlocked() { return BattlepassController::IsRoomUnlocked(Types::BpRoomName::DepartmentB); }

// The actions belong to `reducer`, so the reference they hold lives as long as they do.
void Fill(CoreReducer& reducer) {
    // The lambdas capture this pointer by value, as they run after Fill has returned.
    CoreReducer* machine = &reducer;

    reducer.OnEnter(State::BattlepassInit, [machine] {
        CoreReducer::Render(UIName::Loading);
        // The state change is listed last, so that Battlepass follows the making of the scene and
        // the migration of the experience.
        machine->AfterFrames({[machine] { machine->MakePart(PassStates::BATTLEPASS_SCENE, State::BattlepassInit); },
                              [] { BattlepassController::MigrateExp(); },
                              [] { Core::EventEmitter::EmitStateChange(State::Battlepass); }});
    });
    reducer.OnEnter(State::Battlepass, [machine] {
        Common::Jobs::Add(machine, [] { CoreReducer::Render(UIName::Battlepass); });
        Common::Jobs::Add(machine, [machine] {
            // An exact match: the review is requested on each entry at level 3, and not at level 2
            // or 4.
            if (BattlepassController::GetLevel() == 3)
                machine->StartRoutine(External::ReviewController::RequestReview());
        });
    });
    // Once Department B is unlocked PrevExp stays behind here, because BpRoomRenderer still
    // compares its level with the current one to celebrate a room.
    reducer.OnExit(State::Battlepass, [machine] {
        // While the rooms pass is locked the pass screen is the last to show the gain.
        if (!DepartmentBUnlocked()) Game().PrevExp = Game().Exp();
        machine->DestroyPart(PassStates::BATTLEPASS_SCENE);
    });

    // Uses the same test as the exit of Battlepass; if the two differed, PrevExp could be levelled
    // before the rooms pass or left behind without it.
    reducer.OnEnter(State::BpNext,
                    [machine] { machine->SetNextState(DepartmentBUnlocked() ? State::BpRoomsInit : State::BpSpInit); });

    reducer.OnEnter(State::BpRoomsInit, [machine] {
        CoreReducer::Render(UIName::Loading);
        machine->AfterFrames({[machine] { machine->MakePart(PassStates::BP_ROOMS_SCENE, State::BpRoomsInit); },
                              [] { Core::EventEmitter::EmitStateChange(State::BpRooms); }});
    });
    reducer.OnEnter(State::BpRooms, [] { CoreReducer::Render(UIName::BpRooms); });
    reducer.OnExit(State::BpRooms, [machine] {
        machine->DestroyPart(PassStates::BP_ROOMS_SCENE);
        // The rooms pass has shown the gain by now, so PrevExp catches up; doing this on entry
        // would leave no room to count as just reached.
        Game().PrevExp = Game().Exp();
    });

    reducer.OnEnter(State::RabubasInit, [machine] {
        CoreReducer::Render(UIName::Loading);
        Common::Jobs::Add(machine, [machine] { machine->MakePart(PassStates::RABUBU_SCENE, State::RabubasInit); });
        Common::Jobs::Add(machine, [] { Core::EventEmitter::EmitStateChange(State::Rabubas); });
    });
    reducer.OnEnter(State::Rabubas, [] {
        // Reset before the render, so the picker opens at index 0 instead of the last visit's
        // entry.
        Game().RabubaMenuIndex = 0;
        CoreReducer::Render(UIName::Rabubas);
    });
    reducer.OnExit(State::Rabubas, [machine] { machine->DestroyPart(PassStates::RABUBU_SCENE); });
}

}  // namespace

void PassStates::Register() { CoreReducer::RegisterStates("pass", Fill); }

}  // namespace Battlepass
