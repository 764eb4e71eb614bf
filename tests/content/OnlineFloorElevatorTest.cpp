// The online floor's elevator counts who stands in its cabin: the next-floor exit goes on only with
// every player's character in there, so a floor whose cabin counted nobody could never be left.
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/MultiplayerPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "game/characters/Traits/ElevatorBehavior.h"
#include "game/core/Registries/ElevatorCharactersRegistry.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;

class OnlineFloorElevatorTest : public Testing::EngineFixture {};

// Searches depth first, testing the root itself before its children, so the first match in child
// order wins when a name occurs twice. Returns null when nothing matches.
GameObject* Find(GameObject& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (Engine::Transform* child : root.transform().children()) {
        if (GameObject* found = Find(child->gameObject(), name)) return found;
    }
    return nullptr;
}

}  // namespace

TEST_F(OnlineFloorElevatorTest, APlayerIsCountedInTheCabinWhileInsideIt) {
    Content::RegisterOnlineFloorTemplates();
    // Created inactive, so the registries and the elevator are both in place under the floor
    // before SetActive(true) starts them together.
    GameObject* floor = GameObject::Create("Floor", nullptr, false);
    Content::AddOnlineFloorRegistries(*floor);
    Engine::Templates::Instantiate(Content::ONLINE_ELEVATOR_TEMPLATE, &floor->transform());
    floor->SetActive(true);
    GameObject* cabin = Find(*floor, "Cabin");
    ASSERT_NE(cabin, nullptr);

    GameObject* player = GameObject::Create("Player");
    player->SetTag("Player");
    player->AddComponent<Engine::BoxCollider>(Vector3{0.5f, 1.3f, 0.5f});
    player->AddComponent<Traits::ElevatorBehavior>();
    // Eight units along -z from the cabin's own position, wherever the template puts it; the first
    // and last cases share this spot.
    const Vector3 away = cabin->transform().position() + Vector3{0, 0, -8};
    struct Case {
        const char* where;
        Vector3 at;
        bool counted;
    };
    const Case cases[] = {
        {"before the car", away, false},
        {"in the cabin", cabin->transform().position() + Vector3{0, 0.7f, 0}, true},
        {"out again", away, false},
    };
    // The cases run in order on one player: "out again" tests leaving only because the case before
    // it put the player inside.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        player->transform().SetPosition(c.at);
        // The registry is read only after these two steps, which is how long a move has to show in
        // the count.
        Step(2);
        EXPECT_EQ(Registries::ElevatorCharactersRegistry::Contains(player), c.counted);
    }
}
