// The state machine's actions for the screens between runs that the screens own: the menu with
// the character carousel, skins and character unlocks, the character introduction, the lobby, the
// shop and the other lobby screens, and the graphics setting.
//
// Register hands them to every state machine that starts afterwards; the content calls it at
// start-up. The carousel is the scene object a machine holds under CHARACTER_PICK_SCENE, and the
// scene parts are made from the templates of their names unless the scene sets others.
#pragma once

namespace UIComponents {

class MenuStates {
public:
    MenuStates() = delete;

    // The scene object shown behind the menu, skins and unlock screens (CoreReducer::SceneObjects).
    static constexpr const char* CHARACTER_PICK_SCENE = "CharacterPickScene";
    // The scene parts these states make, by the names the state machine keeps them under.
    static constexpr const char* LOBBY = "Lobby";
    static constexpr const char* SETTINGS_SCENE = "SettingsScene";
    static constexpr const char* CHARACTER_INTRO = "CharacterIntro";

    // Safe to call again: the set is registered once, under "menu".
    static void Register();
};

}  // namespace UIComponents
