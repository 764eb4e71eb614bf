// The scene's session runner: owns this peer's networked-session client, pumps it at the start of
// every frame and ticks it at every fixed step, and ties the session's objects to the scene's
// networked objects. Components reach it through Current.
//
// The region directory comes from the services the game already talks to; a start asked for before
// the directory has arrived waits for it, and a directory that cannot be had ends that start as a
// shutdown with a reason, like every other failed start. Every session callback is fanned out on the
// events below, on the main thread, during a pump or a tick.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkRunner.h"
#include "game/core/Common/Singleton.h"

namespace Multiplayer {

class NetworkedObject;

class SessionRunner : public Engine::Component, public Common::SceneSingleton<SessionRunner> {
public:
    SessionRunner();
    ~SessionRunner() override;

    // Authored: where objects spawned by the session are placed (the scene root when unset).
    Engine::Ref<Engine::Transform> SpawnParent;

    Engine::NetworkRunner& Runner() { return *_runner; }
    const Engine::NetworkRunner& Runner() const { return *_runner; }

    // The region directory to use instead of the services' one (tests, a fixed deployment); set
    // before the first start.
    void UseRegions(std::vector<Engine::RegionAddress> regions);
    bool HasRegions() const { return _regionsKnown; }

    // Starts or joins a session. False (and nothing changes) while a session is under way or a
    // start waits for the directory; otherwise its outcome comes as callbacks, failures included.
    bool StartSession(const Engine::SessionStartArgs& args);
    // Leaves the session; OnShutdown(reason) follows at a pump, Ok for a plain leave and another
    // reason for a leave this peer decided on (a floor that never came). Nothing when no session is
    // under way.
    void Shutdown(Engine::Wire::ShutdownReason reason = Engine::Wire::ShutdownReason::Ok);
    // Ends a start that could not be made (a key that cannot be used, a region that cannot be had)
    // the way a failed start ends: OnShutdown(reason) at the next pump. Nothing while a session is
    // under way, whose own end is what counts.
    void FailStart(Engine::Wire::ShutdownReason reason);
    // Under way: connecting, joining, running, or waiting for the directory.
    bool IsActive() const { return _runner->IsActive() || _pendingStart.has_value() || _localShutdown.has_value(); }
    bool IsRunning() const { return _runner->IsRunning(); }

    // Spawns `templateName` (registered as spawnable) at a pose as a networked object of which this peer holds the authority;
    // the other peers make the same template when they hear of it. Null (and nothing made) when not
    // running, when the template is unknown or carries no networked object.
    NetworkedObject* Spawn(const std::string& templateName, Engine::Vector3 position, Engine::Quaternion rotation = {});
    // By the object's authority, or by anyone for an object that allows a despawn by id.
    bool Despawn(Engine::NetworkId id);

    // The scene's networked object bound to network id `id`, or null.
    NetworkedObject* Find(Engine::NetworkId id) const;
    // Every bound networked object of the session, by network id.
    std::vector<NetworkedObject*> Objects() const;

    Engine::Event<Engine::PlayerId> OnPlayerJoined;
    Engine::Event<Engine::PlayerId> OnPlayerLeft;
    Engine::Event<Engine::Wire::ShutdownReason> OnShutdown;
    Engine::Event<Engine::Wire::ShutdownReason> OnDisconnected;
    Engine::Event<Engine::Wire::ShutdownReason> OnConnectFailed;
    Engine::Event<const Engine::Wire::CustomProperties&> OnSessionPropertiesChanged;
    // After a networked object was bound (its behaviours' Spawned has run) and before it goes.
    Engine::Event<NetworkedObject&> OnObjectSpawned;
    Engine::Event<NetworkedObject&> OnObjectDespawned;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class NetworkedObject;
    void FixedUpdate() override;

    // A scene-placed networked object announces itself; it is declared to the session as soon as
    // one runs.
    void AddSceneObject(NetworkedObject& object);
    void RemoveSceneObject(NetworkedObject& object);
    void DeclareSceneObjects();
    void RequestRegions();
    void RegionsArrived(Engine::Result<std::vector<Engine::RegionAddress>> regions);
    void Bind(NetworkedObject& networked, Engine::NetworkObject& object);
    void Spawned(Engine::NetworkObject& object);
    void Despawned(Engine::NetworkObject& object);
    void EndOfSession(Engine::Wire::ShutdownReason reason);

    std::unique_ptr<Engine::NetworkRunner> _runner;
    // The directory's answer can come after this component has gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _regionsKnown = false;
    bool _regionsRequested = false;
    bool _fixedRegions = false;
    std::optional<Engine::Wire::ShutdownReason> _localShutdown;
    std::optional<Engine::Wire::ShutdownReason> _leaveReason;
    std::optional<Engine::SessionStartArgs> _pendingStart;
    std::vector<Engine::Ref<NetworkedObject>> _sceneObjects;
    struct PendingSpawn {
        uint32_t token;
        Engine::Ref<NetworkedObject> object;
    };
    std::vector<PendingSpawn> _pendingSpawns;
    std::map<Engine::NetworkId, Engine::Ref<NetworkedObject>> _bound;
    Engine::Subscription _pump;
};

}  // namespace Multiplayer
