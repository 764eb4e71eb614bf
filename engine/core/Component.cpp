/*
 * Forwards a component's enable changes, idle frame callbacks and routine requests to the current
 * World, and reads its name, tag and transform from the owning game object, which must be attached
 * first.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Engine {

Component::~Component() = default;

// Destruction of the owner counts too; the null check covers a component not yet attached.
bool Component::IsBeingDestroyed() const { return IsDestroying() || (_gameObject && _gameObject->IsBeingDestroyed()); }

Transform& Component::transform() const { return _gameObject->transform(); }
const std::string& Component::name() const { return _gameObject->name(); }
const std::string& Component::tag() const { return _gameObject->tag(); }
bool Component::CompareTag(std::string_view tag) const { return _gameObject->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // On an inactive object only the flag changes, so no enable or disable reaches the world here.
    if (!_gameObject->activeInHierarchy()) return;
    World& world = World::Current();
    if (enabled) {
        // A component already being destroyed is not enabled again, though disabling it still goes
        // through.
        if (!IsDestroying()) world.EnableComponent(this);
    } else {
        world.DisableComponent(this);
    }
}

void Component::FixedUpdate() { World::Current().DropIdleCallback(this, FrameCallback::FixedUpdate); }
void Component::Update() { World::Current().DropIdleCallback(this, FrameCallback::Update); }
void Component::LateUpdate() { World::Current().DropIdleCallback(this, FrameCallback::LateUpdate); }

RoutineHandle Component::StartRoutine(Routine routine) {
    // Tests _live, not _enabled: an enabled component on an inactive object is refused too.
    if (!_live) {
        Log::Warning("StartRoutine: '" + _gameObject->name() +
                     "' is inactive or its component disabled; the routine was not started");
        return {};
    }
    return World::Current().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { World::Current().Routines().Stop(handle); }

void Component::StopAllRoutines() {
    // Skips the scheduler when this component owns no routines.
    if (_routineCount > 0) World::Current().Routines().StopAll(this);
}

}  // namespace Engine
