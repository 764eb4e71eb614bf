// A small floor for the altered characters' tests: the registries they read, a flat walkable square
// round the origin, a game in Play, altered characters assembled trait by trait as a template wires
// them, and stand-in players (a capsule tagged "Player" with the character's state access).
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "game/characters/AlteredTraits/AnimateHumanoidBehavior.h"
#include "game/characters/AlteredTraits/AttackBehavior.h"
#include "game/characters/AlteredTraits/DashBehavior.h"
#include "game/characters/AlteredTraits/FallBehavior.h"
#include "game/characters/AlteredTraits/MoveBehavior.h"
#include "game/characters/AlteredTraits/NameBehavior.h"
#include "game/characters/AlteredTraits/RegisterBehavior.h"
#include "game/characters/AlteredTraits/SearchBehavior.h"
#include "game/characters/AlteredTraits/SpAlteredState.h"
#include "game/characters/AlteredTraits/SpeedBehavior.h"
#include "game/characters/AlteredTraits/WarningBehavior.h"
#include "game/characters/Traits/RegisterBehavior.h"
#include "game/characters/Traits/SpStateBehavior.h"
#include "game/core/Common/SpRunner.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/AlteredRegistry.h"
#include "game/core/Registries/CharactersRegistry.h"
#include "game/core/Registries/ItemBoxPointRegistry.h"
#include "game/core/Registries/LiveCharactersRegistry.h"
#include "game/core/Registries/SpawnPointsRegistry.h"
#include "game/core/Registries/WalkPointRegistry.h"
#include "tests/game/core/ProfileTestSupport.h"

namespace Testing {

// The traits of one assembled altered character.
struct Altered {
    // These pointers refer to one object and its components, so copies of the struct mean the same
    // character, and none of them may be used once the object is destroyed.
    Engine::GameObject* object = nullptr;
    AlteredTraits::SpAlteredState* state = nullptr;
    // Stays null when the character is made without an agent.
    Engine::NavMeshAgent* agent = nullptr;
    AlteredTraits::FallBehavior* fall = nullptr;
    AlteredTraits::DashBehavior* dash = nullptr;
    AlteredTraits::SpeedBehavior* speed = nullptr;
    AlteredTraits::SearchBehavior* search = nullptr;
    AlteredTraits::MoveBehavior* move = nullptr;
    AlteredTraits::AttackBehavior* attack = nullptr;
    AlteredTraits::WarningBehavior* warning = nullptr;
    AlteredTraits::AnimateHumanoidBehavior* animate = nullptr;
    Common::SpRunner* runner = nullptr;
    // Reads through `object`, so it works only on a struct filled by MakeAltered. This is the id
    // the search report carries as its first argument.
    int id() const { return object->GetInstanceID(); }
};

class AlteredFixture : public ProfileFixture {
public:
    static constexpr double STEP = 0.02;  // one fixed step a frame
    static constexpr float HALF = 15;     // the walkable square reaches this far from the origin

    void SetUp() override {
        ProfileFixture::SetUp();
        // Must equal the frame time that Frames passes on; otherwise a frame could hold no fixed
        // step or several, and tests that count frames would drift.
        Engine::Time::SetFixedDeltaTime(static_cast<float>(STEP));
        game = MakeGameState();
        game->Reset();
        // Set after Reset, so that Reset cannot put another state in its place.
        game->state = Types::State::Play;
        // Made before the test body runs, so characters and walk points created there find the
        // registries already in place.
        registries = Engine::GameObject::Create("Registries");
        registries->AddComponent<Registries::AlteredRegistry>();
        registries->AddComponent<Registries::CharactersRegistry>();
        registries->AddComponent<Registries::LiveCharactersRegistry>();
        registries->AddComponent<Registries::WalkPointRegistry>();
        registries->AddComponent<Registries::ItemBoxPointRegistry>();
        registries->AddComponent<Registries::SpawnPointsRegistry>();
    }

    // The flat square the agents walk on; built on demand, as sight tests need no mesh.
    void BuildGround() {
        Engine::GameObject* ground = Engine::GameObject::Create("Ground");
        auto* geometry = ground->AddComponent<Engine::NavMeshGeometry>();
        geometry->vertices = {{-HALF, 0, -HALF}, {-HALF, 0, HALF}, {HALF, 0, HALF}, {HALF, 0, -HALF}};
        // Two triangles that share the diagonal from corner 0 to corner 2. Both have the same
        // winding, with (v1 - v0) x (v2 - v0) pointing to +y; keep that when changing the corners.
        geometry->indices = {0, 1, 2, 0, 2, 3};
        auto* surface = ground->AddComponent<Engine::NavMeshSurface>();
        // A failed build ends only this function; the test that called it goes on, marked as
        // failed.
        ASSERT_TRUE(surface->BuildNavMesh().IsOk());
    }

