// The battle-pass scene's presenter with stand-in models: the focused row's model on the spawn point
// and replaced on each focus change, the rise and double turn of a reward just reached with the
// flute and its effects at the end, the podium at rest for any other, and a row without a model.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Battlepass/BattlepassRenderer.h"
#include "tests/game/core/ProfileTestSupport.h"
#include "tests/support/BusRecorder.h"

using Battlepass::BattlepassRenderer;
using Engine::GameObject;
using Engine::Vector3;

namespace {

constexpr int SUK = 1, VENDING = 2, EG = 4, CUSTOM_ROLLIE = 5, TONY_CAT = 8;

class BattlepassRendererTest : public Testing::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        game = MakeGameState();
        for (const char* name : {"Suk", "Eg", "Vending", "TonyCat", "RollieCustom"}) {
            Engine::Templates::Register(std::string("Model.") + name, [](GameObject&) {});
        }
        scene = GameObject::Create("BattlepassScene", nullptr, false);
        renderer = scene->AddComponent<BattlepassRenderer>();
        renderer->CharactersNames = {Types::CharacterName::Suk, Types::CharacterName::Eg};
        renderer->CharactersTemplates = {"Model.Suk", "Model.Eg"};
        renderer->SkinsNames = {Types::Skin::TonyCat};
        renderer->SkinsTemplates = {"Model.TonyCat"};
        renderer->MechanicsNames = {Types::BpMechanic::Vending};
        renderer->MechanicsTemplates = {"Model.Vending"};
        renderer->CustomSkinCharacters = {Types::CharacterName::Rollie};
        renderer->CustomSkinTemplates = {"Model.RollieCustom"};
        podium = GameObject::Create("Podium", &scene->transform());
        renderer->Podium = podium;
        renderer->SpawnPoint = GameObject::Create("SpawnPoint", &podium->transform());
        renderer->PodiumFrom = GameObject::Create("PodiumFrom", &scene->transform());
        renderer->PodiumFrom->transform().SetPosition({0, -1, 0});
        renderer->PodiumTo = GameObject::Create("PodiumTo", &scene->transform());
        renderer->PodiumTo->transform().SetPosition({0, 0.5f, 0});
        renderer->Effects = GameObject::Create("Effects", &scene->transform());
    }
    void Level(int exp, int prevExp) {
        game->SetExp(exp);
        game->PrevExp = prevExp;
    }
    std::string ShownName() const { return renderer->Shown() ? renderer->Shown()->name() : "none"; }

    Core::GameState* game = nullptr;
    GameObject* scene = nullptr;
    GameObject* podium = nullptr;
    BattlepassRenderer* renderer = nullptr;
};

}  // namespace

TEST_F(BattlepassRendererTest, TheFocusedRowsModelStandsOnTheSpawnPointAndFollowsTheFocus) {
    Level(8000, 8000);
    struct Case {
        int index;
        const char* model;
    };
    game->SetBpIndex(SUK);
    scene->SetActive(true);
    for (const Case& c : {Case{SUK, "Model.Suk"}, Case{VENDING, "Model.Vending"}, Case{EG, "Model.Eg"},
                          Case{CUSTOM_ROLLIE, "Model.RollieCustom"}, Case{TONY_CAT, "Model.TonyCat"}}) {
        SCOPED_TRACE(c.model);
        game->SetBpIndex(c.index);
        Core::EventEmitter::EmitBpIndexSet();
        Step();
        ASSERT_NE(renderer->Shown(), nullptr);
        EXPECT_EQ(ShownName().rfind(c.model, 0), 0u) << ShownName();
        EXPECT_EQ(renderer->Shown()->transform().parent(), &renderer->SpawnPoint->transform());
        EXPECT_EQ(renderer->SpawnPoint->transform().childCount(), 1) << "the model before is gone";
        EXPECT_EQ(podium->transform().position(), Vector3(0, 0.5f, 0));
        EXPECT_FALSE(renderer->Effects->activeSelf());
    }
    // A row without a model shows nothing, and says so.
    ExpectLogError("no character model for Rollie");
    game->SetBpIndex(0);
    Core::EventEmitter::EmitBpIndexSet();
    EXPECT_EQ(renderer->Shown(), nullptr);
}

TEST_F(BattlepassRendererTest, ARewardJustReachedRisesTurningTwiceWithTheFluteAndLightsUpAtTheEnd) {
    Level(100, 50);  // level 2 just reached: Eg is one of its rewards
    game->SetBpIndex(EG);
    Testing::BusRecorder sounds(Core::EventEmitter::OnSound);
    scene->SetActive(true);
    EXPECT_EQ(sounds.Texts(), std::vector<std::string>{"OnSound(Flute)"});
    EXPECT_FALSE(renderer->Effects->activeSelf());
    Step(15, 1.0 / 60.0);  // a quarter of the way: a turn and a half to go
    EXPECT_NEAR(podium->transform().position().y, -0.625f, 0.05f);
    EXPECT_NEAR(Engine::Quaternion::Angle(podium->transform().rotation(), Engine::Quaternion::Identity()), 180.0f,
                8.0f);
    EXPECT_FALSE(renderer->Effects->activeSelf());
    Step(55, 1.0 / 60.0);
    EXPECT_EQ(podium->transform().position(), Vector3(0, 0.5f, 0));
    EXPECT_EQ(podium->transform().rotation(), Engine::Quaternion::Identity());
    EXPECT_TRUE(renderer->Effects->activeSelf());

    // A reward of an earlier level stands at rest.
    game->SetBpIndex(SUK);
    Core::EventEmitter::EmitBpIndexSet();
    EXPECT_FALSE(renderer->Effects->activeSelf());
    EXPECT_EQ(sounds.Texts().size(), 1u);
}
