#include "game/core/Common/ChanceToggle.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace Common {
namespace {

// One source for every toggle, made with the first one that draws.
Engine::Random& SharedRandom() {
    static Engine::Random random;
    return random;
}

}  // namespace

void ChanceToggle::OnEnable() {
    const double draw = SharedRandom().NextDouble();
    if (static_cast<double>(std::clamp(Chance, 0.0f, 1.0f)) < draw) Engine::Destroy(&gameObject());
}

}  // namespace Common
