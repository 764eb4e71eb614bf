// The tournament screen on the scene's own copy: each button hands its authored address to the
// browser layer (headless here: logged, not opened) and keeps the screen up; Ok goes back to the
// lobby, set up again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "game/screens/UIComponents/VevezCupComponent.h"
#include "tests/game/screens/RunScreenSupport.h"

namespace {

class VevezCupTest : public Testing::RunScreenFixture<UIComponents::VevezCupComponent> {};

}  // namespace

TEST_F(VevezCupTest, TheLinksGoToTheBrowserAndOkGoesBackToTheLobby) {
    Build();
    ASSERT_TRUE(Engine::Browser::headless());
    screen->TableLink = "https://cup.example/table";
    screen->VideoLinks = {"https://cup.example/v1", "https://cup.example/v2", "https://cup.example/v3",
                          "https://cup.example/v4"};
    Show();
    for (const char* button : {"Table", "Link1", "Link2", "Link3", "Link4"}) Tap(button);
    std::vector<std::string> opened;
    for (const std::string& line : Logged().Lines(Engine::LogLevel::Info)) {
        if (line.find("https://cup.example/") != std::string::npos) opened.push_back(line);
    }
    ASSERT_EQ(opened.size(), 5u);
    const char* expected[] = {"table", "v1", "v2", "v3", "v4"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NE(opened[i].find(std::string("https://cup.example/") + expected[i]), std::string::npos) << opened[i];
    }
    EXPECT_TRUE(Requests().empty()) << "the screen stays up";
    EXPECT_EQ(UI::UIController::Current()->Shown(), screen);
    Tap("Ok");
    EXPECT_EQ(Requests(), std::vector<std::string>{"LobbyInit"});
}

TEST_F(VevezCupTest, AnAddressTheBrowserLayerRefusesIsLoggedAndOpensNothing) {
    Build();
    screen->TableLink = "file:///etc/passwd";
    Show();
    Tap("Table");
    bool warned = false;
    for (const std::string& line : Logged().Lines()) warned |= line.find("browser: not opened") != std::string::npos;
    EXPECT_TRUE(warned);
    EXPECT_TRUE(Requests().empty());
}
