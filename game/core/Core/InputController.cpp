/*
 * Turns raw device input into EventEmitter events. Start picks fingers or the pointer, and the
 * subscribed callbacks bring both to the same drag code: a press stores an anchor, and later
 * positions are measured from that anchor, not from the previous position. The half of the screen
 * where a press begins chooses between walking and turning the camera. Update polls the keyboard
 * on its own and sends a movement only when the held keys change it.
 */
#include "game/core/Core/InputController.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Panel.h"
#include "game/core/Common/Timestamp.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"

namespace Core {
namespace {

using Engine::Input;
using Engine::KeyCode;
using Engine::Vector2;
using Engine::Vector3;

float Clamp1(float v) { return Engine::Mathf::Clamp(v, -1.0f, 1.0f); }

// 3t^2 - 2t^3 of the magnitude, keeping the sign.
float Ease(float a) {
    // For a = 0.25 this gives 0.1875 - 0.03125 = 0.15625, so short drags walk gently, while 0.5
    // stays 0.5 and 1 stays 1.
    float t = std::fabs(a);
    float s = 3.0f * t * t - 2.0f * t * t * t;
    return a < 0.0f ? -s : s;
}

// (d.x / (w/2), d.y / h) scaled to length 1, or zero when it is 1e-5 long or shorter.
Vector2 Norm(Vector2 d, int w, int h) {
    // Half the width but the whole height: on a 1920 by 1080 screen a drag of 96 and 108 pixels
    // becomes (0.1, 0.1), and about (0.71, 0.71) once normalized.
    Vector2 n{d.x / static_cast<float>(w / 2), d.y / static_cast<float>(h)};
    return n.Normalized();
}

}  // namespace

InputController::Source InputController::ChooseSource() {
#ifdef HALVANE_DEV_BUILD
    constexpr bool inEditor = true;
#else
    constexpr bool inEditor = false;
#endif
    if (Input::deviceType() == Engine::DeviceType::Desktop && !inEditor) return Source::Pointer;
    return Source::Fingers;
}

void InputController::Start() {
    // Chosen before Subscribe, which reads it to decide what to listen to.
    _source = ChooseSource();
    // Starting from the present value keeps a button that is already held from counting as a new
    // press.
    _lastPress = Input::PointerPress();
    _started = true;
    Subscribe();
}

// Before Start has run no source is chosen yet, so the first enable does nothing and Start
// subscribes instead.
void InputController::OnEnable() {
    if (_started) Subscribe();
}

void InputController::OnDisable() { Unsubscribe(); }

// Lets go of the old listeners first, so that no order of Start and OnEnable leaves two sets,
// which would send every event twice.
void InputController::Subscribe() {
    Unsubscribe();
    if (_source == Source::Fingers) {
        _listeners.push_back(Input::OnFingerDown([this](const Engine::Finger& f) { FingerDown(f.id, f.position); }));
        _listeners.push_back(Input::OnFingerMove([this](const Engine::Finger& f) { FingerMove(f.id, f.position); }));
        _listeners.push_back(Input::OnFingerUp([this](const Engine::Finger& f) { FingerUp(f.id); }));
    } else {
        _listeners.push_back(Input::OnPointerPressChanged([this] { OnPointerPress(); }));
        _listeners.push_back(Input::OnPointerPositionChanged([this] { OnPointerPosition(); }));
    }
}

void InputController::Unsubscribe() { _listeners.clear(); }

void InputController::FingerDown(int id, Vector2 p) {
    const int w = Input::ScreenWidth();
    // The middle counts as right: with a width of 1920, x = 960 turns the camera and x = 959
    // walks.
    if (p.x >= static_cast<float>(w / 2)) {
        _rotationFinger = id;
        _rotationAnchor = p;
        EventEmitter::EmitRotationStart();
        EventEmitter::EmitRightTap(p);
    } else {
        _movingFinger = id;
        _movingAnchor = p;
        EventEmitter::EmitLeftTap(p);
    }
}

void InputController::FingerMove(int id, Vector2 p) {
    if (_rotationFinger && *_rotationFinger == id) {
        MoveRotation(p);
    } else {
        MoveMovement(p);
    }
}

void InputController::MoveRotation(Vector2 p) {
    const int w = Input::ScreenWidth(), h = Input::ScreenHeight();
    Vector2 d = p - _rotationAnchor;
    // Vertical drag fills the first component and horizontal drag the second. The ends of the
    // range are reached at half the height and a quarter of the width: on a 1920-wide screen, 120
    // pixels to the right give 120 / 480 = 0.25.
    EventEmitter::EmitRotation(
        {Clamp1(d.y / static_cast<float>(h / 2)), Clamp1(d.x / static_cast<float>(w / 4)), 0.0f});
    // The same drag again, in plain pixels and then as a direction without its length.
    EventEmitter::EmitRightJoystickMovement(d);
    EventEmitter::EmitRightJoystickMovementNorm(Norm(d, w, h));
}

void InputController::MoveMovement(Vector2 p) {
    const int w = Input::ScreenWidth(), h = Input::ScreenHeight();
    Vector2 d = p - _movingAnchor;
    // Both axes against the screen height, so the stick is round on any aspect ratio.
    float a = Clamp1(d.x / static_cast<float>(h / 8));
    float b = Clamp1(d.y / static_cast<float>(h / 8));
    // Vertical drag becomes z, as W and S do. With a height of 1080 the stick is at its end after
    // 135 pixels.
    EventEmitter::EmitMovement({Ease(a), 0.0f, Ease(b)});
    EventEmitter::EmitLeftJoystickMovement(d);
    EventEmitter::EmitLeftJoystickMovementNorm(Norm(d, w, h));
}

void InputController::FingerUp(int id) {
    if (_rotationFinger && *_rotationFinger == id) {
        _rotationFinger.reset();
        EventEmitter::EmitRightUntap();
    } else {
        _movingFinger.reset();
        // A lifted finger sends no further move, so the stick's return to rest has to be sent
        // here.
        EventEmitter::EmitMovement(Vector3::Zero());
        EventEmitter::EmitLeftUntap();
    }
}

// Turns the press value into single down and up steps at 0.5 by comparing it with the previous
// one: 0.2, 0.7, 0.9, 0.3 gives one down at 0.7 and one up at 0.3.
void InputController::OnPointerPress() {
    float press = Input::PointerPress();
    bool wasPressed = _lastPress > 0.5f;
    bool pressed = press > 0.5f;
    _lastPress = press;
    if (pressed && !wasPressed) {
        Vector2 p = Input::PointerPosition();
        // Must be the same test as in FingerDown, or the moves that follow would be measured from
        // an anchor this press did not set.
        _clickSide = p.x >= static_cast<float>(Input::ScreenWidth() / 2) ? 1 : -1;
        FingerDown(-1, p);
    } else if (!pressed && wasPressed) {
        if (_clickSide == -1) {
            EventEmitter::EmitMovement(Vector3::Zero());
            EventEmitter::EmitLeftUntap();
        } else if (_clickSide == 1) {
            EventEmitter::EmitRightUntap();
        }
        _clickSide = 0;
    }
}

// While nothing is pressed _clickSide is 0, so hovering sends nothing.
void InputController::OnPointerPosition() {
    Vector2 p = Input::PointerPosition();
    if (_clickSide == 1) {
        MoveRotation(p);
    } else if (_clickSide == -1) {
        MoveMovement(p);
    }
}

void InputController::Update() {
    // Keys typed into a focused text field (a session key) are letters, not a walk or a shortcut.
    const bool typing = Engine::UI::Panel::KeyboardTaken();
    ReadMovementKeys(typing);
#ifdef HALVANE_DEV_BUILD
    if (!typing) ReadDevelopmentKeys();
#endif
}

void InputController::ReadMovementKeys(bool typing) {
    // While typing, held keys count as let go: a walk begun before the field took the keyboard stops.
    auto held = [typing](KeyCode key) { return !typing && Input::GetKey(key); };
    Vector3 movement;
    // Opposite keys do not cancel out: W hides S, and D hides A.
    if (held(KeyCode::W)) {
        movement.z += 1.0f;
    } else if (held(KeyCode::S)) {
        movement.z -= 1.0f;
    }
    if (held(KeyCode::D)) {
        movement.x += 1.0f;
    } else if (held(KeyCode::A)) {
        movement.x -= 1.0f;
    }
    // Sent only on a change; a zero sent every frame with no key down would overrule the movement
    // coming from the stick. The limit is a squared length, so it stands for a change of 1e-5.
    if ((movement - _prevMovement).SqrMagnitude() >= 1e-10f) {
        EventEmitter::EmitMovement(movement);
        _prevMovement = movement;
    }
}

#ifdef HALVANE_DEV_BUILD
void InputController::ReadDevelopmentKeys() {
    using Types::State;
    GameState* state = GameState::Current();
    auto down = [](KeyCode k) { return Input::GetKeyDown(k); };
    auto firstControlled = []() -> int {
        Engine::GameObject* first = Registries::ControlledCharacterRegistry::First();
        return first ? first->GetInstanceID() : 0;
    };
    // Goes out every frame while Space is held, whereas the jump on the same key below goes out
    // once per press.
    if (Input::GetKey(KeyCode::Space)) EventEmitter::EmitBrake();
    if (down(KeyCode::F)) {
        if (!state || state->state != State::Play) return;
        EventEmitter::EmitDebugNextLevel();
    }
    if (down(KeyCode::R)) EventEmitter::EmitBallRespawn();
    if (down(KeyCode::G)) EventEmitter::EmitStateChange(State::NextRoom);
    if (down(KeyCode::I)) EventEmitter::EmitStateChange(State::SpInit);
    if (down(KeyCode::O)) EventEmitter::EmitStateChange(State::MultiplayerInit);
    if (down(KeyCode::P)) EventEmitter::EmitDebugMpExit();
    const std::pair<KeyCode, Types::Items> itemKeys[] = {{KeyCode::Alpha1, Types::Items::Beans},
                                                         {KeyCode::Alpha2, Types::Items::HorseMilk},
                                                         {KeyCode::Alpha3, Types::Items::Alarm},
                                                         {KeyCode::Alpha5, Types::Items::Banana}};
    for (auto [key, item] : itemKeys) {
        if (down(key) && state) {
            // Counted before the event, so that a listener reading ItemsCount sees the new number.
            state->ItemsCount[item] += 1;
            EventEmitter::EmitItemsUpdate();
        }
    }
    if (down(KeyCode::Alpha4)) EventEmitter::EmitDebuff(Types::Debuff::Slow, firstControlled());
    if (down(KeyCode::Return)) EventEmitter::EmitStateChange(State::LobbyInit);
    if (down(KeyCode::Space)) EventEmitter::EmitJump();
    if (state) {
        if (down(KeyCode::E)) state->SetExp(state->Exp() + 50);
    }
    if (down(KeyCode::N)) EventEmitter::EmitEarthquake();
    if (state) {
        // These go through the Set operations, so the gains are saved to the profile and outlast
        // the run.
        if (down(KeyCode::Z)) state->SetOil(state->Oil() + 100);
        if (down(KeyCode::X)) state->SetMind(state->Mind() + 100);
        if (down(KeyCode::C)) state->SetCoins(state->Coins() + 1);
        if (down(KeyCode::V)) state->SetStars(state->Stars() + 1);
    }
    if (down(KeyCode::B)) EventEmitter::EmitCelestiaLoad(firstControlled());
    if (down(KeyCode::Q)) EventEmitter::EmitStateChange(State::TutorialV3Finish);
    if (down(KeyCode::Y)) EventEmitter::EmitSpecial();
    if (down(KeyCode::T)) {
        auto [ended, elapsed] = Common::Timestamp::Mark();
        if (ended) Engine::Log::Info(Engine::Format("TIMER {0:F2}", elapsed));
    }
    if (down(KeyCode::Equals)) Engine::Time::SetTimeScale(Engine::Time::timeScale() + 0.5f);
    if (down(KeyCode::Minus)) Engine::Time::SetTimeScale(Engine::Time::timeScale() - 0.5f);
}
#endif

}  // namespace Core
