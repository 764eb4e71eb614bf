#include "game/world/RunItems/BananaPeel.h"

#include "engine/core/GameObject.h"
#include "game/core/Common/Coroutines.h"

namespace RunItems {

void BananaPeel::OnEnable() {
    // Every placement starts harmless, also for a peel that comes back from the pool still tagged.
    gameObject().SetTag("Untagged");
    StartRoutine(Common::Coroutines::WithDelay([this] { gameObject().SetTag(TAG); }, ARM_TIME));
}

}  // namespace RunItems
