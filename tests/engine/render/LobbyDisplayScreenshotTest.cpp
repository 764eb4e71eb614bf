// The lobby display over the hub, drawn by the executable under Xvfb as a player reaches it from
// the menu's Go: on arrival the header (the wallet with the store's green plus, the gold level
// badge, the settings) over the view out of the shaft onto the lit floor before the run elevator,
// whose dark side stands at the right, the Run button and the sticks, and no card; and walked into
// the ground floor's reward stand, its card under the header with the owned character's gold name,
// its red heart and the green Pick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;

namespace {

// The two-tone buttons: their face and their darker rim alike.
bool Green(Rgb p) { return p.g > 130 && p.g > p.r + 60 && p.g > p.b + 20; }
bool NotGreen(Rgb p) { return !Green(p); }
bool Gold(Rgb p) { return p.r > 210 && p.g > 130 && p.g < 220 && p.b < 90; }
bool Blue(Rgb p) { return p.b > 170 && p.r < 100 && p.b > p.g + 40; }
bool White(Rgb p) { return p.r > 220 && p.g > 220 && p.b > 220; }
bool Red(Rgb p) { return p.r > 200 && p.g < 90 && p.b < 90; }
bool DarkCard(Rgb p) { return p.Luminance() < 60 && p.b >= p.r; }
bool Tile(Rgb p) { return std::min({p.r, p.g, p.b}) > 170; }
bool ElevatorSide(Rgb p) { return p.Luminance() < 70 && p.b > p.r; }

// Fractions of the portrait window, which shows the whole 720 x 1280 design.
const std::vector<Probe> HEADER = {
    {"the store's green plus, at the wallet's end", {0.392, 0.036, 0.4, 0.041}, Green},
    {"the gold level badge", {0.058, 0.11, 0.07, 0.125}, Gold},
    {"the blue Run button", {0.64, 0.775, 0.67, 0.79}, Blue},
    {"the left stick's knob", {0.145, 0.905, 0.165, 0.915}, White},
};
const std::vector<Probe> ARRIVAL = {
    {"the run elevator's dark side on the right", {0.82, 0.25, 0.95, 0.4}, ElevatorSide},
    {"the lit floor before its door on the left", {0.03, 0.36, 0.3, 0.45}, Tile, 0.7},
    {"no card: no Pick", {0.52, 0.23, 0.6, 0.27}, NotGreen},
};
const std::vector<Probe> CARD = {
    {"the card's dark body", {0.72, 0.175, 0.92, 0.21}, DarkCard},
    {"the reward's name in gold", {0.07, 0.185, 0.22, 0.21}, Gold, 0.2},
    {"the red heart of its hearts", {0.085, 0.25, 0.1, 0.26}, Red, 0.5},
    {"the green Pick", {0.52, 0.23, 0.6, 0.27}, Green},
};

}  // namespace

TEST(LobbyDisplayScreenshot, TheHeaderAndButtonsOverTheWayToTheElevatorAndTheStandsCard) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the lobby display was not checked";
    ASSERT_NO_FATAL_FAILURE(AssertBinaryBuilt());
    const ShotFolder folder("lobby-display-shot");
    const auto play = [&folder](const std::string& scenario, int frames) {
        return folder.Take(scenario,
                           "--fixed-dt 0.02 --frames " + std::to_string(frames) + " --scenario tests/e2e/scenarios/" +
                               scenario + ".json",
                           "HALVANE_SEED=1 ");
    };

    auto arrival = play("LobbyArrival", 250);
    ASSERT_TRUE(arrival);
    EXPECT_LT(arrival->width(), arrival->height()) << "a portrait window";
    ExpectProbesHold(*arrival, Join(HEADER, ARRIVAL));

    auto card = play("LobbyStandCard", 380);
    ASSERT_TRUE(card);
    ExpectProbesHold(*card, Join(HEADER, CARD));
}
