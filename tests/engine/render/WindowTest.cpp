// The size a window opens at on displays of several shapes: never off the screen, never stretched.
#include <gtest/gtest.h>

#include "engine/render/Window.h"

using Engine::Window;
using Engine::WindowSize;

TEST(WindowTest, OpensAtMostNineTenthsOfTheUsableHeightKeepingItsShape) {
    struct Case {
        const char* name;
        WindowSize wanted, usable, expected;
    };
    const Case cases[] = {
        {"a 1080p desktop with a task bar", {720, 1280}, {1920, 1040}, {526, 936}},
        {"Xvfb's default screen", {720, 1280}, {1280, 1024}, {518, 921}},
        {"a display with room to spare keeps the size", {720, 1280}, {2560, 1600}, {720, 1280}},
        {"a portrait monitor", {720, 1280}, {1080, 1880}, {720, 1280}},
        {"a wide window on a narrow display is held by the width", {1280, 720}, {1024, 768}, {1024, 576}},
        {"an unknown display leaves the size alone", {720, 1280}, {0, 0}, {720, 1280}},
        {"a tiny display still gets a window", {720, 1280}, {1, 1}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowSize fitted = Window::FitToDisplay(c.wanted, c.usable);
        EXPECT_EQ(fitted.width, c.expected.width);
        EXPECT_EQ(fitted.height, c.expected.height);
        if (c.usable.height > 0) {
            EXPECT_LE(fitted.height, std::max(1.0, Window::MAX_DISPLAY_SHARE * c.usable.height));
            EXPECT_LE(fitted.width, std::max(1, c.usable.width));
        }
    }
}
