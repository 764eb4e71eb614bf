// A skin bought with stars on the skins menu and worn in a ride, played by the real executable as
// a player plays it: the menu's Skins, the arrows to a skin not owned yet, Go refused on it, its
// Unlock paid from the stars once, then Go into the lobby and through the run elevator into a
// ride, where the character on the floor wears that skin; nothing is logged as an error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunSupport.h"

namespace {

class SkinRideTest : public Testing::RunFixture {};

TEST_F(SkinRideTest, ASkinBoughtWithStarsIsWornInTheNextRide) {
    PrepareProfile({{"Stars", "9"}});
    const auto lines =
        PlayScenario("tests/e2e/scenarios/SkinBoughtAndWorn.json", 27, "--trace analytics,progress", "5");

    std::vector<std::string> analytics, unlocks;
    for (const auto& line : lines) {
        if (line.value("cat", "") == "analytics" &&
            (line.value("event", "") == "skin_unlock" || line.value("event", "") == "character_pick")) {
            analytics.push_back(line["event"].get<std::string>() + ":" + line["value"].get<std::string>());
        } else if (line.value("cat", "") == "progress" && line.value("event", "") == "unlock") {
            unlocks.push_back(line.dump());
        }
    }
    EXPECT_EQ(analytics, (std::vector<std::string>{"skin_unlock:TonyCat", "character_pick:Rollie"}));
    ASSERT_EQ(unlocks.size(), 1u) << "paid once";
    EXPECT_NE(unlocks[0].find("\"stars\":7"), std::string::npos) << unlocks[0];
    EXPECT_NE(unlocks[0].find("\"name\":\"TonyCat\""), std::string::npos) << unlocks[0];
}

}  // namespace
