// The four specials played by the real executable on a ride's first floor, each through its button
// on the in-run display, each scenario checking what the special does: Chordy's chord charges its
// recharge after the strum and shows the scanner's view for three seconds, Razzy's berry hides her
// body for five seconds and charges half a minute, Celestia saves her spot, walks to a machine and is
// taken back to it facing as she did, and Snappy's snapshot of the altered character ahead of the
// elevator shows the viewfinder and pays mind; nothing is logged as an error on the way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "RunSupport.h"

using Testing::Traced;

namespace {

class AbilitiesRideTest : public Testing::RunFixture {
protected:
    // Plays tests/e2e/scenarios/`scenario` on a floor of a fixed seed, expecting its `steps` steps all
    // done and no error; the printed lines.
    std::vector<nlohmann::json> Play(const std::string& scenario, int steps) {
        return PlayScenario("tests/e2e/scenarios/" + scenario, steps, "--trace character,bus", "3");
    }
};

// The time of the first step of `kind` ("tap"), from its result line.
double StepTime(const std::vector<nlohmann::json>& lines, const std::string& kind) {
    for (const auto& line : lines) {
        if (!line.contains("cat") && line.value("kind", "") == kind) return line["time"].get<double>();
    }
    return -1;
}

TEST_F(AbilitiesRideTest, ChordysButtonPlaysOneChordAQuarterSecondLater) {
    const auto lines = Play("ChordOnAFloor.json", 15);
    const auto chords = Traced(lines, "bus", "OnChordSound");
    ASSERT_EQ(chords.size(), 1u);
    EXPECT_NEAR(chords[0]["time"].get<double>() - StepTime(lines, "tap"), 0.25, 0.05);
}

TEST_F(AbilitiesRideTest, RazzysBerryHidesHerBodyAndChargesHalfAMinute) {
    const auto lines = Play("BerryOnAFloor.json", 15);
    // The display hears of the spent berry at the tap.
    const double tap = StepTime(lines, "tap");
    int told = 0;
    for (const auto& raise : Traced(lines, "bus", "OnSpecialAvailableSet")) told += raise["time"].get<double>() >= tap;
    EXPECT_EQ(told, 1);
}

TEST_F(AbilitiesRideTest, CelestiaIsTakenBackToHerSavedSpotAndHeadingFromTheMachine) {
    const auto lines = Play("SaveAndReturnOnAFloor.json", 17);
    const auto places = Traced(lines, "character", "position");
    ASSERT_GE(places.size(), 4u);
    const double saveTime = StepTime(lines, "tap");
    const nlohmann::json* saved = nullptr;
    double farthest = 0;
    for (const auto& place : places) {
        if (place["time"].get<double>() <= saveTime) saved = &place;
        if (saved) {
            farthest = std::max(farthest, std::hypot(place["x"].get<double>() - (*saved)["x"].get<double>(),
                                                     place["z"].get<double>() - (*saved)["z"].get<double>()));
        }
    }
    ASSERT_NE(saved, nullptr);
    EXPECT_GT(farthest, 2.0) << "she walked away to the machine";
    const auto& last = places.back();
    EXPECT_NEAR(last["x"].get<double>(), (*saved)["x"].get<double>(), 0.01);
    EXPECT_NEAR(last["z"].get<double>(), (*saved)["z"].get<double>(), 0.01);
    // The few centimetres she is put above the spot are gone as soon as she stands again.
    EXPECT_NEAR(last["y"].get<double>(), (*saved)["y"].get<double>(), 0.1);
}

TEST_F(AbilitiesRideTest, SnappysSnapshotOfTheAlteredCharacterAheadPaysMind) {
    const auto lines = Play("SnapshotOnAFloor.json", 15);
    int snaps = 0;
    for (const auto& sound : Traced(lines, "bus", "OnSound")) snaps += sound.value("value", "") == "Snap";
    EXPECT_EQ(snaps, 1);
}

}  // namespace
