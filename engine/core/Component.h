// Base of every behaviour attached to a game object: the lifecycle callbacks the frame loop
// calls, the `enabled` switch, trigger-contact callbacks and the routines it owns.
//
// Callback order: Awake when the object first becomes active (even if the component is
// disabled); OnEnable right after it and on every later enable; Start once, before the first
// FixedUpdate or Update after the component was first enabled; FixedUpdate on every fixed step,
// Update and LateUpdate on every frame while enabled and active; OnDisable when it is disabled,
// deactivated or destroyed while enabled; OnDestroy when it is freed at the end of the frame (only
// if Awake ran). Enable and disable run synchronously inside SetEnabled and SetActive.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy: the component receives callbacks.
    bool isActiveAndEnabled() const { return _live; }

    bool IsBeingDestroyed() const override;

    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Starts `routine` owned by this component; its first step runs before this returns.
    // Refused (with a warning, returning an empty handle) when the component is not active and
    // enabled, as the routine could never be resumed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    // Trigger contacts, delivered by the physics layer during the fixed step. `other` is the
    // collider of the other object; it is valid only during the call.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }

private:
    friend class World;
    friend class GameObject;

    // The per-frame callbacks. Their own bodies tell the world that the component has no work
    // there, and it is not called in that phase again, so idle components cost nothing a frame.
    // They are private so that no override can chain to them and lose its later calls.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    enum class FrameCallback : uint8_t { FixedUpdate, Update, LateUpdate };
    static constexpr int FRAME_CALLBACKS = 3;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _live = false;  // OnEnable has run and OnDisable has not
    bool _destroyedCalled = false;
    uint8_t _idleCallbacks = 0;                      // one bit per FrameCallback whose base body has run
    int _callIndex[FRAME_CALLBACKS] = {-1, -1, -1};  // place in the world's call lists, -1 outside
    int _routineCount = 0;

    friend class RoutineScheduler;
};

}  // namespace Engine

// The templates above are defined in GameObject.h, which components include.
