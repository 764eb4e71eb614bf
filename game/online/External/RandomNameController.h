// Random two-word names ("Brave Harold") for the leaderboard, when the sign-in gives none and on the
// sign-in screen's request for another.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/core/Common/Singleton.h"

namespace External {

class RandomNameController : public Engine::Component, public Common::SceneSingleton<RandomNameController> {
public:
    static constexpr std::array<std::string_view, 23> ADJECTIVES = {
        "Scary", "Brave",  "Funny",  "Fierce", "Mysterious", "Silly",    "Cunning", "Gentle",
        "Wild",  "Bold",   "Sassy",  "Mighty", "Quirky",     "Fearless", "Cheeky",  "Spooky",
        "Jolly", "Daring", "Grumpy", "Crafty", "Shy",        "Snarky",   "Glorious"};
    static constexpr std::array<std::string_view, 26> NOUNS = {
        "Harold",    "George",     "Eggbert",   "Zurezor",  "Marco",     "Brummo",  "Mary",
        "Explorer",  "Adventurer", "Visionary", "Guardian", "Maverick",  "Nomad",   "Philosopher",
        "Dreamer",   "Outlaw",     "Pioneer",   "Sage",     "Rebel",     "Artisan", "Seeker",
        "Tactician", "Bard",       "Alchemist", "Rogue",    "Strategist"};

    // GameState.ScoreboardName = a new random name (the adjective drawn first, then the noun).
    void Generate();
    // A new random name from this controller's source.
    std::string Draw();
    static std::string DrawFrom(Engine::Random& random);

protected:
    void Awake() override;

private:
    // Made at the first draw, so that a scene's sources are made in the same order with it as
    // without it (seeded runs draw the same floors).
    std::optional<Engine::Random> _random;
};

}  // namespace External
