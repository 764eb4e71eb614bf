// The rooms pass played by the real executable as a player plays it: on a profile at level 3 the
// lobby's run elevator leads to the rooms pass, whose arrows browse the rooms, and the pick of the
// open Department B starts the ride on that room's own floor, with the pick logged once and nothing
// logged as an error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunSupport.h"

namespace {

class RoomsPassRideTest : public Testing::RunFixture {};

TEST_F(RoomsPassRideTest, TheRoomPickedOnTheRoomsPassIsTheOneRidden) {
    PrepareProfile({{"Exp", "300"}});
    const auto lines = PlayScenario("tests/e2e/scenarios/RoomsPassRide.json", 21, "--trace analytics,world", "5");

    std::vector<std::string> picks, floors;
    for (const auto& line : lines) {
        if (line.value("cat", "") == "analytics" && line.value("event", "") == "pick_room") {
            picks.push_back(line["value"].get<std::string>());
        } else if (line.value("cat", "") == "world" && line.value("event", "") == "init" &&
                   !line.value("ignored", true)) {
            floors.push_back(line.value("level", ""));
        }
    }
    EXPECT_EQ(picks, std::vector<std::string>{"DepartmentB"});
    EXPECT_EQ(floors, std::vector<std::string>{"DepartmentBFloor"}) << "the ride starts on the picked room's floor";
}

}  // namespace
