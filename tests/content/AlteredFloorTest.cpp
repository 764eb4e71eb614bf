// The altered characters on a started floor of the real game, headless and with a fixed seed: the
// templates the floor places, and one of them seeing a player that stands in its path, chasing and
// biting it so that the hearts fall; with the lights off it no longer sees the player from 3 m.
// The player is a stand-in (a capsule with the character's state access, registration and attacked
// trait) until the player characters' templates are on the floor.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <set>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/templates/altered/Altereds.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Trace.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "game/characters/AlteredTraits/NameBehavior.h"
#include "game/characters/AlteredTraits/SearchBehavior.h"
#include "game/characters/Traits/AttackedBehavior.h"
#include "game/characters/Traits/RegisterBehavior.h"
#include "game/characters/Traits/SpStateBehavior.h"
#include "game/core/Registries/AlteredRegistry.h"
#include "game/world/Level/LevelController.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/GameHarness.h"

using Core::EventEmitter;
using Engine::GameObject;
using Engine::Vector3;

namespace {

class AlteredFloorTest : public Testing::GameHarness {
public:
    void SetUp() override {
        GameHarness::SetUp();
        ::setenv("HALVANE_SEED", "7", 1);
        Engine::Random::ReloadEnvironmentSeed();
    }
    void TearDown() override {
        ::unsetenv("HALVANE_SEED");
        Engine::Random::ReloadEnvironmentSeed();
        GameHarness::TearDown();
    }

    // Boots into a ride and runs until its floor stands.
    void StartFloor() {
        Boot(Content::FLOOR_SCENE);
        ASSERT_TRUE(FramesUntil([] {
            Level::LevelController* level = Level::LevelController::Current();
            return level && level->IsInit() && Registries::AlteredRegistry::HasElements();
        }));
    }

    static GameObject* StandIn(Vector3 at) {
        GameObject* player = GameObject::Create("StandIn", nullptr, false);
        player->SetTag("Player");
        player->transform().SetPosition(at);
        player->AddComponent<Engine::CapsuleCollider>(0.3f, 1.3f, Engine::CapsuleCollider::Axis::Y,
                                                      Vector3(0, 0.65f, 0));
        auto* state = player->AddComponent<Traits::SpStateBehavior>();
        player->AddComponent<Traits::RegisterBehavior>();
        player->AddComponent<Traits::AttackedBehavior>()->StateBehavior = state;
        player->SetActive(true);
        Engine::Physics::SyncTransforms();
        return player;
    }

    // The first placed altered character with open floor `distance` ahead of it at eye height.
    static GameObject* OneWithRoomAhead(float distance) {
        for (const auto& ref : Registries::AlteredRegistry::Current()->MainList) {
            GameObject* altered = ref.Get();
            if (!altered) continue;
            Engine::RaycastHit hit;
            const Vector3 eye = altered->transform().position() + Vector3(0, 1, 0);
            if (!Engine::Physics::Raycast(eye, altered->transform().forward(), distance + 0.5f,
                                          AlteredTraits::SearchBehavior::SIGHT_MASK, hit)) {
                return altered;
            }
        }
        return nullptr;
    }

    size_t Count(std::string_view event) const {
        size_t n = 0;
        for (const std::string& line : trace) n += line.find("\"event\":\"" + std::string(event) + "\"") != std::string::npos;
        return n;
    }

    std::vector<std::string> trace;
};

TEST_F(AlteredFloorTest, AFloorPlacesAlteredCharactersOfTheListedKindsFromTheirTemplates) {
    StartFloor();
    std::set<Types::AlteredName> kinds;
    for (const auto& ref : Registries::AlteredRegistry::Current()->MainList) {
        ASSERT_TRUE(ref.IsAlive());
        kinds.insert(ref->GetComponent<AlteredTraits::NameBehavior>()->SelfName);
        EXPECT_EQ(ref->name(), Content::AlteredTemplate(ref->GetComponent<AlteredTraits::NameBehavior>()->SelfName));
    }
    EXPECT_FALSE(kinds.empty());
    for (Types::AlteredName kind : Content::AlteredKinds()) {
        GameObject* built = Engine::Templates::Instantiate(Content::AlteredTemplate(kind));
        ASSERT_NE(built, nullptr) << Engine::ToString(kind);
        EXPECT_EQ(built->GetComponent<AlteredTraits::NameBehavior>()->SelfName, kind);
        EXPECT_EQ(built->layer(), Content::ALTERED_LAYER) << "sight rays pass through altered characters";
        Engine::Destroy(built);
    }
}

TEST_F(AlteredFloorTest, ItSeesThePlayerInItsPathChasesBitesAndTheHeartsFallButNotInTheDarkFromThreeMetres) {
    StartFloor();
    trace.clear();
    Engine::Trace::SetOutput([this](std::string_view line) { trace.emplace_back(line); });
    Engine::Trace::Enable("world");
    ASSERT_EQ(Game().state, Types::State::Play);
    GameObject* altered = OneWithRoomAhead(2.0f);
    ASSERT_NE(altered, nullptr) << "no altered character with open floor ahead";
    const int hearts = Game().Hearts;
    GameObject* player = StandIn(altered->transform().position() + altered->transform().forward() * 2.0f);
    Testing::BusRecorder bus(EventEmitter::OnAttack);
    ASSERT_TRUE(FramesUntil([&] { return !bus.Entries().empty(); }, 600)) << "never bitten";
    EXPECT_EQ(bus.Entries()[0].args[1], std::to_string(player->GetInstanceID()));
    EXPECT_LT(Game().Hearts, hearts) << "the hearts fell";
    EXPECT_GT(Count("altered_sight"), 0u);
    EXPECT_GT(Count("altered_chase"), 0u);
    EXPECT_GT(Count("altered_attack"), 0u);

    // A player kept 3 m ahead of it: unseen in the dark, seen once the lights are back.
    player->SetActive(false);
    Engine::Destroy(player);
    Frames(240);  // the bite's pause is over
    GameObject* far = StandIn(altered->transform().position() + Vector3(0, 0, 30));
    auto* search = altered->GetComponent<AlteredTraits::SearchBehavior>();
    const std::string seen = std::to_string(far->GetInstanceID()) + ": true";
    auto sightingsOver = [&](int frames) {
        Testing::BusRecorder eyes(EventEmitter::OnEyesUpdate);
        int looks = 0, sightings = 0;
        for (int i = 0; i < frames; ++i) {
            far->transform().SetPosition(altered->transform().position() + altered->transform().forward() * 3.0f);
            Engine::Physics::SyncTransforms();
            Frames();
        }
        for (const auto& entry : eyes.Entries()) {
            if (entry.args[0] != std::to_string(altered->GetInstanceID())) continue;
            ++looks;
            sightings += entry.args[1].find(seen) != std::string::npos;
        }
        EXPECT_GT(looks, 1);
        return sightings;
    };
    Game().IsLightOn = false;
    EventEmitter::EmitLightToggle();
    EXPECT_EQ(sightingsOver(120), 0) << "unseen from 3 m in the dark";
    EXPECT_FALSE(search->SeePlayer);
    Game().IsLightOn = true;
    EventEmitter::EmitLightToggle();
    EXPECT_GT(sightingsOver(60), 0) << "the same place is in sight with the lights on";
}

}  // namespace
