// The executable's --screenshot of the cards screen under Xvfb ("CardsScreen": three floors into a
// run with a hand on offer): the coins and the store at the top, the stack newest first with each
// card's own frame colour, the two dealt cards with their pictures, and the two buttons, each where
// the document puts it, in its colours, the right way up, and every card revealed.
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;

namespace {

// The cards' frames: good ones green, bad ones red.
bool GoodFrame(Rgb p) { return p.g > 130 && p.g > p.r + 80 && p.g > p.b + 40; }
bool BadFrame(Rgb p) { return p.r > 170 && p.g < 90 && p.b < 80; }
bool Amber(Rgb p) { return p.r > 180 && p.g > 110 && p.g < 200 && p.b < 60; }
// The coin's rim and its lighter face.
bool Gold(Rgb p) { return p.r > 180 && p.g > 110 && p.b < 90; }
bool Steel(Rgb p) { return p.r > 185 && p.g > 195 && p.b > 200 && p.b - p.r < 30; }
bool ButtonGreen(Rgb p) { return p.g > 150 && p.g > p.r + 90 && p.g > p.b + 40; }
bool ButtonBlue(Rgb p) { return p.b > 190 && p.r < 100 && p.g > 100 && p.g < 160; }
bool Board(Rgb p) { return p.Luminance() < 40 && p.b > p.r; }

// Fractions of the portrait window, which shows the whole 720 x 1280 design.
const std::vector<Probe> PROBES = {
    {"the coin, top right", {0.712, 0.05, 0.727, 0.056}, Gold},
    {"the store's green plus", {0.88, 0.045, 0.888, 0.06}, ButtonGreen},
    {"the newest stack card (MachineComplexityPlus) framed red, first", {0.07, 0.212, 0.09, 0.218}, BadFrame},
    {"the one before it (HeartPlus) framed green", {0.19, 0.212, 0.21, 0.218}, GoodFrame},
    {"the oldest shown third from last (BoxPlus) framed green", {0.425, 0.212, 0.44, 0.218}, GoodFrame},
    {"the good hand card's green band, left", {0.15, 0.705, 0.24, 0.74}, GoodFrame},
    {"its steel wrench", {0.29, 0.57, 0.31, 0.6}, Steel, 0.8},
    {"the bad hand card's red band, right", {0.55, 0.705, 0.64, 0.74}, BadFrame},
    {"its amber hourglass: a one-floor card", {0.572, 0.495, 0.58, 0.5}, Amber, 0.7},
    {"the board between the two cards", {0.49, 0.55, 0.51, 0.7}, Board},
    {"the blue Redraw button, bottom left", {0.055, 0.9, 0.075, 0.905}, ButtonBlue},
    {"the green Go button, bottom right", {0.57, 0.91, 0.6, 0.95}, ButtonGreen},
};

}  // namespace

TEST(CardsScreenshot, TheCardsScreenShowsTheStackAndTheDealtHand) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the cards screen was not checked";
    // 2.2 s of game time: the last of the six stack cards came in at 1.6 s and has settled.
    ExpectPortraitScreenshot("cards-shot", "--frames 110 --fixed-dt 0.02 --scene CardsScreen", PROBES);
}
