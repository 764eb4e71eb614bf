// The one reader of touches, the pointer and the keys: turns them into the bus's movement, camera
// and tap events. A finger going down on the left half of the screen is the movement stick, one on
// the right half turns the camera; W, A, S and D move as well, but not while a text field has the
// keyboard (neither do the development keys).
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace Core {

class InputController : public Engine::Component {
public:
    enum class Source { Fingers, Pointer };

    // Which source Start picks: fingers on touch devices (and in development builds, which stand
    // for the editor), the pointer on a desktop.
    static Source ChooseSource();

    Source source() const { return _source; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void FingerDown(int id, Engine::Vector2 p);
    void FingerMove(int id, Engine::Vector2 p);
    void FingerUp(int id);
    void MoveRotation(Engine::Vector2 p);
    void MoveMovement(Engine::Vector2 p);
    void OnPointerPress();
    void OnPointerPosition();
    void ReadMovementKeys(bool typing);
    void Subscribe();
    void Unsubscribe();
#ifdef HALVANE_DEV_BUILD
    void ReadDevelopmentKeys();
#endif

    std::optional<int> _movingFinger;
    std::optional<int> _rotationFinger;
    Engine::Vector2 _movingAnchor;
    Engine::Vector2 _rotationAnchor;
    Engine::Vector3 _prevMovement;
    int _clickSide = 0;
    float _lastPress = 0;

    Source _source = Source::Pointer;
    bool _started = false;
    std::vector<Engine::Subscription> _listeners;
};

}  // namespace Core
