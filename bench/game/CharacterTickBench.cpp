// One simulation step of 3 player characters walking on a floor, each made from its real template
// (traits, animation driver and look, camera rig): their runners (movement, speed, stamina, turning),
// the fixed-step traits (falls, footsteps, camera occlusion, trace check), the physics step that moves
// their controllers, the drivers posing their looks and the rigs following in the late frame. The
// characters walk back and forth so that they stay on the floor. Aim: under 60 µs.
#include <benchmark/benchmark.h>

#include "../support/ToAndFro.h"

#include <cmath>
#include <string>

#include "content/templates/characters/Characters.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace {

using Engine::GameObject;

// Ticks between turns of the stick: a little under two metres of walking each way.
constexpr int TURN_TICKS = 60;

void BM_ThreeCharactersWalkingOnAFloor(benchmark::State& state) {
    Engine::World& world = Engine::World::Current();
    world.Reset();
    Engine::Audio::SetHeadless(true);
    Content::RegisterCharacterTemplates();
    auto* game = GameObject::Create("GameState")->AddComponent<Core::GameState>();
    game->Reset();
    game->state = Types::State::Play;

    GameObject* floor = GameObject::Create("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<Engine::BoxCollider>(Engine::Vector3{40, 1, 40});
    const Types::CharacterName names[] = {Types::CharacterName::Rollie, Types::CharacterName::Suk,
                                          Types::CharacterName::Eg};
    GameObject* first = nullptr;
    for (int i = 0; i < 3; ++i) {
        GameObject* character =
            Engine::Templates::Instantiate(Content::CharacterTemplateName(names[i]),
                                           {static_cast<float>(i) * 3 - 3, 1.1f, 0}, Engine::Quaternion::Identity());
        if (!character) return state.SkipWithError("no character template");
        if (!first) first = character;
    }
    const double step = Engine::Time::fixedDeltaTime();
    for (int i = 0; i < 5; ++i) world.RunFrame(step);  // started and standing

    Bench::ToAndFro stick(TURN_TICKS);
    const Engine::Vector3 start = first->transform().position();
    for (auto _ : state) stick.Frame(step);
    const Engine::Vector3 end = first->transform().position();
    if (std::fabs(end.y - start.y) > 0.05f) state.SkipWithError("a character left the floor");
    if (state.iterations() > TURN_TICKS && Engine::Vector3::Distance(start, end) < 1e-3f) {
        state.SkipWithError("the characters did not walk");
    }
    world.Reset();
}
BENCHMARK(BM_ThreeCharactersWalkingOnAFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
