#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Engine {

namespace {

// Closes the holes of a list whose items remember their place in it, keeping their order.
template <class T, class SetIndex>
void CloseHoles(std::vector<T*>& items, SetIndex setIndex) {
    size_t out = 0;
    for (T* item : items) {
        if (!item) continue;
        setIndex(item, static_cast<int>(out));
        items[out++] = item;
    }
    items.resize(out);
}

}  // namespace

World& World::Current() {
    static World world;
    return world;
}

// ---------------------------------------------------------------------------------------------
// Registration and activation

void World::Register(GameObject* object) {
    object->_worldIndex = static_cast<int>(_objects.size());
    _objects.push_back(object);
}

void World::Unregister(GameObject* object) {
    // Leaves a hole that the flush closes in one pass: erasing here made destroying N objects cost N^2.
    const int index = object->_worldIndex;
    object->_worldIndex = -1;
    if (index < 0 || static_cast<size_t>(index) >= _objects.size() || _objects[index] != object) return;
    _objects[index] = nullptr;
    ++_objectHoles;
}

const std::vector<GameObject*>& World::Objects() const {
    if (_objectHoles > 0) CompactObjects();
    return _objects;
}

void World::CompactObjects() const {
    CloseHoles(_objects, [](GameObject* go, int index) { go->_worldIndex = index; });
    _objectHoles = 0;
}

void World::AwakeComponent(Component* c) {
    if (c->_awoken) return;
    c->_awoken = true;
    c->Awake();
}

void World::EnableComponent(Component* c) {
    if (c->_live) return;
    c->_live = true;
    ++_liveCount;
    for (int k = 0; k < Component::FRAME_CALLBACKS; ++k) {
        if (c->_idleCallbacks & (1u << k)) continue;
        c->_callIndex[k] = static_cast<int>(_calls[k].items.size());
        _calls[k].items.push_back(c);
    }
    if (!c->_started) _pendingStart.emplace_back(c);
    c->OnEnable();
}

void World::DisableComponent(Component* c) {
    if (!c->_live) return;
    c->_live = false;
    --_liveCount;
    for (int k = 0; k < Component::FRAME_CALLBACKS; ++k) LeaveCalls(c, static_cast<FrameCallback>(k));
    // The routines die with the enable, before OnDisable can start new ones that would survive.
    if (c->_routineCount > 0) _routines.StopAll(c);
    c->OnDisable();
}

void World::LeaveCalls(Component* c, FrameCallback callback) {
    const auto k = static_cast<size_t>(callback);
    int& index = c->_callIndex[k];
    std::vector<Component*>& items = _calls[k].items;
    if (index >= 0 && static_cast<size_t>(index) < items.size() && items[static_cast<size_t>(index)] == c) {
        items[static_cast<size_t>(index)] = nullptr;
        ++_calls[k].holes;
    }
    index = -1;
}

void World::DropIdleCallback(Component* c, FrameCallback callback) {
    // Whether a component overrides a callback never changes, so it does not rejoin on a later enable.
    c->_idleCallbacks |= static_cast<uint8_t>(1u << static_cast<unsigned>(callback));
    LeaveCalls(c, callback);
}

void World::Propagate(GameObject* root, bool active, bool destroying) {
    // Collect first: callbacks may add, move or destroy objects while we walk.
    std::vector<Ref<GameObject>> order;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (active && (!go->_activeSelf || !go->_ready)) continue;
        order.emplace_back(go);
        auto& kids = go->_transform->_children;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    for (auto& ref : order) {
        GameObject* go = ref.Get();
        if (!go) continue;
        for (size_t i = 0; i < go->_components.size(); ++i) {
            Component* c = go->_components[i].get();
            if (c->IsDestroying()) continue;
            // Re-check each time: an earlier callback may have changed the object's state.
            if (!destroying && go->activeInHierarchy() != active) break;
            if (active) {
                AwakeComponent(c);
                if (c->_enabled && go->activeInHierarchy()) EnableComponent(c);
            } else {
                DisableComponent(c);
            }
        }
    }
}

void World::MarkReady(GameObject* root) {
    root->_ready = true;
    if (root->activeInHierarchy()) Propagate(root, true);
}

