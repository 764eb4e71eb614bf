#include "game/world/Vexlos/TopDisplay.h"

#include "engine/render/TextLabel.h"
#include "game/online/External/LeaderboardController.h"
#include "game/online/External/TextRenderer.h"

namespace Vexlos {

void TopDisplay::OnEnable() {
    if (!TextEl) return;
    const External::LeaderboardController* leaderboard = External::LeaderboardController::Current();
    // An empty table of five blank rows would read as a day nobody played.
    if (!leaderboard || !leaderboard->score.hasLeaderboard) {
        TextEl->SetText("");
        return;
    }
    TextEl->SetText(External::TextRenderer::Render(leaderboard->score));
}

}  // namespace Vexlos
