// The games sign-in: names the player for the leaderboard and announces the attempt on the bus.
//
// There is no platform sign-in yet, so every attempt fails at once, as in the engine's editor:
// requests the sign-in state, raises OnAuthStateChange with Loading, gives the player a new random
// two-word name (GameState.ScoreboardName, which the upload reads and the sign-in screen shows on
// Failed) and raises Failed, all inside the call. The first controller becomes Current and is
// kept across scene loads; a copy in a later scene destroys its own object. Main thread only.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/core/Common/Singleton.h"

namespace External {

class AuthController : public Engine::Component, public Common::KeptSingleton<AuthController> {
public:
    void TryAuthenticate();

    // The words of the random names: an adjective, a blank and a noun ("Brave Harold").
    static constexpr std::array<std::string_view, 23> ADJECTIVES = {
        "Scary", "Brave",  "Funny",  "Fierce", "Mysterious", "Silly",    "Cunning", "Gentle",
        "Wild",  "Bold",   "Sassy",  "Mighty", "Quirky",     "Fearless", "Cheeky",  "Spooky",
        "Jolly", "Daring", "Grumpy", "Crafty", "Shy",        "Snarky",   "Glorious"};
    static constexpr std::array<std::string_view, 26> NOUNS = {
        "Harold",    "George",     "Eggbert",   "Zurezor",  "Marco",     "Brummo",  "Mary",
        "Explorer",  "Adventurer", "Visionary", "Guardian", "Maverick",  "Nomad",   "Philosopher",
        "Dreamer",   "Outlaw",     "Pioneer",   "Sage",     "Rebel",     "Artisan", "Seeker",
        "Tactician", "Bard",       "Alchemist", "Rogue",    "Strategist"};

protected:
    void Awake() override;

private:
    // Draws the adjective, then the noun, from this controller's own source.
    std::string RandomName();

    Engine::Random _random;
};

}  // namespace External
