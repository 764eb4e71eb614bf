// The main menu's Play takes the player to the lobby.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/UIComponents/MenuComponent.h"
#include "tests/game/screens/RunScreenSupport.h"

namespace {

class MenuComponentTest : public Testing::RunScreenFixture<UIComponents::MenuComponent> {};

TEST_F(MenuComponentTest, PlayAsksForTheLobbyOncePerTap) {
    Show();
    Tap("Play");
    EXPECT_EQ(Requests(), std::vector<std::string>{"LobbyInit"});
    Tap("Play");
    EXPECT_EQ(Requests(), (std::vector<std::string>{"LobbyInit", "LobbyInit"}));
}

}  // namespace
