// Touch, pointer and keyboard state as the game reads it.
//
// Positions are in pixels with the origin at the bottom-left of the screen and y pointing up.
// Events from the platform (or injected by tests and scenarios) are queued and applied at the
// start of the next frame, so "pressed this frame" holds for exactly one frame. Finger and pointer
// listeners are called then, on the main thread, in the order the events arrived.
//
// The pointer is whatever points: the mouse, or the first finger down while no other is held (as a
// touch screen drives the pointer on a desktop). So code that reads only the pointer still hears
// touches, and code that reads fingers as well skips the pointer changes a finger made.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace Engine {

enum class KeyCode {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Minus,
    Equals,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    LeftShift,
    RightShift,
    Count
};

// "W", "Space", "1", "Return", "=", "-" ...; KeyCode::None when unknown.
KeyCode KeyCodeFromName(std::string_view name);
const char* KeyCodeName(KeyCode key);

enum class TouchPhase { Down, Move, Up };

struct Finger {
    int id = 0;
    Vector2 position;
};

enum class DeviceType { Desktop, Handheld };

class Input {
public:
    using FingerListener = std::function<void(const Finger&)>;

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    static const std::vector<Finger>& ActiveFingers();
    // Each listener hears its kind of change for as long as its subscription lives.
    static Subscription OnFingerDown(FingerListener listener);
    static Subscription OnFingerMove(FingerListener listener);
    static Subscription OnFingerUp(FingerListener listener);

    // Pointer: press value 0 or 1, position in pixels.
    static float PointerPress();
    static Vector2 PointerPosition();
    // True when the pointer's last change came from the first finger rather than the mouse.
    static bool PointerFollowsFinger();
    using PointerListener = std::function<void()>;
    static Subscription OnPointerPressChanged(PointerListener listener);
    static Subscription OnPointerPositionChanged(PointerListener listener);

    static int ScreenWidth();
    static int ScreenHeight();
    static DeviceType deviceType();
    // The screen until a window or the app sets one: a phone held upright.
    static constexpr int DEFAULT_SCREEN_WIDTH = 720;
    static constexpr int DEFAULT_SCREEN_HEIGHT = 1280;

    // Event sources: the window (SDL), tests and scenarios.
    static void QueueKey(KeyCode key, bool down);
    static void QueueTouch(int id, Vector2 position, TouchPhase phase);
    static void QueuePointer(Vector2 position, bool pressed);
    static void SetScreenSize(int width, int height);
    static void SetDeviceType(DeviceType type);

    // Applies the queued events; called by the frame loop at the start of each frame.
    static void BeginFrame();
    // Installs BeginFrame as a begin-frame hook of the current world.
    static void Install();
    // Drops all state and listeners (tests).
    static void Reset();
};

}  // namespace Engine
