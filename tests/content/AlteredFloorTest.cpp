// The altered characters on a started floor of the real game, headless and with a fixed seed, hunting
// the floor's own character: the templates the floor places; one of them unable to see the character
// from 3 m once the lights are turned off at the floor's switch, then seeing, chasing and biting it
// with the lights back; a respawn bought on the death screen that its killer honours for 3 s; and a
// flier that cannot take full hearts in the time of one bite's pause.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <set>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/templates/FloorObjects.h"
#include "content/templates/altered/Altereds.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/AlteredTraits/AttackBehavior.h"
#include "game/characters/AlteredTraits/FlyBehavior.h"
#include "game/characters/AlteredTraits/NameBehavior.h"
#include "game/characters/AlteredTraits/RazzyHideBehavior.h"
#include "game/characters/AlteredTraits/SearchBehavior.h"
#include "game/core/Attributes/AlteredsStats.h"
#include "game/core/Registries/AlteredRegistry.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/world/Interactable/Switch.h"
#include "game/world/Level/LevelController.h"
#include "tests/content/FloorPoints.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/GameHarness.h"

using Core::EventEmitter;
using Engine::GameObject;
using Engine::Vector3;
using Types::State;

namespace {

class AlteredFloorTest : public Testing::GameHarness {
public:
    void SetUp() override {
        GameHarness::SetUp();
        ::setenv("HALVANE_SEED", "7", 1);
        Engine::Random::ReloadEnvironmentSeed();
    }
    void TearDown() override {
        Engine::Trace::SetOutput(nullptr);
        ::unsetenv("HALVANE_SEED");
        Engine::Random::ReloadEnvironmentSeed();
        GameHarness::TearDown();
    }

    // Boots into a ride and runs until its floor stands with the run's character on it.
    // `exp`: the profile's battle-pass experience as the floor is filled (from 100, level 2, it has the
    // light switch).
    void StartFloor(int exp = 0) {
        Boot(Content::FLOOR_SCENE);
        Game().SetExp(exp);
        ASSERT_TRUE(FramesUntil([] {
            return State() == State::Play && FloorStands() && Registries::AlteredRegistry::HasElements() &&
                   Registries::ControlledCharacterRegistry::First();
        }));
        character = Registries::ControlledCharacterRegistry::First();
        trace.clear();
        Engine::Trace::SetOutput([this](std::string_view line) { trace.emplace_back(line); });
        Engine::Trace::Enable("world");
    }

    // The first placed altered character with open floor `distance` ahead of it at eye height; every
    // other one is switched off, so that only this one hunts.
    GameObject* OneWithRoomAhead(float distance) {
        GameObject* chosen = nullptr;
        const auto altereds = Registries::AlteredRegistry::Current()->MainList;  // a copy: off, they leave it
        for (const auto& ref : altereds) {
            GameObject* altered = ref.Get();
            if (!altered) continue;
            Engine::RaycastHit hit;
            const Vector3 eye = altered->transform().position() + Vector3(0, 1, 0);
            if (!chosen && !Engine::Physics::Raycast(eye, altered->transform().forward(), distance + 0.5f,
                                                     AlteredTraits::SearchBehavior::SIGHT_MASK, hit)) {
                chosen = altered;
            } else {
                altered->SetActive(false);
            }
        }
        return chosen;
    }

    // Puts the character `distance` ahead of `altered`, as if it had walked there.
    void PutAhead(const GameObject* altered, float distance) {
        character->transform().SetPosition(altered->transform().position() + altered->transform().forward() * distance);
        Engine::Physics::SyncTransforms();
    }

    size_t Count(std::string_view event) const {
        size_t n = 0;
        for (const std::string& line : trace)
            n += line.find("\"event\":\"" + std::string(event) + "\"") != std::string::npos;
        return n;
    }
    std::vector<std::string> Lines(std::string_view event) const {
        std::vector<std::string> lines;
        for (const std::string& line : trace) {
            if (line.find("\"event\":\"" + std::string(event) + "\"") != std::string::npos) lines.push_back(line);
        }
        return lines;
    }
    // Runs frames until the character is bitten, at most `limit`; how many it took, or -1.
    static int FramesUntilBitten(Testing::BusRecorder& bus, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (!bus.Entries().empty()) return i;
            Frames();
        }
        return bus.Entries().empty() ? -1 : limit;
    }

