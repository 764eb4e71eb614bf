/*
 * Puts the registrations of the pass, story and tutorial code behind one call, which must come
 * before a state machine starts if that machine is to have the tutorial's states.
 */
#include "game/progression/Register.h"

#include "game/progression/Battlepass/PassStates.h"
#include "game/progression/Battlepass/ProgressTrace.h"
#include "game/progression/Cinematics/StoryStates.h"
#include "game/progression/Tutorial/TutorialStates.h"
#include "game/progression/Tutorial/TutorialTrace.h"

namespace Game {

void RegisterProgression() {
    Battlepass::PassStates::Register();
    Battlepass::ProgressTrace::Register();
    Cinematics::StoryStates::Register();
    Tutorial::TutorialStates::Register();
    Tutorial::TutorialTrace::Register();
}

}  // namespace Game
