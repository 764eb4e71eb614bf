// "ScoreboardScreen", "ScoreboardAuthScreen" and "ScoreboardSubmitScreen": the leaderboard, sign-in
// and upload screens as a ride to the fifth floor shows them (the sign-in after a failure, with a
// random name; the upload landed), and "HouseAdScreen": the house advert the desktop's ad service
// plays. For screenshots and for looking at them by eye.
#pragma once

namespace Content {

// Registers the scenes with the scene manager (safe to call more than once).
void RegisterScoreboardScreenScenes();

}  // namespace Content
