#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/World.h"

namespace Engine {
namespace {

constexpr size_t KEY_COUNT = static_cast<size_t>(KeyCode::Count);

struct QueuedInput {
    enum class Kind { Key, Touch, Pointer } kind = Kind::Key;
    KeyCode key = KeyCode::None;
    bool down = false;
    int id = 0;
    Vector2 position;
    TouchPhase phase = TouchPhase::Down;
};

struct InputState {
    std::array<bool, KEY_COUNT> held{};
    std::array<bool, KEY_COUNT> pressed{};
    std::array<bool, KEY_COUNT> released{};
    std::vector<Finger> fingers;
    float pointerPress = 0;
    Vector2 pointerPosition;
    bool pointerFollowsFinger = false;
    std::optional<int> pointerFinger;  // the finger driving the pointer
    int width = Input::DEFAULT_SCREEN_WIDTH;
    int height = Input::DEFAULT_SCREEN_HEIGHT;
    DeviceType device = DeviceType::Desktop;
    std::vector<QueuedInput> queue;
    Event<const Finger&> onFingerDown, onFingerMove, onFingerUp;
    Event<> onPointerPress, onPointerPosition;
    Subscription frameHook;
};

InputState& S() {
    static InputState state;
    return state;
}

constexpr std::array<std::pair<std::string_view, KeyCode>, 51> KEY_NAMES = {{
    {"A", KeyCode::A},
    {"B", KeyCode::B},
    {"C", KeyCode::C},
    {"D", KeyCode::D},
    {"E", KeyCode::E},
    {"F", KeyCode::F},
    {"G", KeyCode::G},
    {"H", KeyCode::H},
    {"I", KeyCode::I},
    {"J", KeyCode::J},
    {"K", KeyCode::K},
    {"L", KeyCode::L},
    {"M", KeyCode::M},
    {"N", KeyCode::N},
    {"O", KeyCode::O},
    {"P", KeyCode::P},
    {"Q", KeyCode::Q},
    {"R", KeyCode::R},
    {"S", KeyCode::S},
    {"T", KeyCode::T},
    {"U", KeyCode::U},
    {"V", KeyCode::V},
    {"W", KeyCode::W},
    {"X", KeyCode::X},
    {"Y", KeyCode::Y},
    {"Z", KeyCode::Z},
    {"0", KeyCode::Alpha0},
    {"1", KeyCode::Alpha1},
    {"2", KeyCode::Alpha2},
    {"3", KeyCode::Alpha3},
    {"4", KeyCode::Alpha4},
    {"5", KeyCode::Alpha5},
    {"6", KeyCode::Alpha6},
    {"7", KeyCode::Alpha7},
    {"8", KeyCode::Alpha8},
    {"9", KeyCode::Alpha9},
    {"Space", KeyCode::Space},
    {"Return", KeyCode::Return},
    {"Escape", KeyCode::Escape},
    {"Backspace", KeyCode::Backspace},
    {"Tab", KeyCode::Tab},
    {"-", KeyCode::Minus},
    {"=", KeyCode::Equals},
    {"Left", KeyCode::LeftArrow},
    {"Right", KeyCode::RightArrow},
    {"Up", KeyCode::UpArrow},
    {"Down", KeyCode::DownArrow},
    {"LeftShift", KeyCode::LeftShift},
    {"RightShift", KeyCode::RightShift},
    {"Minus", KeyCode::Minus},
    {"Equals", KeyCode::Equals},
}};

size_t Index(KeyCode key) {
    size_t i = static_cast<size_t>(key);
    return i < KEY_COUNT ? i : 0;
}

void MovePointer(InputState& s, Vector2 position, bool pressed, bool byFinger) {
    bool moved = !(position == s.pointerPosition);
    float press = pressed ? 1.0f : 0.0f;
    bool pressChanged = press != s.pointerPress;
    s.pointerPosition = position;
    s.pointerFollowsFinger = byFinger;
    // The position is reported before the press so a press reads where it happened.
    if (moved) s.onPointerPosition.Raise();
    s.pointerPress = press;
    if (pressChanged) s.onPointerPress.Raise();
}

}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
    for (auto& [n, k] : KEY_NAMES)
        if (n == name) return k;
    return KeyCode::None;
}