    // An altered character at `position` facing +z, with the traits every template gives; `configure`
    // runs before it wakes. The runner ticks them in the templates' order.
    Altered MakeAltered(Engine::Vector3 position, const std::function<void(Altered&)>& configure = {},
                        bool withAgent = true) {
        Altered a;
        // Created inactive and switched on at the very end, so no trait wakes while its links to
        // the others are still missing.
        a.object = Engine::GameObject::Create("Altered", nullptr, false);
        a.object->transform().SetPosition(position);
        a.object->SetLayer(6);
        a.runner = a.object->AddComponent<Common::SpRunner>();
        a.state = a.object->AddComponent<AlteredTraits::SpAlteredState>();
        a.object->AddComponent<AlteredTraits::RegisterBehavior>();
        // Not among the returned pointers; a test reaches it through the NameBehavior link of the
        // search.
        auto* name = a.object->AddComponent<AlteredTraits::NameBehavior>();
        name->SelfName = Types::AlteredName::Vexlo;
        // Without an agent `a.agent` stays null and the move trait is given that null. Tests of
        // sight alone use this and can leave BuildGround out.
        if (withAgent) a.agent = a.object->AddComponent<Engine::NavMeshAgent>();
        // The capsule is 1.5 high with its middle at 0.75, so it reaches from 0 to 1.5 and the
        // object's position is at its feet.
        auto* trigger = a.object->AddComponent<Engine::CapsuleCollider>(0.4f, 1.5f, Engine::CapsuleCollider::Axis::Y,
                                                                        Engine::Vector3(0, 0.75f, 0));
        trigger->SetIsTrigger(true);
        a.fall = a.object->AddComponent<AlteredTraits::FallBehavior>();
        a.dash = a.object->AddComponent<AlteredTraits::DashBehavior>();
        a.speed = a.object->AddComponent<AlteredTraits::SpeedBehavior>();
        a.speed->DashBehavior = a.dash;
        a.search = a.object->AddComponent<AlteredTraits::SearchBehavior>();
        a.search->NameBehavior = name;
        // The traits refer to each other in a chain: speed to dash, dash to search, search to
        // move, move to speed. A link can be set only once its target exists, so this one waits
        // for the search and the search waits for the move below.
        a.dash->SearchBehavior = a.search;
        a.move = a.object->AddComponent<AlteredTraits::MoveBehavior>();
        a.move->Agent = a.agent;
        a.move->SpeedBehavior = a.speed;
        a.move->FallBehavior = a.fall;
        // A fixed seed makes the random choices of the move trait the same in each run.
        a.move->SeedRandom(7);
        a.search->MoveBehavior = a.move;
        a.attack = a.object->AddComponent<AlteredTraits::AttackBehavior>();
        a.attack->MoveBehavior = a.move;
        a.attack->SearchBehavior = a.search;
        a.attack->FallBehavior = a.fall;
        a.warning = a.object->AddComponent<AlteredTraits::WarningBehavior>();
        a.warning->AlteredState = a.state;
        a.warning->MoveBehavior = a.move;
        a.animate = a.object->AddComponent<AlteredTraits::AnimateHumanoidBehavior>();
        a.animate->AlteredState = a.state;
        a.animate->FallBehavior = a.fall;
        a.animate->AttackBehavior = a.attack;
        a.animate->SpeedBehavior = a.speed;
        // The search comes before the move, so a destination it sets is there when the move ticks
        // in the same frame. The speed trait is not in the list; move and animate reach it through
        // their links.
        a.runner->Behaviors = {a.search, a.move, a.attack, a.dash, a.fall, a.warning, a.animate};
        // Runs with all links set and the object still inactive, so a test can swap a link, change
        // a value or turn the character before anything wakes. The coordination test turns one by
        // 180 degrees here.
        if (configure) configure(a);
        a.object->SetActive(true);
        return a;
    }

    // A stand-in player: a capsule tagged "Player" with the single-player state access, listed among
    // the living characters.
    static Engine::GameObject* MakePlayer(Engine::Vector3 position, const char* name = "Player") {
        // Inactive until the tag, the place, the capsule and the state access are set, so the
        // register trait wakes on a finished player.
        Engine::GameObject* player = Engine::GameObject::Create(name, nullptr, false);
        player->SetTag("Player");
        player->transform().SetPosition(position);
        // Reaches from 0 to 1.3 above the position, 0.3 to each side. Sight tests rely on that
        // radius: a player at a distance of 1 has its near side at 0.7.
        player->AddComponent<Engine::CapsuleCollider>(0.3f, 1.3f, Engine::CapsuleCollider::Axis::Y,
                                                      Engine::Vector3(0, 0.65f, 0));
        player->AddComponent<Traits::SpStateBehavior>();
        player->AddComponent<Traits::RegisterBehavior>();
        player->SetActive(true);
        return player;
    }

    // A solid block (a wall, a prop) between `from` and `to` on the ground.
    static Engine::GameObject* Wall(Engine::Vector3 center, Engine::Vector3 size) {
        // `center` is the middle of the block and `size` its full extent: a center y of 1 with a
        // height of 2 stands on the ground and ends at 2, and a depth of 1 around z = 7 puts the
        // front face at 6.5.
        Engine::GameObject* wall = Engine::GameObject::Create("Wall");
        wall->transform().SetPosition(center);
        wall->AddComponent<Engine::BoxCollider>(size);
        return wall;
    }

    static Engine::GameObject* WalkPoint(Engine::Vector3 position) {
        Engine::GameObject* point = Engine::GameObject::Create("WalkPoint");
        point->transform().SetPosition(position);
        // Listed by hand, because the point has no component that would do it.
        Registries::WalkPointRegistry::Add(point);
        return point;
    }

    static void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // Tests move and create objects between frames. This hands the new places to physics
            // before the frame runs, so rays meet the colliders where they now stand.
            Engine::Physics::SyncTransforms();
            Engine::World::Current().RunFrame(STEP);
        }
    }
    // The 0.5 rounds to the nearest frame; the cast alone would cut off a quotient that came out
    // just under a whole number. One second gives 50.5 and so 50 frames.
    static void Seconds(double seconds) { Frames(static_cast<int>(seconds / STEP + 0.5)); }

    // Filled by SetUp for each test. Tests switch the lights and hand out cards through it.
    Core::GameState* game = nullptr;
    Engine::GameObject* registries = nullptr;
};

}  // namespace Testing
