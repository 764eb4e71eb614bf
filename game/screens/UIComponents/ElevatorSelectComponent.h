// The online elevator's choice: a public ride, a private ride for one coin, or joining a friend's
// private ride by its key typed or pasted into the key field.
//
// The private ride only checks that a coin is there: the coin is spent once the key has been made
// (the key screen's state does it), so a key that cannot be made costs nothing. A join takes the
// field's text as it stands (no trimming) when it is a usable key; otherwise the key group shakes.
// No bus subscriptions, no click sounds. Main thread only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/net/Wire.h"
#include "game/core/UI/UIComponent.h"

namespace UIComponents {

class ElevatorSelectComponent : public UI::UIComponent {
public:
    static constexpr const char* KEY_PLACEHOLDER = "PASTE_ELEVATOR_KEY_HERE";
    // A key names the session to join, so it is at most as long as a session name may be.
    static constexpr size_t MAX_KEY_LENGTH = Engine::Wire::MAX_SESSION_NAME_LENGTH;

    ElevatorSelectComponent();

    // Not empty, not the untouched placeholder, at most MAX_KEY_LENGTH bytes, and only printable
    // ASCII characters (spaces count): what the join may hand to the session start.
    static bool IsUsableKey(std::string_view key);
    // "MULTIPLAYER VERSION 35": the label both elevator screens show.
    static std::string VersionText();

private:
    void OnShow();
    void RidePublic();
    void RidePrivate();
    void Join();
};

}  // namespace UIComponents