const char* KeyCodeName(KeyCode key) {
    for (auto& [n, k] : KEY_NAMES)
        if (k == key) return n.data();
    return "None";
}

bool Input::GetKey(KeyCode key) { return S().held[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return S().pressed[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return S().released[Index(key)]; }
const std::vector<Finger>& Input::ActiveFingers() { return S().fingers; }
Subscription Input::OnFingerDown(FingerListener l) { return S().onFingerDown.Subscribe(std::move(l)); }
Subscription Input::OnFingerMove(FingerListener l) { return S().onFingerMove.Subscribe(std::move(l)); }
Subscription Input::OnFingerUp(FingerListener l) { return S().onFingerUp.Subscribe(std::move(l)); }
Subscription Input::OnPointerPressChanged(PointerListener l) { return S().onPointerPress.Subscribe(std::move(l)); }
Subscription Input::OnPointerPositionChanged(PointerListener l) {
    return S().onPointerPosition.Subscribe(std::move(l));
}
float Input::PointerPress() { return S().pointerPress; }
bool Input::PointerFollowsFinger() { return S().pointerFollowsFinger; }
Vector2 Input::PointerPosition() { return S().pointerPosition; }
int Input::ScreenWidth() { return S().width; }
int Input::ScreenHeight() { return S().height; }
DeviceType Input::deviceType() { return S().device; }

void Input::QueueKey(KeyCode key, bool down) {
    QueuedInput e;
    e.kind = QueuedInput::Kind::Key;
    e.key = key;
    e.down = down;
    S().queue.push_back(e);
}

void Input::QueueTouch(int id, Vector2 position, TouchPhase phase) {
    QueuedInput e;
    e.kind = QueuedInput::Kind::Touch;
    e.id = id;
    e.position = position;
    e.phase = phase;
    S().queue.push_back(e);
}

void Input::QueuePointer(Vector2 position, bool pressed) {
    QueuedInput e;
    e.kind = QueuedInput::Kind::Pointer;
    e.position = position;
    e.down = pressed;
    S().queue.push_back(e);
}

void Input::SetScreenSize(int width, int height) {
    S().width = std::max(1, width);
    S().height = std::max(1, height);
}

void Input::SetDeviceType(DeviceType type) { S().device = type; }

void Input::BeginFrame() {
    auto& s = S();
    s.pressed.fill(false);
    s.released.fill(false);
    auto queue = std::move(s.queue);
    s.queue.clear();
    for (const QueuedInput& e : queue) {
        switch (e.kind) {
            case QueuedInput::Kind::Key: {
                size_t i = Index(e.key);
                if (e.down && !s.held[i]) s.pressed[i] = true;
                if (!e.down && s.held[i]) s.released[i] = true;
                s.held[i] = e.down;
                break;
            }
            case QueuedInput::Kind::Touch: {
                Finger f{e.id, e.position};
                auto it =
                    std::find_if(s.fingers.begin(), s.fingers.end(), [&](const Finger& x) { return x.id == e.id; });
                if (e.phase == TouchPhase::Down) {
                    if (it != s.fingers.end()) s.fingers.erase(it);
                    s.fingers.push_back(f);
                    s.onFingerDown.Raise(f);
                    if (s.fingers.size() == 1) s.pointerFinger = e.id;
                    if (s.pointerFinger == e.id) MovePointer(s, e.position, true, true);
                } else if (e.phase == TouchPhase::Move) {
                    if (it == s.fingers.end()) break;  // a move without a down is dropped
                    it->position = e.position;
                    s.onFingerMove.Raise(f);
                    if (s.pointerFinger == e.id) MovePointer(s, e.position, true, true);
                } else {
                    if (it == s.fingers.end()) break;
                    s.fingers.erase(it);
                    s.onFingerUp.Raise(f);
                    if (s.pointerFinger == e.id) {
                        s.pointerFinger.reset();
                        MovePointer(s, e.position, false, true);
                    }
                }
                break;
            }
            case QueuedInput::Kind::Pointer:
                MovePointer(s, e.position, e.down, false);
                break;
        }
    }
}

void Input::Install() {
    auto& s = S();
    s.frameHook = World::Current().OnPhase(FramePhase::BeginFrame, [] { Input::BeginFrame(); });
}

void Input::Reset() { S() = InputState{}; }

}  // namespace Engine
