// Pooled sprite effects: the frame sequence, the release time, and several running side by side.
#include <gtest/gtest.h>

#include "engine/core/Templates.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Effects/Effect.h"
#include "game/core/Effects/EffectController.h"
#include "game/core/Effects/EffectsPool.h"
#include "tests/support/EngineFixture.h"

using Engine::GameObject;

namespace {

// The template is registered in code, so the pool and the controller work without a scene. The
// pool holds the template by its name alone, which is why that name has to be registered before an
// effect is raised.
class EffectsTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Templates::Register("EffectSprite", [](GameObject& root) {
            auto* renderer = root.AddComponent<Engine::SpriteRenderer>();
            renderer->SetEnabled(false);
            root.AddComponent<Effects::Effect>()->Renderer = renderer;
        });
        // Stays inactive while the fields are filled, so that the activation at the end finds the
        // template name and the three lists in place.
        GameObject* go = GameObject::Create("Effects", nullptr, false);
        pool = go->AddComponent<Effects::EffectsPool>();
        pool->Template = "EffectSprite";
        controller = go->AddComponent<Effects::EffectController>();
        sheet = Engine::Material::Create("SpriteSheet");
        // The three lists run in parallel: entry i of each belongs to one effect, so Dash gets 7
        // frames, Attack 3 and AltDash 5.
        controller->Effects = {Types::Effect::Dash, Types::Effect::Attack, Types::Effect::AltDash};
        controller->Materials = {sheet, sheet, sheet};
        controller->Frames = {7, 3, 5};
        go->SetActive(true);
    }
    Effects::EffectsPool* pool = nullptr;
    Effects::EffectController* controller = nullptr;
    std::shared_ptr<Engine::Material> sheet;
};

}  // namespace

TEST_F(EffectsTest, FramesStepEveryThreeHundredthsThenTheObjectReturnsToThePool) {
    Core::EventEmitter::EmitEffect(Types::Effect::Dash, {1, 2, 3}, {2, 2});
    ASSERT_EQ(pool->CountAll(), 1);
    auto* effect = Engine::World::Current().FindObjectOfType<Effects::Effect>();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().position(), (Engine::Vector3{1, 2, 3}));
    EXPECT_EQ(effect->transform().localScale(), (Engine::Vector3{2, 2, 0}));
    auto material = effect->Renderer->material();
    EXPECT_NE(material, sheet) << "each effect steps its own copy";
    // Starts with the frame read before the first step, so seven steps give eight values, 0 to 7.
    std::vector<int> frames{material->GetInt("_Frame")};
    for (int i = 0; i < 7; ++i) {
        Step(1, 0.03);
        frames.push_back(material->GetInt("_Frame"));
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Seven steps make 0.21 s: the last number is reached, yet the object is kept for one step
    // more.
    EXPECT_TRUE(effect->gameObject().activeSelf());
    Step(1, 0.03);  // 0.24 s after the start
    EXPECT_FALSE(effect->gameObject().activeSelf());
    EXPECT_EQ(pool->CountInactive(), 1);
}

TEST_F(EffectsTest, ElevenAtOnceMakeElevenObjectsThatAllComeBack) {
    // No step runs between the raises, so no object can come back in time to be used again.
    for (int i = 0; i < 11; ++i) Core::EventEmitter::EmitEffect(Types::Effect::Attack, {}, {1, 1});
    EXPECT_EQ(pool->CountAll(), 11);
    // 0.30 s in all, well past the 0.12 s that three frames and the releasing step take.
    Step(10, 0.03);
    EXPECT_EQ(pool->CountInactive(), 11);
    Core::EventEmitter::EmitEffect(Types::Effect::AltDash, {}, {1, 1});
    EXPECT_EQ(pool->CountAll(), 11) << "a kept object is reused";
}