// ---------------------------------------------------------------------------------------------
// Destruction

void World::Destroy(GameObject* object) {
    if (!object || object->_destroying) return;
    object->_destroying = true;
    _destroyQueue.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->_destroying) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("Destroy: a Transform cannot be destroyed on its own; destroy its GameObject instead");
        return;
    }
    component->_destroying = true;
    _destroyQueue.emplace_back(component);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->_transform->parent()) {
        Log::Warning("DontDestroyOnLoad only keeps root objects; '" + object->_name + "' has a parent");
        return;
    }
    object->_scene = -1;
}

void World::FreeComponent(Component* c) {
    DisableComponent(c);
    if (c->_awoken && !c->_destroyedCalled) {
        c->_destroyedCalled = true;
        c->OnDestroy();
    }
    if (c->_routineCount > 0) _routines.StopAll(c);
    GameObject* go = c->_gameObject;
    auto it = std::find_if(go->_components.begin(), go->_components.end(), [c](const auto& p) { return p.get() == c; });
    if (it != go->_components.end()) go->_components.erase(it);
}

void World::FreeObject(GameObject* object) {
    Ref<GameObject> ref(object);
    if (object->activeInHierarchy()) Propagate(object, false, true);
    if (!ref) return;
    // OnDestroy for the whole subtree, parents first.
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        go->_destroying = true;
        subtree.push_back(go);
        auto& kids = go->_transform->_children;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());
    for (auto& r : refs) {
        GameObject* go = r.Get();
        if (!go) continue;
        for (size_t i = 0; i < go->_components.size(); ++i) {
            Component* c = go->_components[i].get();
            DisableComponent(c);  // in case a callback re-enabled something
            if (c->_routineCount > 0) _routines.StopAll(c);
            if (c->_awoken && !c->_destroyedCalled) {
                c->_destroyedCalled = true;
                c->OnDestroy();
            }
        }
    }
    if (!ref) return;
    object->_transform->SetParentRaw(nullptr);
    // Children are freed with their parent; delete deepest first.
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
        GameObject* go = it->Get();
        if (!go) continue;
        Unregister(go);
        delete go;
    }
}

void World::FlushDestroyed() {
    // Destroy calls made by OnDestroy land in the queue too and are handled in this same flush.
    while (!_destroyQueue.empty()) {
        auto queue = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& ref : queue) {
            Object* obj = ref.Get();
            if (!obj) continue;
            if (auto* go = dynamic_cast<GameObject*>(obj)) {
                FreeObject(go);
            } else if (auto* c = dynamic_cast<Component*>(obj)) {
                FreeComponent(c);
            }
        }
    }
    for (int k = 0; k < Component::FRAME_CALLBACKS; ++k) {
        if (_calls[k].holes > 0) CompactCalls(static_cast<FrameCallback>(k));
    }
    if (_objectHoles > 0) CompactObjects();
}

void World::UnloadScene(int handle) {
    std::vector<Ref<GameObject>> roots;
    for (GameObject* go : _objects) {
        if (go && !go->_transform->parent() && go->_scene == handle) roots.emplace_back(go);
    }
    for (auto& r : roots) {
        if (GameObject* go = r.Get()) {
            go->_destroying = false;  // let Destroy queue it even if it was already marked
            Destroy(go);
        }
    }
    FlushDestroyed();
}

void World::Reset() {
    _destroyQueue.clear();
    // An object that its own callbacks take out of a dying hierarchy (a disable that re-parents it)
    // is a root of its own by then: go round again until nothing is left, a few times at most in
    // case callbacks keep making objects.
    for (int pass = 0; pass < 8; ++pass) {
        std::vector<Ref<GameObject>> roots;
        for (GameObject* go : _objects) {
            if (go && !go->_transform->parent()) roots.emplace_back(go);
        }
        if (roots.empty()) break;
        for (auto& r : roots) {
            if (GameObject* go = r.Get()) {
                go->_destroying = false;
                Destroy(go);
            }
        }
        FlushDestroyed();
    }
    _routines.Clear();
    for (CallList& list : _calls) list = CallList{};
    _liveCount = 0;
    _pendingStart.clear();
    for (Event<>& hooks : _phaseHooks) hooks.Clear();
    _activeScene = 1;
    Time::Get() = Time::State{};
}

