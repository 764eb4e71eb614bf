/*
 * Schedules one ball per enabling; the pose is read when the delay ends, not when it starts.
 */
#include "game/world/BallLevel/BallLevelSpawner.h"

#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "game/core/Common/Coroutines.h"

namespace BallLevel {

void BallLevelSpawner::OnEnable() {
    StartRoutine(Common::Coroutines::WithDelay(
        [this] { Engine::Templates::Instantiate(BallPrefab, transform().position(), transform().rotation()); },
        SPAWN_DELAY));
}

}  // namespace BallLevel