    GameObject* character = nullptr;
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

// Hidden, Razzy passes for one of the floor's item boxes: the same crate, marks and glow, the same size,
// and nothing of his own (eyes, teeth) showing.
TEST_F(AlteredFloorTest, RazzysDisguiseIsTheFloorsItemBoxAsItStands) {
    StartFloor();
    GameObject* razzy = Engine::Templates::Instantiate(Content::AlteredTemplate(Types::AlteredName::Razzy));
    GameObject* box = Engine::Templates::Instantiate(Content::ITEM_BOX_TEMPLATE);
    ASSERT_TRUE(razzy && box);
    const GameObject* disguise = razzy->GetComponent<AlteredTraits::RazzyHideBehavior>()->HiddenForm.Get();
    ASSERT_NE(disguise, nullptr);
    // What a box shows on the floor: every renderer but its burst, which is off until it is opened.
    auto shown = [](const GameObject& root, bool includeInactive) {
        std::vector<std::pair<const Engine::Mesh*, std::vector<std::shared_ptr<Engine::Material>>>> parts;
        for (Engine::MeshRenderer* renderer : root.GetComponentsInChildren<Engine::MeshRenderer>(includeInactive)) {
            const auto* filter = renderer->GetComponent<Engine::MeshFilter>();
            parts.emplace_back(filter ? filter->sharedMesh().get() : nullptr, renderer->sharedMaterials());
        }
        return parts;
    };
    const auto boxParts = shown(*box, false);
    ASSERT_FALSE(boxParts.empty());
    EXPECT_EQ(shown(*disguise, true), boxParts) << "the disguise draws exactly what a box draws";
    Engine::Destroy(razzy);
    Engine::Destroy(box);
}

TEST_F(AlteredFloorTest, InTheDarkOfTheSwitchItMissesTheCharacterAtThreeMetresAndInTheLightItChasesAndBites) {
    StartFloor(100);
    ASSERT_NE(character, nullptr);
    GameObject* altered = OneWithRoomAhead(3.0f);
    ASSERT_NE(altered, nullptr) << "no altered character with open floor ahead";
    auto* search = altered->GetComponent<AlteredTraits::SearchBehavior>();

    // The character walks up to the floor's switch and presses Interact.
    auto* lightSwitch = Engine::World::Current().FindObjectOfType<Interactable::Switch>();
    ASSERT_NE(lightSwitch, nullptr);
    character->transform().SetPosition(Testing::FrontOf(lightSwitch->gameObject(), 0.35f));
    Engine::Physics::SyncTransforms();
    Frames(5);
    ASSERT_TRUE(Tap("Interact")) << "the switch is in reach";
    Frames(2);
    ASSERT_FALSE(Game().IsLightOn) << "the switch turned the lights off";

    // Kept 3 m ahead of it in the dark: looked for, never seen.
    const std::string seen = std::to_string(character->GetInstanceID()) + ": true";
    Testing::BusRecorder eyes(EventEmitter::OnEyesUpdate);
    Testing::BusRecorder bus(EventEmitter::OnAttack);
    for (int i = 0; i < 120; ++i) {
        PutAhead(altered, 3.0f);
        Frames();
    }
    int looks = 0, sightings = 0;
    for (const auto& entry : eyes.Entries()) {
        if (entry.args[0] != std::to_string(altered->GetInstanceID())) continue;
        ++looks;
        sightings += entry.args[1].find(seen) != std::string::npos;
    }
    EXPECT_GT(looks, 1);
    EXPECT_EQ(sightings, 0) << "unseen from 3 m in the dark";
    EXPECT_FALSE(search->SeePlayer);
    EXPECT_TRUE(bus.Entries().empty());

    // The darkness runs out; standing 2 m ahead, the character is seen, chased and bitten.
    ASSERT_TRUE(FramesUntil(
        [&] {
            PutAhead(altered, 3.0f);
            return Game().IsLightOn;
        },
        60 * 16))
        << "the lights come back";
    const int hearts = Game().Hearts;
    PutAhead(altered, 2.0f);
    ASSERT_GE(FramesUntilBitten(bus, 600), 0) << "never bitten";
    EXPECT_EQ(bus.Entries()[0].args[0], std::to_string(altered->GetInstanceID()));
    EXPECT_EQ(bus.Entries()[0].args[1], std::to_string(character->GetInstanceID()));
    EXPECT_LT(Game().Hearts, hearts) << "the hearts fell";
    EXPECT_GT(Count("altered_sight"), 0u);
    EXPECT_GT(Count("altered_chase"), 0u);
    EXPECT_GT(Count("altered_attack"), 0u);
}

// Killed where it stands beside its hunter, the character is respawned for coins on the death screen:
// for 3 s nothing bites it, though it stays in reach, and the hunter's pause starts over from the
// respawn, so that its next bite comes once the grace is over.
TEST_F(AlteredFloorTest, ARespawnBoughtBesideTheKillerIsNotBittenForThreeSecondsThenTheHuntGoesOn) {
    StartFloor();
    ASSERT_NE(character, nullptr);
    GameObject* altered = OneWithRoomAhead(1.5f);
    ASSERT_NE(altered, nullptr);
    ASSERT_FALSE(altered->GetComponent<AlteredTraits::FlyBehavior>()) << "a biter, not a flier, on this seed";
    Game().SetSpSessionsCount(2);  // a later run: the respawn costs coins
    Game().SetCoins(5);
    Game().Hearts = 1;
    Testing::BusRecorder bus(EventEmitter::OnAttack);
    PutAhead(altered, 0.8f);
    ASSERT_GE(FramesUntilBitten(bus, 300), 0) << "never bitten";
    ASSERT_TRUE(FramesUntil([] { return State() == State::Death && ShownName() == "Death"; }, 120));
    EXPECT_FALSE(character->activeSelf());
    Frames(30);  // the player reads the screen

    bus.Clear();
    trace.clear();
    const int coins = Game().Coins();
    ASSERT_TRUE(Tap("Respawn"));
    ASSERT_EQ(State(), State::Play);
    EXPECT_TRUE(character->activeSelf());
    EXPECT_EQ(Game().Coins(), coins - Game().CurrentRespawnPrice);
    EXPECT_GT(Game().Hearts, 0);
    const std::vector<std::string> grace = Lines("respawn_grace");
    ASSERT_EQ(grace.size(), 1u) << "one line for the one hunter left on";
    EXPECT_NE(grace[0].find("\"event\":\"respawn_grace\",\"altered\":" + std::to_string(altered->GetInstanceID()) +
                            ",\"name\":\"" + altered->name() + "\",\"seconds\":3,\"restarted\":true}"),
              std::string::npos)
        << grace[0];

    // It stays where it came back, in reach of its killer.
    const int bitten = FramesUntilBitten(bus, 300);
    EXPECT_GE(bitten * FRAME, 2.95) << "bitten within the grace";
    EXPECT_LE(bitten * FRAME, 3.6) << "the hunter's pause ran from the respawn";
}

// A flier swoops and bites by turns; its swoops must not come faster than the bite's pause, or a
// character standing beside one would lose full hearts within that pause.
TEST_F(AlteredFloorTest, AFlierBesideTheCharacterDoesNotTakeFullHeartsWithinTheBitesPause) {
    StartFloor();
    ASSERT_NE(character, nullptr);
    GameObject* placed = OneWithRoomAhead(2.0f);
    ASSERT_NE(placed, nullptr);
    for (Types::AlteredName kind : Content::AlteredKinds()) {
        GameObject* flier = Engine::Templates::Instantiate(
            Content::AlteredTemplate(kind), placed->transform().position(), placed->transform().rotation());
        auto* fly = flier->GetComponent<AlteredTraits::FlyBehavior>();
        if (!fly) {
            flier->SetActive(false);  // off at once: destruction waits for the end of the frame
            Engine::Destroy(flier);
            continue;
        }
        EXPECT_GE(fly->FullFlyDelay, Attributes::AlteredsStats::ATTACK_DELAY) << Engine::ToString(kind);
        placed->SetActive(false);
        Game().Hearts = 3;
        Testing::BusRecorder bus(EventEmitter::OnAttack);
        PutAhead(flier, 1.5f);
        Frames(static_cast<int>(2.9 / FRAME));
        EXPECT_GT(Count("altered_flight"), 0u) << Engine::ToString(kind) << " swooped";
        EXPECT_FALSE(bus.Entries().empty()) << Engine::ToString(kind) << " hit";
        EXPECT_GT(Game().Hearts, 0) << Engine::ToString(kind) << " took " << bus.Entries().size() << " hearts";
        EXPECT_EQ(State(), State::Play);
        return;
    }
    FAIL() << "no template flies";
}

}  // namespace
