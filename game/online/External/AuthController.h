// The games sign-in: names the player for the leaderboard and announces the attempt on the bus.
//
// An attempt requests the sign-in state, raises OnAuthStateChange with Loading, waits (at most
// READY_TIME_LIMIT) for the online services to answer, signs this install in under the player's
// display name and raises Success with GameState.ScoreboardName set to the name the services keep.
// Whatever fails (no answer, a refused or timed-out sign-in) gives a random two-word name and
// raises Failed; a later attempt tries again. Once signed in, later attempts raise Success at once
// and keep the name in place (the player may have drawn another since). An attempt made while one
// runs joins it: it hears the same outcome, and the services are asked once.
//
// The install key is made once per install and kept in the profile; the services keep only its
// hash. The display name is the one given with SetPlayerName (--player-name), else the device
// user's full name, else the login name. The first controller becomes Current and is kept across
// scene loads; a copy in a later scene destroys its own object. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "game/core/Common/Singleton.h"
#include "game/online/External/OnlineBackend.h"

namespace External {

class AuthController : public Engine::Component, public Common::KeptSingleton<AuthController> {
public:
    // Seconds an attempt waits for the services to answer, and then for the sign-in.
    static constexpr double READY_TIME_LIMIT = 10.0;
    // The profile entry of the install key.
    static constexpr const char* INSTALL_KEY_ENTRY = "InstallKey";

    void TryAuthenticate();

    // The account of the last successful sign-in; none before one.
    const std::optional<OnlineBackend::Account>& Account() const { return _account; }
    bool IsSigningIn() const { return _attempt != nullptr; }

    // This install's random key: read from the profile, made and saved there the first time.
    // Without a profile it lasts as long as the process.
    static std::string InstallKey();
    // The display name for the sign-in; an empty name puts the device's back.
    static void SetPlayerName(std::string name);
    static std::string PlayerName();
    // Tests: forget the key held without a profile and the name given.
    static void ResetForTests();

protected:
    void Awake() override;

private:
    struct Attempt;

    Engine::Routine DoAuth(std::shared_ptr<Attempt> attempt);
    void Fail(const std::string& why);

    // The random names when the scene has no RandomNameController.
    Engine::Random _random;
    bool _hasAuth = false;
    std::optional<OnlineBackend::Account> _account;
    std::shared_ptr<Attempt> _attempt;
};

}  // namespace External
