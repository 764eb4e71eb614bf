// The state machine's actions for the story: the intro comic over its 3D set, the prologue level,
// the hints the prologue raises through the game state, the prologue's finish and its restart.
//
// Register hands them to every state machine that starts afterwards; the content calls it at
// start-up. The scene parts are made from the templates of their names unless the scene sets
// others.
#pragma once

#include <string_view>

namespace Cinematics {

class StoryStates {
public:
    StoryStates() = delete;

    static constexpr const char* INTRO_PART = "IntroCinematic";
    static constexpr const char* PROLOGUE_PART = "Prologue";

    // Safe to call again: the set is registered once, under "story".
    static void Register();

    // A page of a story comic came up, in the onboarding's trace (`page` past the comic's last shows none).
    static void TracePage(std::string_view comic, int page);
};

}  // namespace Cinematics
