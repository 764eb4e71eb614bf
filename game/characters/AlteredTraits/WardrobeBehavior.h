// Now and then reports that the character slipped into a wardrobe it touched (from the third floor on,
// while it sees nobody). Online only the game that runs the character draws and reports.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/core/Common/TimerBehaviour.h"

namespace AlteredTraits {

class SearchBehavior;

class WardrobeBehavior : public Common::TimerBehaviour {
public:
    static constexpr const char* DELAY = "Delay";

    bool IsDelayed = false;
    float Delay = 10;
    float Chance = 0.25f;
    Engine::Ref<AlteredTraits::SearchBehavior> SearchBehavior;

    void SeedRandom(std::uint64_t seed) { _random = Engine::Random(seed); }

    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    void Awake() override;

private:
    Engine::Random _random;
};

}  // namespace AlteredTraits
