// The size a window opens at on displays of several shapes: never off the screen, never stretched;
// and the environment its video system starts in.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Window.h"
#include "engine/render/internal/ComposeTable.h"
#include "tests/support/ScopedEnv.h"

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

// While the video system starts, the input method reads an empty compose table; afterwards the
// environment is as it was, so that what the game starts later keeps the player's own table or none.
TEST(WindowTest, TheVideoSystemStartsOnAnEmptyComposeTableAndTheEnvironmentIsLeftAsItWas) {
    const char* variable = Engine::EmptyComposeTable::VARIABLE;
    struct Case {
        const char* name;
        const char* own;     // the player's value, null for none
        const char* during;  // what the variable reads while the table is empty
    };
    const Case cases[] = {
        {"no table of the player's", nullptr, "/dev/null"},
        {"an empty value counts as none", "", "/dev/null"},
        {"the player's own table is kept", "/home/player/.XCompose", "/home/player/.XCompose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::ScopedEnv player(variable, c.own);
        {
            Engine::EmptyComposeTable compose;
            const char* during = std::getenv(variable);
            ASSERT_NE(during, nullptr);
            EXPECT_STREQ(during, c.during);
        }
        const char* after = std::getenv(variable);
        if (c.own) {
            ASSERT_NE(after, nullptr);
            EXPECT_STREQ(after, c.own);
        } else {
            EXPECT_EQ(after, nullptr);
        }
    }
}
