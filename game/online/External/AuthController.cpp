/*
 * Signs the player in through a routine that first waits for CloudController to settle, then sends
 * the install key and display name to the backend. TryAuthenticate decides whether to answer at
 * once, join the running attempt or start a new one. Success stores the account and its name,
 * while each failure goes through Fail, which provides a random name. The install key and the
 * given name are process-wide, so the static methods work without a controller.
 */
#include "game/online/External/AuthController.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/platform/DeviceUser.h"
#include "engine/services/Sha256.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/PersistenceController.h"
#include "game/online/External/CloudController.h"
#include "game/online/External/RandomNameController.h"

namespace External {
namespace {

constexpr std::string_view TRACE = "net";

std::string& HeldKey() {
    static std::string key;
    return key;
}

std::string& GivenName() {
    static std::string name;
    return name;
}

// Accepts 16 to 128 ASCII letters, digits or hyphens. The ranges are spelled out so that the
// locale has no say.
bool IsKey(const std::string& text) {
    if (text.size() < 16 || text.size() > 128) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-')) return false;
    }
    return true;
}

}  // namespace

// One sign-in in flight, shared by every TryAuthenticate made while it runs.
struct AuthController::Attempt {
    // Tells a real answer from the placeholder failure below, so that a timeout gets its own
    // reason.
    bool answered = false;
    Engine::Result<OnlineBackend::Account> account = Engine::Result<OnlineBackend::Account>::Failure("no answer");
};

void AuthController::Awake() { BecomeCurrent(); }

// A valid key in the profile comes first, then the one held in memory, then a new one. The result
// is saved and also held, so later calls agree even if the profile closes.
std::string AuthController::InstallKey() {
    Engine::PreferenceStore* store = Core::PersistenceController::Preferences();
    if (store) {
        std::string kept = store->GetString(INSTALL_KEY_ENTRY, "");
        if (IsKey(kept)) return kept;
        if (!kept.empty())
            Engine::Log::Warning("AuthController: the install key in the profile does not read; a new one is made");
        // A key held before the profile opened is this install's key: keep it.
        std::string key = IsKey(HeldKey()) ? HeldKey() : Engine::Services::NewInstallKey();
        store->SetString(INSTALL_KEY_ENTRY, key);
        const Engine::Status saved = store->Save();
        if (!saved.IsOk()) Engine::Log::Warning("AuthController: the install key was not saved: " + saved.Error());
        HeldKey() = key;
        return key;
    }
    if (!IsKey(HeldKey())) HeldKey() = Engine::Services::NewInstallKey();
    return HeldKey();
}

// Read when the sign-in request is made, so a name set after that does not alter the request under
// way.
void AuthController::SetPlayerName(std::string name) { GivenName() = std::move(name); }

std::string AuthController::PlayerName() {
    if (!GivenName().empty()) return GivenName();
    std::string name = Engine::DeviceUser::DisplayName();
    return name.empty() ? std::string("Player") : name;
}

void AuthController::ResetForTests() {
    HeldKey().clear();
    GivenName().clear();
}

// The state change and Loading go out on each call, even when the outcome follows at once. Success
// or Failed can therefore be raised before this returns, and listeners must be ready before the
// call.
void AuthController::TryAuthenticate() {
    Core::EventEmitter::EmitStateChange(Types::State::ScoreboardAuth);
    Core::EventEmitter::EmitAuthStateChange(Types::AuthState::Loading);
    if (_hasAuth) {
        Core::EventEmitter::EmitAuthStateChange(Types::AuthState::Success);
        return;
    }
    // The attempt in flight raises the outcome for this one too.
    if (_attempt) return;
    if (!isActiveAndEnabled()) {
        Fail("the sign-in is not running");
        return;
    }
    _attempt = std::make_shared<Attempt>();
    StartRoutine(DoAuth(_attempt));
}

// Each of the two waits has its own limit of READY_TIME_LIMIT, so an attempt can last about 20
// seconds in all.
Engine::Routine AuthController::DoAuth(std::shared_ptr<Attempt> attempt) {
    const double deadline = OnlineBackend::Now() + READY_TIME_LIMIT;
    const auto late = [deadline] { return OnlineBackend::Now() >= deadline; };
    Engine::WaitUntil wait1([late] {
        const CloudController* cloud = CloudController::Current();
        return (cloud && cloud->Settled()) || late();
    });
    co_await wait1;
    // Looked up again after the wait, as the scene's controller may have changed or gone
    // meanwhile. Settled also covers unavailable services, hence the separate test of InitDone.
    const CloudController* cloud = CloudController::Current();
    if (!cloud || !cloud->InitDone()) {
        _attempt = nullptr;
        Fail("the online services did not answer");
        co_return;
    }
    // The callback holds only the shared attempt, not the controller. An answer after the time
    // limit is written there and changes nothing else.
    OnlineBackend::Current().SignIn(InstallKey(), PlayerName(), [attempt](Engine::Result<OnlineBackend::Account> a) {
        attempt->account = std::move(a);
        attempt->answered = true;
    });
    const double signInDeadline = OnlineBackend::Now() + READY_TIME_LIMIT;
    Engine::WaitUntil wait2(
        [attempt, signInDeadline] { return attempt->answered || OnlineBackend::Now() >= signInDeadline; });
    co_await wait2;
    // Cleared before any outcome is raised, so a listener that calls TryAuthenticate again after a
    // failure starts a new attempt instead of joining this finished one.
    _attempt = nullptr;
    if (!attempt->answered || !attempt->account.IsOk()) {
        Fail(attempt->answered ? attempt->account.Error() : "the sign-in did not answer in time");
        co_return;
    }
    // Set before Success is raised, so that a repeated request from a listener takes the short
    // path.
    _hasAuth = true;
    _account = attempt->account.Value();
    if (Engine::Trace::Enabled(TRACE)) {
        Engine::Trace::Emit(TRACE, "signin", {Engine::Field("ok", true), Engine::Field("name", _account->name)});
    }
    if (Core::GameState* game = Core::GameState::Current()) game->ScoreboardName = _account->name;
    Core::EventEmitter::EmitAuthStateChange(Types::AuthState::Success);
}

// Leaves _hasAuth false, which is what lets a later attempt ask the services again. Failed is
// raised even when there is neither a name controller nor a game state to take the name.
void AuthController::Fail(const std::string& why) {
    Engine::Log::Info("AuthController: signed in under a random name: " + why);
    if (Engine::Trace::Enabled(TRACE)) {
        Engine::Trace::Emit(TRACE, "signin", {Engine::Field("ok", false), Engine::Field("reason", why)});
    }
    // The name comes before Failed: the sign-in screen shows it on hearing the failure.
    if (RandomNameController* names = RandomNameController::Current()) {
        names->Generate();
    } else if (Core::GameState* game = Core::GameState::Current()) {
        game->ScoreboardName = RandomNameController::DrawFrom(_random);
    }
    Core::EventEmitter::EmitAuthStateChange(Types::AuthState::Failed);
}

}  // namespace External