// ---------------------------------------------------------------------------------------------
// The frame

Subscription World::OnPhase(FramePhase phase, std::function<void()> hook) {
    return _phaseHooks[static_cast<int>(phase)].Subscribe(std::move(hook));
}

void World::RunHooks(FramePhase phase) { _phaseHooks[static_cast<int>(phase)].Raise(); }

void World::FlushStarts() {
    while (!_pendingStart.empty()) {
        auto pending = std::move(_pendingStart);
        _pendingStart.clear();
        for (auto& ref : pending) {
            Component* c = ref.Get();
            if (!c || c->_started || !c->_live) continue;
            c->_started = true;
            c->Start();
        }
    }
}

template <class F>
void World::CallEach(FrameCallback callback, F&& f) {
    CallList& list = _calls[static_cast<size_t>(callback)];
    // Components enabled during the walk are appended and first called on the next pass.
    for (size_t i = 0, n = list.items.size(); i < n; ++i) {
        Component* c = list.items[i];
        if (c && c->_started) f(c);
    }
    if (list.holes > 0) CompactCalls(callback);
}

void World::CompactCalls(FrameCallback callback) {
    const auto k = static_cast<size_t>(callback);
    CloseHoles(_calls[k].items, [k](Component* c, int index) { c->_callIndex[k] = index; });
    _calls[k].holes = 0;
}

void World::RunFrame(double deltaSeconds) {
    Time::State& t = Time::Get();
    if (deltaSeconds < 0) deltaSeconds = 0;
    t.frameCount++;
    t.unscaledDeltaTime = static_cast<float>(deltaSeconds);
    t.unscaledTime += deltaSeconds;
    double scaled = std::min(deltaSeconds, static_cast<double>(t.maximumDeltaTime)) * t.timeScale;
    t.deltaTime = static_cast<float>(scaled);
    t.time += scaled;

    RunHooks(FramePhase::BeginFrame);
    FlushStarts();

    // Fixed steps: as many as fit in the scaled time that passed. The epsilon keeps a frame of
    // exactly one step from losing it to rounding.
    t.accumulator += scaled;
    const double step = t.fixedDeltaTime;
    // Cutting the frame to maximumDeltaTime bounds the catch-up only at time scale 1; a sped-up
    // game needs the count itself capped, or every slow frame makes the next one slower.
    // Counted in double: any positive maximumDeltaTime is allowed, and a large one would overflow an int.
    const double maxSteps = std::floor(static_cast<double>(t.maximumDeltaTime) / step) + 1;
    for (double steps = 0; t.accumulator + 1e-9 >= step; ++steps) {
        if (steps >= maxSteps) {
            // Owing the dropped time to later frames would only spread the spiral over them.
            t.accumulator = std::fmod(t.accumulator, step);
            break;
        }
        t.accumulator -= step;
        t.fixedTime += step;
        t.inFixedStep = true;
        CallEach(FrameCallback::FixedUpdate, [](Component* c) { c->FixedUpdate(); });
        RunHooks(FramePhase::FixedStep);
        t.inFixedStep = false;
        _routines.RunPhase({WaitKind::AfterFixedStep});
        FlushStarts();
    }
    if (t.accumulator < 0) t.accumulator = 0;

    FlushStarts();
    CallEach(FrameCallback::Update, [](Component* c) { c->Update(); });
    RunHooks(FramePhase::Update);

    _routines.RunPhase({WaitKind::NextFrame, WaitKind::Seconds, WaitKind::Until});

    CallEach(FrameCallback::LateUpdate, [](Component* c) { c->LateUpdate(); });
    RunHooks(FramePhase::Render);

    _routines.RunPhase({WaitKind::EndOfFrame});
    RunHooks(FramePhase::EndOfFrame);

    FlushDestroyed();
    SceneManager::ProcessPendingLoad();
    RunHooks(FramePhase::AfterFrame);
}

GameObject* World::Find(std::string_view name) const {
    for (GameObject* go : _objects) {
        if (go && !go->IsDestroying() && go->activeInHierarchy() && go->name() == name) return go;
    }
    return nullptr;
}

}  // namespace Engine
