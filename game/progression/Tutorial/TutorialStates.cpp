/*
 * Describes the scripted tutorial as entry actions: Init builds the level and moves on to the play
 * state, while Restart and Finish remove it and hand over to other states. Each action finds the
 * level by the name TUTORIAL_LEVEL, so making and destroying must use the same one.
 */
#include "game/progression/Tutorial/TutorialStates.h"

#include "game/core/Common/Jobs.h"
#include "game/core/Core/CoreReducer.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace Tutorial {

using Core::CoreReducer;
using Types::State;
using Types::UIName;

namespace {

// The actions belong to `reducer`, so the pointer they hold lives as long as they do.
void Fill(CoreReducer& reducer) {
    // Captured by value in each action; capturing the parameter by reference would say less about
    // what must stay alive.
    CoreReducer* machine = &reducer;

    // The order of the jobs matters: the loading screen is asked for first, the level is made
    // behind it, and only then does the state change.
    reducer.OnEnter(State::TutorialV3Init, [machine] {
        Common::Jobs::Add(machine, [] { CoreReducer::Render(UIName::Loading); });
        Common::Jobs::Add(machine,
                          [machine] { machine->MakePart(TutorialStates::TUTORIAL_LEVEL, State::TutorialV3Init); });
        Common::Jobs::Add(machine, [] { Core::EventEmitter::EmitStateChange(State::TutorialV3); });
    });
    reducer.OnEnter(State::TutorialV3,
                    [machine] { Common::Jobs::Add(machine, [] { CoreReducer::Render(UIName::Play); }); });
    reducer.OnEnter(State::TutorialV3Restart, [machine] {
        CoreReducer::Render(UIName::Loading);
        // The run's values are cleared before the state machine goes back through Init.
        Core::GameState::Current()->Reset();
        machine->DestroyPart(TutorialStates::TUTORIAL_LEVEL);
        machine->AfterFrames({[] { Core::EventEmitter::EmitStateChange(State::Init); }});
    });
    reducer.OnEnter(State::TutorialV3Finish, [machine] {
        // Unlike a restart, the finish does not reset GameState, so the run's values are still
        // there when ScoreboardInit is raised.
        machine->DestroyPart(TutorialStates::TUTORIAL_LEVEL);
        Core::GameState::Current()->SetIsTutorialV3Passed(true);
        machine->AfterFrames({[] { Core::EventEmitter::EmitStateChange(State::ScoreboardInit); }});
    });
}

}  // namespace

void TutorialStates::Register() { CoreReducer::RegisterStates("tutorial", Fill); }

}  // namespace Tutorial
