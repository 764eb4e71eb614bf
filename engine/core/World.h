// The object world and the frame loop.
//
// Owns every game object, the per-frame callback lists, the routine scheduler and the deferred
// destruction queue, and runs one frame at a time in this order:
//   1. time advances (the unscaled delta is cut to Time::maximumDeltaTime before scaling)
//   2. begin-frame hooks (input), pending Start calls
//   3. each due fixed step, at most as many as a longest frame needs at time scale 1:
//      FixedUpdate, fixed-step hooks (physics, trigger contacts), then routines waiting for
//      AfterFixedStep
//   4. pending Start calls, Update, update hooks
//   5. routines waiting for NextFrame, WaitForSeconds and WaitUntil
//   6. LateUpdate, then render hooks
//   7. routines waiting for EndOfFrame, end-of-frame hooks (the job queue drains here)
//   8. deferred destruction, then a requested scene load
// FixedUpdate, Update and LateUpdate reach only the components that override them (a component is
// dropped from a callback's list the first time it is found not to), so idle components cost a
// frame nothing. Headless runs and tests drive it with a fixed delta, so every run is deterministic.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"

namespace Engine {

enum class FramePhase { BeginFrame, FixedStep, Update, Render, EndOfFrame, AfterFrame };

class World {
public:
    static World& Current();

    // Runs one frame of `deltaSeconds` unscaled time.
    void RunFrame(double deltaSeconds);

    // Marks for destruction at the end of this frame (with the whole subtree for an object).
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Keeps a root object (and its subtree) when the scene is replaced.
    void DontDestroyOnLoad(GameObject* object);

    // Destroys every object (kept-across-loads ones too), every routine, the hooks, and resets
    // time: a clean slate for tests.
    void Reset();

    // Calls `hook` in `phase` of every frame for as long as the subscription lives (Reset drops
    // every hook: their subscriptions then report inactive).
    Subscription OnPhase(FramePhase phase, std::function<void()> hook);

    RoutineScheduler& Routines() { return _routines; }

    // Every live object, in creation order.
    const std::vector<GameObject*>& Objects() const;
    size_t LiveComponentCount() const { return _liveCount; }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    GameObject* Find(std::string_view name) const;

    // Scene bookkeeping used by SceneManager.
    int ActiveScene() const { return _activeScene; }
    void SetActiveScene(int handle) { _activeScene = handle; }
    // Destroys every object of scene `handle` at once, callbacks included.
    void UnloadScene(int handle);
    // Runs Awake/OnEnable for a tree that finished building.
    void MarkReady(GameObject* root);

    void FlushDestroyed();

    // While set, new root objects are collected here and stay dormant (SceneManager's build).
    std::vector<Ref<GameObject>>* _sceneBuild = nullptr;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void Register(GameObject* object);
    void Unregister(GameObject* object);
    // Runs the enable (or disable) callbacks of a subtree whose activity changed. `destroying`
    // disables a subtree that is still active because it is about to be freed.
    void Propagate(GameObject* root, bool active, bool destroying = false);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void AwakeComponent(Component* c);
    void FreeObject(GameObject* object);
    void FreeComponent(Component* c);
    void FlushStarts();
    void RunHooks(FramePhase phase);
    using FrameCallback = Component::FrameCallback;
    // Calls `f` on each started component of that callback's list, in the order they joined it.
    template <class F>
    void CallEach(FrameCallback callback, F&& f);
    void LeaveCalls(Component* c, FrameCallback callback);
    // The component reached the base body of `callback`: it has no work there.
    void DropIdleCallback(Component* c, FrameCallback callback);
    void CompactCalls(FrameCallback callback);
    void CompactObjects() const;

    // Freed objects leave null holes until the end of the flush (see Unregister); the lookups
    // below skip them, and Objects() closes them before anyone outside sees the list.
    mutable std::vector<GameObject*> _objects;
    mutable size_t _objectHoles = 0;
    // One list per frame callback of the enabled components that may have work there, in the order
    // they were enabled; a component that leaves one leaves a null hole, closed after the walk.
    struct CallList {
        std::vector<Component*> items;
        size_t holes = 0;
    };
    CallList _calls[Component::FRAME_CALLBACKS];
    size_t _liveCount = 0;
    std::vector<Ref<Component>> _pendingStart;
    std::vector<Ref<Object>> _destroyQueue;
    RoutineScheduler _routines;
    Event<> _phaseHooks[static_cast<int>(FramePhase::AfterFrame) + 1];
    int _activeScene = 1;
};

inline void Destroy(GameObject* object) { World::Current().Destroy(object); }
inline void Destroy(Component* component) { World::Current().Destroy(component); }
inline void DontDestroyOnLoad(GameObject* object) { World::Current().DontDestroyOnLoad(object); }

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (GameObject* go : _objects) {
        if (!go || go->IsDestroying() || (!includeInactive && !go->activeInHierarchy())) continue;
        if (T* found = go->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> result;
    for (GameObject* go : _objects) {
        if (!go || go->IsDestroying() || (!includeInactive && !go->activeInHierarchy())) continue;
        for (T* found : go->GetComponents<T>()) result.push_back(found);
    }
    return result;
}

}  // namespace Engine
