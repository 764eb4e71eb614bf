// The state machine's actions for the scripted tutorial level: making it behind the loading screen,
// the in-run display over it, a restart after a scare and the finish that marks it passed.
//
// Register hands them to every state machine that starts afterwards; the content calls it at
// start-up. The level is made from the template TUTORIAL_LEVEL unless the scene sets another.
#pragma once

namespace Tutorial {

class TutorialStates {
public:
    TutorialStates() = delete;

    // The scene part of the level, by the name the state machine keeps it under.
    static constexpr const char* TUTORIAL_LEVEL = "TutorialV3";

    // Safe to call again: the set is registered once, under "tutorial".
    static void Register();
};

}  // namespace Tutorial
