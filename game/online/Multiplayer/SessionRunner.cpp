/*
 * Connects the engine's network runner to the scene: it starts and ends sessions, makes or finds
 * the game object for a session object, and passes network callbacks on as events. Messages are
 * pumped at the start of a frame and networked ticks follow the fixed step. A start may wait for
 * the region list, and a spawn waits in _pendingSpawns until the session reports its object. From
 * then on _bound maps network ids to game objects until despawn or the session's end.
 */
#include "game/online/Multiplayer/SessionRunner.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/services/RegionDirectory.h"
#include "game/online/Multiplayer/NetworkBehaviour.h"
#include "game/online/Multiplayer/NetworkedObject.h"

namespace Multiplayer {

namespace Wire = Engine::Wire;
using Engine::NetworkObject;

SessionRunner::SessionRunner() : _runner(std::make_unique<Engine::NetworkRunner>()) {
    auto& callbacks = _runner->Callbacks();
    callbacks.playerJoined = [this](Engine::PlayerId player) {
        // The local join is the moment the scene objects can be declared; this is done before
        // listeners hear of the join.
        if (player == _runner->LocalPlayer()) DeclareSceneObjects();
        OnPlayerJoined.Raise(player);
    };
    callbacks.playerLeft = [this](Engine::PlayerId player) { OnPlayerLeft.Raise(player); };
    callbacks.spawned = [this](NetworkObject& object) { Spawned(object); };
    callbacks.despawned = [this](NetworkObject& object) { Despawned(object); };
    callbacks.shutdown = [this](Wire::ShutdownReason reason) { EndOfSession(reason); };
    callbacks.disconnected = [this](Wire::ShutdownReason reason) { OnDisconnected.Raise(reason); };
    callbacks.connectFailed = [this](Wire::ShutdownReason reason) { OnConnectFailed.Raise(reason); };
    callbacks.sessionPropertiesChanged = [this](const Wire::CustomProperties& properties) {
        OnSessionPropertiesChanged.Raise(properties);
    };
}

SessionRunner::~SessionRunner() {
    *_alive = false;
    // Nothing is called back from here on: the scene that listened is going too.
    _runner->Callbacks() = {};
}

void SessionRunner::Awake() {
    // Makes this the runner that SessionRunner::Current() answers for components without their own
    // reference.
    BecomeCurrent();
    _pump = Engine::World::Current().OnPhase(Engine::FramePhase::BeginFrame, [this] {
        _runner->Pump();
        // A shutdown decided locally is reported here, a pump later, so listeners aren't called
        // from inside Shutdown() or FailStart().
        if (_localShutdown) {
            Wire::ShutdownReason reason = *_localShutdown;
            // Cleared before the listeners run, so a new request made by one of them is kept for
            // the next pump.
            _localShutdown.reset();
            EndOfSession(reason);
        }
    });
    RequestRegions();
}

// Stops the pump and detaches the bound objects before the network runner shuts down.
// Unbind(false) runs no Despawned hooks, and the callbacks are cleared before the shutdown so that
// it raises no events on a runner being destroyed.
void SessionRunner::OnDestroy() {
    _pump.Reset();
    // The session's objects go with the runner; objects that outlive it must not reach them.
    for (auto& [id, networked] : _bound) {
        if (networked) networked->Unbind(false);
    }
    _bound.clear();
    _pendingSpawns.clear();
    _runner->Callbacks() = {};
    _runner->Shutdown();
    _runner->Pump();
}

void SessionRunner::FixedUpdate() { _runner->Tick(Engine::Time::fixedDeltaTime()); }

// Fixes the regions by hand. All three flags are needed: a start need not wait, no directory
// request is made, and the answer to an earlier request is ignored.
void SessionRunner::UseRegions(std::vector<Engine::RegionAddress> regions) {
    _runner->SetRegions(std::move(regions));
    _regionsKnown = true;
    _regionsRequested = true;
    _fixedRegions = true;
}

void SessionRunner::RequestRegions() {
    // While a request is open or has succeeded, further calls do nothing.
    if (_regionsRequested) return;
    _regionsRequested = true;
    // The answer may come after this runner is gone. The weak pointer and the flag cleared by the
    // destructor are tested before the captured this is used.
    std::weak_ptr<bool> alive = _alive;
    Engine::Services::RegionDirectory::Get([this, alive](Engine::Result<std::vector<Engine::RegionAddress>> regions) {
        if (auto held = alive.lock(); held && *held) RegionsArrived(std::move(regions));
    });
}

// Stores the directory's answer, then carries out a start that was waiting for it. StartSession()
// has already returned true for that start, so a failure here is reported through events.
void SessionRunner::RegionsArrived(Engine::Result<std::vector<Engine::RegionAddress>> regions) {
    if (_fixedRegions) {
        // A directory asked for before the regions were fixed has nothing to say any more.
    } else if (regions.IsOk()) {
        _runner->SetRegions(regions.Value());
        _regionsKnown = true;
    } else {
        Engine::Log::Warning("SessionRunner: no region directory: " + regions.Error());
        // Asked again at the next start, as the services may be back by then.
        _regionsRequested = false;
    }
    if (!_pendingStart) return;
    // Moved out and cleared first, so that a listener reacting to a failure can begin another
    // start without it being wiped.
    Engine::SessionStartArgs args = std::move(*_pendingStart);
    _pendingStart.reset();
    // Still unknown means the directory failed and no regions were fixed, so there is nowhere to
    // connect.
    if (!_regionsKnown) {
        OnConnectFailed.Raise(Wire::ShutdownReason::Error);
        EndOfSession(Wire::ShutdownReason::Error);
        return;
    }
    auto started = _runner->Start(args);
    if (!started.IsOk()) {
        Engine::Log::Warning("SessionRunner: " + started.Error());
        EndOfSession(Wire::ShutdownReason::Error);
    }
}

// True means the start was accepted, not that the session is running. A refusal by the network
// runner on the direct path returns false and raises no event from here.
bool SessionRunner::StartSession(const Engine::SessionStartArgs& args) {
    if (IsActive()) {
        Engine::Log::Warning("SessionRunner: a session is already under way; the start was refused");
        return false;
    }
    if (!_regionsKnown) {
        // Kept as a copy, since the caller's arguments may be gone when the directory answers.
        _pendingStart = args;
        RequestRegions();
        return true;
    }
    auto started = _runner->Start(args);
    if (!started.IsOk()) {
        Engine::Log::Warning("SessionRunner: " + started.Error());
        return false;
    }
    return true;
}

// Covers a start still waiting for regions, which is dropped and reported at the next pump, and an
// active session, which the network runner closes. With neither, nothing happens.
void SessionRunner::Shutdown(Wire::ShutdownReason reason) {
    if (_pendingStart) {
        // The start never reached the service; it ends as a local leave would.
        _pendingStart.reset();
        _localShutdown = reason;
        return;
    }
    if (!_runner->IsActive()) return;
    // Remembered because the engine's shutdown call takes no reason; EndOfSession() puts it back.
    _leaveReason = reason;
    _runner->Shutdown();
}

// Reports a start that failed before reaching this runner as an ended session, at the next pump.
// It is ignored while a session is active.
void SessionRunner::FailStart(Wire::ShutdownReason reason) {
    if (IsActive()) return;
    _localShutdown = reason;
}

// Makes the local game object at once and asks the session for its counterpart. The returned
// object isn't bound yet: its HasSpawned() stays false until Spawned() matches the token. Null
// means nothing was spawned, and a game object already made is destroyed again.
NetworkedObject* SessionRunner::Spawn(const std::string& templateName, Engine::Vector3 position,
                                      Engine::Quaternion rotation) {
    if (!_runner->IsRunning() || !Wire::IsValidTemplateName(templateName)) return nullptr;
    if (!Engine::Templates::IsSpawnable(templateName)) {
        Engine::Log::Error("SessionRunner: template " + templateName + " is not one a session may make");
        return nullptr;
    }
    Engine::GameObject* made = Engine::Templates::Instantiate(templateName, position, rotation, SpawnParent.Get());
    if (!made) return nullptr;
    auto* networked = made->GetComponent<NetworkedObject>();
    // Collect() is called here rather than left to Awake(), as Declaration() needs the list of
    // behaviours.
    if (!networked || !networked->Collect()) {
        Engine::Log::Error("SessionRunner: template " + templateName + " carries no networked object to spawn");
        Engine::Destroy(made);
        return nullptr;
    }
    networked->_templateName = templateName;
    networked->_destroyOnDespawn = true;
    // The declaration reads the template name set above; an empty one would be declared as
    // "scene". A token of 0 means the session refused the spawn.
    uint32_t token = _runner->Spawn(networked->Declaration());
    if (token == 0) {
        Engine::Destroy(made);
        return nullptr;
    }
    _pendingSpawns.push_back({token, networked});
    return networked;
}

bool SessionRunner::Despawn(Engine::NetworkId id) { return _runner->Despawn(id); }

// Null for an unknown id and also for a bound object that has since been destroyed.
NetworkedObject* SessionRunner::Find(Engine::NetworkId id) const {
    auto it = _bound.find(id);
    return it == _bound.end() ? nullptr : it->second.Get();
}

std::vector<NetworkedObject*> SessionRunner::Objects() const {
    std::vector<NetworkedObject*> objects;
    for (const auto& [id, networked] : _bound) {
        if (networked) objects.push_back(networked.Get());
    }
    return objects;
}

void SessionRunner::AddSceneObject(NetworkedObject& object) {
    for (const auto& known : _sceneObjects) {
        if (known.Get() == &object) return;
    }
    _sceneObjects.emplace_back(&object);
    // Before the local join the object just waits in the list for DeclareSceneObjects(). An object
    // that starts during a session is declared now.
    if (_runner->IsRunning() && _runner->LocalPlayer() != Engine::NO_PLAYER) {
        _runner->RegisterSceneObject(object.SceneId, object.Declaration());
        // The session may already hold this object, declared by another peer, in which case it is
        // bound at once.
        if (NetworkObject* existing = _runner->Find(object.SceneId)) Bind(object, *existing);
    }
}

void SessionRunner::RemoveSceneObject(NetworkedObject& object) {
    // Entries whose object is already gone are swept out as well.
    std::erase_if(_sceneObjects, [&](const auto& known) { return !known || known.Get() == &object; });
}

void SessionRunner::DeclareSceneObjects() {
    for (const auto& object : _sceneObjects) {
        // Objects already bound are passed over, so their defaults aren't captured again.
        if (object && !object->HasSpawned()) _runner->RegisterSceneObject(object->SceneId, object->Declaration());
    }
}

// The table entry and the runner are set before the object is bound, because its Spawned hooks may
// call Find() or Runner().
void SessionRunner::Bind(NetworkedObject& networked, NetworkObject& object) {
    _bound[object.Id()] = &networked;
    networked._runner = this;
    networked.Bind(object);
    // The other traces name objects by this game's object ids; this says which session object each is.
    if (Engine::Trace::Enabled(Engine::NetworkRunner::TRACE)) {
        Engine::Trace::Emit(
            Engine::NetworkRunner::TRACE, "bound",
            {Engine::Field("id", object.Id()), Engine::Field("object", networked.gameObject().GetInstanceID())});
    }
    // A Spawned hook may have despawned the object again, and then no spawn is announced.
    if (networked.HasSpawned()) OnObjectSpawned.Raise(networked);
}

// Finds the game object for a new session object in three steps: a scene object by its id, this
// peer's own spawn by its token, and otherwise a fresh copy of the named template.
void SessionRunner::Spawned(NetworkObject& object) {
    if (object.IsSceneObject()) {
        for (const auto& scene : _sceneObjects) {
            if (scene && scene->SceneId == object.Id()) {
                Bind(*scene, object);
                return;
            }
        }
        // No scene object with this id has started here yet; AddSceneObject() binds it when it
        // does.
        return;
    }
    for (auto it = _pendingSpawns.begin(); it != _pendingSpawns.end(); ++it) {
        if (_runner->FindSpawned(it->token) != &object) continue;
        // Copied out first, since erasing the entry destroys the reference it holds.
        Engine::Ref<NetworkedObject> mine = it->object;
        _pendingSpawns.erase(it);
        if (mine) Bind(*mine, object);
        return;
    }
    // Another peer's spawn: made here from the same template, if it is one a session may make.
    if (!Engine::Templates::IsSpawnable(object.Template())) {
        Engine::Log::Error("SessionRunner: spawned object " + std::to_string(object.Id()) + " names template '" +
                           object.Template() + "', which no session may make; it is left out");
        return;
    }
    Engine::GameObject* made = Engine::Templates::Instantiate(object.Template(), SpawnParent.Get());
    auto* networked = made ? made->GetComponent<NetworkedObject>() : nullptr;
    // Properties are addressed by index, so a template with 5 properties can't stand for an object
    // with 4.
    if (!networked || !networked->Collect() || networked->PropertyCount() != object.PropertyCount()) {
        Engine::Log::Error("SessionRunner: spawned object " + std::to_string(object.Id()) + " of template " +
                           object.Template() + " does not match this game's template; it is left out");
        if (made) Engine::Destroy(made);
        return;
    }
    networked->_templateName = object.Template();
    networked->_destroyOnDespawn = true;
    Bind(*networked, object);
}

// Removes the table entry before telling anyone, so Find() no longer answers the object. Listeners
// are told before Unbind(), while its id and values can still be read.
void SessionRunner::Despawned(NetworkObject& object) {
    auto it = _bound.find(object.Id());
    if (it == _bound.end()) return;
    Engine::Ref<NetworkedObject> networked = it->second;
    _bound.erase(it);
    if (!networked) return;
    OnObjectDespawned.Raise(*networked);
    networked->Unbind();
    // Copies made for the session go with it; scene-placed objects stay and can be declared to a
    // later session.
    if (networked->_destroyOnDespawn) Engine::Destroy(&networked->gameObject());
}

void SessionRunner::EndOfSession(Wire::ShutdownReason reason) {
    // A leave of this peer's own tells why it left.
    if (reason == Wire::ShutdownReason::Ok && _leaveReason) reason = *_leaveReason;
    _leaveReason.reset();
    // Emptied before the event, so a listener calling Objects() finds none and one starting a new
    // session begins with clean tables.
    _pendingSpawns.clear();
    _bound.clear();
    OnShutdown.Raise(reason);
}

}  // namespace Multiplayer
