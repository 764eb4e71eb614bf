#include "game/progression/Cinematics/StoryStates.h"

#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "game/core/Core/CoreReducer.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Types/UIContextStrings.h"
#include "game/core/UI/UIController.h"
#include "game/progression/Cinematics/PrologueLevel.h"
#include "game/progression/Tutorial/TutorialTrace.h"

namespace Cinematics {

using Core::CoreReducer;
using Core::EventEmitter;
using Types::State;
using Types::UIName;

namespace {

// The key of the hint state's one listener on the overlay's close.
constexpr uintptr_t HINT_CLOSE_KEY = 1;

Core::GameState& Game() { return *Core::GameState::Current(); }

void Trace(std::string_view event, std::vector<Engine::TraceField> fields) {
    Tutorial::TutorialTrace::Emit(event, std::move(fields));
}

PrologueLevel* Level(CoreReducer& machine) {
    Engine::GameObject* part = machine.Part(StoryStates::PROLOGUE_PART);
    return part ? part->GetComponent<PrologueLevel>() : nullptr;
}

// The actions belong to `reducer`, so the pointer they hold lives as long as they do.
void Fill(CoreReducer& reducer) {
    CoreReducer* machine = &reducer;
    const Engine::ListenerId hintClose = Engine::ListenerId::Keyed(machine, HINT_CLOSE_KEY);

    // The comic starts at its first page however many pages were turned before in this run of the
    // game, with its 3D set behind it for the last shot.
    reducer.OnEnter(State::IntroCinematic, [machine] {
        Game().CinematicFrame = 0;
        machine->MakePart(StoryStates::INTRO_PART, State::IntroCinematic);
        CoreReducer::Render(UIName::IntroCinematic);
    });
    reducer.OnExit(State::IntroCinematic, [machine] { machine->DestroyPart(StoryStates::INTRO_PART); });

    // Entered from the intro (or a restart) the level is built behind the loading screen; back from
    // a hint or from the machine the level goes on as it was, with no screen over its display.
    reducer.OnEnter(State::Prologue, [machine] {
        if (machine->Part(StoryStates::PROLOGUE_PART)) {
            // The level's display is its own: the machine's screen, or what the closed hint's pop
            // brought back from under it (the loading screen the level was built behind), goes.
            if (UI::UIController* screens = UI::UIController::Current()) screens->Clear();
            return;
        }
        CoreReducer::Render(UIName::Loading);
        machine->AfterFrames({[machine] { machine->MakePart(StoryStates::PROLOGUE_PART, State::Prologue); }});
    });

    // The prologue's hints come through the game state: the text is in GameState::Hint, the overlay
    // shows it, and its close goes back to the state the hint came from: the prologue for the
    // script's hints, the machine for the check's, so the work goes on where it was.
    reducer.OnEnter(State::Hint, [hintClose] {
        const State back = Game().state;
        const std::string text = Game().Hint;
        UI::UIContext context;
        context.Strings = std::map<std::string, std::string>{
            {std::string(Engine::ToString(Types::UIContextStrings::HintLine)), text}};
        if (UI::UIController* screens = UI::UIController::Current()) screens->Push(UIName::Hint, context);
        Trace("story_hint", {Engine::Field("text", text), Engine::Field("back", std::string(Engine::ToString(back)))});
        EventEmitter::OnHintNext.Add(hintClose, [back] {
            const Core::GameState* game = Core::GameState::Current();
            if (game && game->state == State::Hint) EventEmitter::EmitStateChange(back);
        });
    });
    reducer.OnExit(State::Hint, [hintClose] { EventEmitter::OnHintNext.Remove(hintClose); });

    // The finish trigger at the elevator: the finish cinematic takes over and ends in its comic.
    reducer.OnEnter(State::PrologueFinish, [machine] {
        if (UI::UIController* screens = UI::UIController::Current()) screens->Clear();
        if (PrologueLevel* level = Level(*machine)) level->Finish();
    });
    reducer.OnExit(State::PrologueFinish, [machine] { machine->DestroyPart(StoryStates::PROLOGUE_PART); });

    // The level from its start, with a fresh run state.
    reducer.OnEnter(State::PrologueRestart, [machine] {
        CoreReducer::Render(UIName::Loading);
        Game().Reset();
        machine->DestroyPart(StoryStates::PROLOGUE_PART);
        machine->AfterFrames({[] { EventEmitter::EmitStateChange(State::Prologue); }});
    });
}

}  // namespace

void StoryStates::Register() { CoreReducer::RegisterStates("story", Fill); }

void StoryStates::TracePage(std::string_view comic, int page) {
    Trace("story_page", {Engine::Field("comic", std::string(comic)), Engine::Field("page", page)});
}

}  // namespace Cinematics
