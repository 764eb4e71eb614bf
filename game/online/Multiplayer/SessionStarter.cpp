/*
 * Turns a state change to MultiplayerStart into at most one session start. The component listens
 * only while enabled, and StartSession looks at the runner's condition before it reads the
 * player's key. Arguments are built from GameState at that moment, so its flags and key must be
 * set before the state change. Failures go through the runner, except when there is none, where
 * the exit event is raised directly.
 */
#include "game/online/Multiplayer/SessionStarter.h"

#include <cctype>

#include "engine/core/Log.h"
#include "game/core/Attributes/MultiplayerAttributes.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/online/Common/SessionKey.h"
#include "game/online/Multiplayer/SessionRunner.h"

namespace Multiplayer {

namespace Wire = Engine::Wire;

AppSettings SessionStarter::BuildSetting(std::string_view region) {
    AppSettings settings;
    if (region.empty()) return settings;
    settings.FixedRegion.reserve(region.size());
    // The cast to unsigned char matters because tolower is undefined for negative char values;
    // "EU" becomes "eu".
    for (char c : region) settings.FixedRegion += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return settings;
}

Engine::SessionStartArgs SessionStarter::BuildArgs(int scene) {
    Engine::SessionStartArgs args;
    if (scene >= 0) args.scene = scene;
    args.playerLimit = Wire::MAX_PLAYERS;
    args.properties = {{"VERSION", int32_t{Attributes::MultiplayerAttributes::VERSION}}, {"IS_OPEN", true}};
    const Core::GameState* game = Core::GameState::Current();
    if (!game) return args;
    // Joining is tested first, so with both flags set the start is a join. It may not create a
    // session, so a key nobody hosts cannot open an empty one.
    if (game->IsJoiningSession) {
        args.sessionName = game->SessionKey;
        args.mayCreate = false;
        args.fixedRegion = BuildSetting(Common::SessionKey::GetRegion(game->SessionKey)).FixedRegion;
    } else if (game->IsPrivateSession) {
        args.sessionName = game->SessionKey;
        args.hidden = true;
        args.fixedRegion = BuildSetting(Common::SessionKey::GetRegion(game->SessionKey)).FixedRegion;
    }
    return args;
}

void SessionStarter::OnEnable() { Core::EventEmitter::OnStateChange.Add(this, &SessionStarter::ListenStateChange); }

void SessionStarter::OnDisable() { Core::EventEmitter::OnStateChange.Remove(this, &SessionStarter::ListenStateChange); }

void SessionStarter::ListenStateChange(Types::State state) {
    if (state == Types::State::MultiplayerStart) StartSession();
}

void SessionStarter::StartSession() {
    SessionRunner* runner = Runner ? Runner.Get() : SessionRunner::Current();
    if (!runner) {
        Engine::Log::Error("SessionStarter: the scene has no session runner; the start ends at once");
        Core::EventEmitter::EmitSessionExit();
        return;
    }
    // Must come before the IsActive test, which is also true for a running session and would treat
    // this request as a repeat.
    if (runner->IsRunning()) {
        Engine::Log::Warning("SessionStarter: a start was asked for inside a running session; the session ends");
        runner->Shutdown();
        return;
    }
    if (runner->IsActive()) {
        Engine::Log::Warning("SessionStarter: a start is already on its way; the repeated request joins it");
        return;
    }
    const Core::GameState* game = Core::GameState::Current();
    const bool keyed = game && (game->IsJoiningSession || game->IsPrivateSession);
    // Checked before BuildArgs, which takes the region out of this key.
    if (keyed && !Common::SessionKey::IsUsable(game->SessionKey)) {
        Engine::Log::Warning("SessionStarter: the session key cannot be used as a session name; the start ends");
        runner->FailStart(Wire::ShutdownReason::InvalidArguments);
        return;
    }
    // Scenes are known by name here, with no build index to give the service: the start names none.
    if (!runner->StartSession(BuildArgs(-1))) {
        runner->FailStart(Wire::ShutdownReason::Error);
    }
}

}  // namespace Multiplayer
