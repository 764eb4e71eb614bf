// Starts the scene's session when the game enters MultiplayerStart: a public ride, a private
// session under the player's key, or a join of a friend's keyed session, as GameState's flags
// say (the join flag first).
//
// The outcome reaches the game only through the runner's callbacks: every failure, a key that
// cannot be used included, ends as a shutdown with a reason, so the loading screen never stays.
// A repeated MultiplayerStart while a start is on its way joins that start; one while a session is
// running ends that session, as the screen it asked for has taken the player out of it.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkRunner.h"
#include "game/core/Types/State.h"

namespace Multiplayer {

class SessionRunner;

// The part of the session service's settings a start may change: where it is held.
struct AppSettings {
    std::string FixedRegion;  // empty: the service's default region
};

class SessionStarter : public Engine::Component {
public:
    // Authored: the scene's session runner (SessionRunner::Current when unset).
    Engine::Ref<SessionRunner> Runner;

    // A copy of the service's settings whose fixed region is `region` lower-cased, unless it is
    // empty.
    static AppSettings BuildSetting(std::string_view region);
    // The start arguments for GameState's current flags and key; the session's scene is `scene`
    // when it is a scene index (not negative).
    static Engine::SessionStartArgs BuildArgs(int scene);

    void ListenStateChange(Types::State state);
    void StartSession();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Multiplayer
