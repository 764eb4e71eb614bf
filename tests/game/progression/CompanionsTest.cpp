// The companions: which are owned and which an item box may still unlock, unlocks that change
// nothing when there is nothing to change, the list the picker walks; the picker's figure that
// follows its focus; and the run display: its anchor placed once, the picked companion standing at
// it only in Play, and the push of a steer at the companion's foot wherever the companion stands.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Rabuba/Rabuba.h"
#include "game/progression/Rabuba/RabubaController.h"
#include "game/progression/Rabuba/RabubaMenuRenderer.h"
#include "game/progression/Rabuba/RabubaRenderer.h"
#include "game/progression/Rabuba/RabubasAttributes.h"
#include "tests/game/core/ProfileTestSupport.h"

using Core::EventEmitter;
using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
using Rabuba::RabubaController;
using Companion = Types::Rabuba;
using ::testing::ElementsAre;

namespace {

// Where the display stands, far from the world's origin as in the game.
constexpr Vector3 STAGE{0, -400, 0};
constexpr float CANVAS_DISTANCE = 25;
// The stand-in figures' body middle above their foot.
constexpr float MIDDLE = 0.45f;

class CompanionsTest : public Testing::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        game = MakeGameState();
    }

    // A figure as the companions' templates make it: a turning body at the middle with the foot under it.
    static void RegisterFigure(const std::string& name) {
        Engine::Templates::Register(name, [](GameObject& root) {
            GameObject* body = GameObject::Create("Body", &root.transform());
            body->transform().SetLocalPosition({0, MIDDLE, 0});
            body->AddComponent<Engine::SphereCollider>(0.4f);
            auto* rigidbody = body->AddComponent<Engine::Rigidbody>();
            rigidbody->SetUseGravity(false);
            rigidbody->SetConstraints(Engine::RigidbodyConstraints::FreezeRotationY);
            GameObject* foot = GameObject::Create("BottomPoint", &body->transform());
            foot->transform().SetLocalPosition({0, -MIDDLE, 0});
            auto* figure = root.AddComponent<Rabuba::Rabuba>();
            figure->MainRigidbody = rigidbody;
            figure->BottomPoint = foot;
            // The righting spring is left out, so that the push alone turns the body.
            figure->Stiffness = 0;
            figure->Damping = 0;
        });
    }

    // The run display as the ride builds it: a camera looking along +z with the canvas in front.
    Rabuba::RabubaRenderer* BuildDisplay() {
        RegisterFigure("Figure.Blue");
        RegisterFigure("Figure.Pink");
        Engine::Templates::Register("Marker", [](GameObject&) {});
        GameObject* stage = GameObject::Create("CompanionDisplay");
        stage->transform().SetPosition(STAGE);
        camera = GameObject::Create("CompanionCamera", &stage->transform());
        camera->AddComponent<Engine::Camera>()->SetAspect(0.5f);
        canvas = GameObject::Create("Canvas", &camera->transform());
        canvas->transform().SetLocalPosition({0, 0, CANVAS_DISTANCE});
        auto* renderer = GameObject::Create("Companions", &stage->transform())->AddComponent<Rabuba::RabubaRenderer>();
        renderer->MarkerTemplate = "Marker";
        renderer->Rabubas = {Companion::Blue, Companion::Pink};
        renderer->Templates = {"Figure.Blue", "Figure.Pink"};
        renderer->Canvas = canvas;
        renderer->Camera = camera;
        return renderer;
    }

    void Enter(Types::State state) {
        game->state = state;
        EventEmitter::EmitStateChange(state);
    }
    void Pick(Companion c) { game->SetPickedRabuba(static_cast<int>(c)); }

    Core::GameState* game = nullptr;
    GameObject* camera = nullptr;
    GameObject* canvas = nullptr;
};

}  // namespace

TEST_F(CompanionsTest, NoneIsAlwaysOwnedAndTheOthersOnceUnlockedInValueOrder) {
    EXPECT_THAT(RabubaController::GetArray(), ElementsAre(Companion::None, Companion::Orange, Companion::Blue,
                                                          Companion::Green, Companion::Pink, Companion::Purple));
    EXPECT_EQ(RabubaController::GetCount(), 6);
    struct Case {
        Companion companion;
        bool unlocked;
        const char* name;
    };
    // Blue unlocked, Pink written false by some older profile: only a true entry owns.
    game->SetUnlockedRabubas({{"Blue", true}, {"Pink", false}});
    const Case cases[] = {
        {Companion::None, true, "NONE"},    {Companion::Orange, false, "Orange"}, {Companion::Blue, true, "Blue"},
        {Companion::Green, false, "Green"}, {Companion::Pink, false, "Pink"},     {Companion::Purple, false, "Purple"},
    };
    for (int i = 0; i < 6; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RabubaController::GetRabuba(i), c.companion);
        EXPECT_EQ(RabubaController::IsUnlocked(c.companion), c.unlocked);
        EXPECT_EQ(Rabuba::RabubasAttributes::NAMES[c.companion], c.name);
    }
    EXPECT_THAT(RabubaController::GetToUnlockList(),
                ElementsAre(Companion::Orange, Companion::Green, Companion::Pink, Companion::Purple));
    RabubaController::SetRabubaUnlocked(Companion::Pink);
    EXPECT_TRUE(RabubaController::IsUnlocked(Companion::Pink));

    ExpectLogError("GetRabuba(6)");
    EXPECT_EQ(RabubaController::GetRabuba(6), Companion::None);
}

TEST_F(CompanionsTest, UnlockingNoneOrAnOwnedCompanionWritesNothing) {
    RabubaController::SetRabubaUnlocked(Companion::Blue);
    // Changed in memory only: a write of the map would save it too.
    game->UnlockedRabubas["Stray"] = true;
    for (Companion c : {Companion::Blue, Companion::None}) {
        SCOPED_TRACE(std::string(Engine::ToString(c)));
        RabubaController::SetRabubaUnlocked(c);
    }
    EXPECT_FALSE(game->UnlockedRabubas.contains("None"));
    game = Restart();
    EXPECT_EQ(game->UnlockedRabubas, (Core::GameState::BoolMap{{"Blue", true}}));
}

TEST_F(CompanionsTest, ThePickersFigureFollowsTheFocusAndNoneShowsNothing) {
    RegisterFigure("Figure.Blue");
    GameObject* scene = GameObject::Create("RabubuScene", nullptr, false);
    auto* menu = scene->AddComponent<Rabuba::RabubaMenuRenderer>();
    menu->Names = {Companion::Blue};
    menu->Templates = {"Figure.Blue"};
    GameObject* spawn = GameObject::Create("SpawnPoint", &scene->transform());
    menu->SpawnPoint = spawn;
    scene->SetActive(true);
    EXPECT_EQ(menu->Shown(), nullptr) << "the picker opens on None";

    game->RabubaMenuIndex = 2;
    EventEmitter::EmitRabubaMenuRender();
    ASSERT_NE(menu->Shown(), nullptr);
    EXPECT_EQ(menu->Shown()->transform().parent(), &spawn->transform());
    Engine::Ref<GameObject> blue = menu->Shown();

    // Green has no figure: the blue one goes and nothing stands.
    ExpectLogError("no figure for Green");
    game->RabubaMenuIndex = 3;
    EventEmitter::EmitRabubaMenuRender();
    EXPECT_EQ(menu->Shown(), nullptr);
    Step();
    EXPECT_FALSE(blue.IsAlive());
}

TEST_F(CompanionsTest, TheFirstAnchorPlacesTheMarkerAndTheCompanionStandsThereOnlyInPlay) {
    RabubaController::SetRabubaUnlocked(Companion::Blue);
    Pick(Companion::Blue);
    auto* renderer = BuildDisplay();
    Enter(Types::State::Play);
    EXPECT_EQ(renderer->Shown(), nullptr) << "nowhere to stand before the anchor is known";

    EventEmitter::EmitRabubuSpawnPoint({0.1f, 0.2f});
    ASSERT_NE(renderer->Marker(), nullptr);
    EXPECT_EQ(renderer->Marker()->transform().localPosition(), Vector3(-0.4f, 0.3f, 0));
    ASSERT_NE(renderer->Shown(), nullptr);
    EXPECT_EQ(renderer->ShownRabuba(), Companion::Blue);
    EXPECT_EQ(renderer->Shown()->transform().position(), renderer->Marker()->transform().position());
    // The canvas spans the camera's view at its distance: the marker is where the anchor is seen.
    const Vector3 seen =
        camera->GetComponent<Engine::Camera>()->WorldToViewportPoint(renderer->Marker()->transform().position());
    EXPECT_NEAR(seen.x, 0.1f, 1e-3f);
    EXPECT_NEAR(seen.y, 0.8f, 1e-3f);

    const Vector3 placed = renderer->Marker()->transform().localPosition();
    EventEmitter::EmitRabubuSpawnPoint({0.7f, 0.7f});
    EXPECT_EQ(renderer->Marker()->transform().localPosition(), placed) << "a second anchor is ignored";

    struct Case {
        const char* what;
        Types::State state;
        Companion picked;
        bool cameraOn;
        Companion shown;
    };
    const Case cases[] = {
        {"the cards between floors", Types::State::Cards, Companion::Blue, false, Companion::Blue},
        {"another pick, seen at the next Play", Types::State::Play, Companion::Pink, true, Companion::Pink},
        {"no companion in Play", Types::State::Play, Companion::None, false, Companion::Pink},
        {"the battle pass", Types::State::Battlepass, Companion::Blue, false, Companion::Pink},
        {"back in Play", Types::State::Play, Companion::Blue, true, Companion::Blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pick(c.picked);
        Enter(c.state);
        EXPECT_EQ(camera->activeSelf(), c.cameraOn);
        EXPECT_EQ(renderer->ShownRabuba(), c.shown);
    }
}

TEST_F(CompanionsTest, TheStateTheMachineRecordsAfterTheRaiseDecides) {
    Pick(Companion::Blue);
    auto* renderer = BuildDisplay();
    EventEmitter::EmitRabubuSpawnPoint({0.1f, 0.2f});
    // The listener hears the raise before the state is recorded: the frame's end sees it.
    EventEmitter::EmitStateChange(Types::State::Play);
    EXPECT_FALSE(camera->activeSelf());
    game->state = Types::State::Play;
    Step();
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_EQ(renderer->ShownRabuba(), Companion::Blue);
}

TEST_F(CompanionsTest, ASteerThatChangesByMoreThanTheThresholdSwaysTheCompanionAboutItsFoot) {
    Pick(Companion::Blue);
    auto* renderer = BuildDisplay();
    Enter(Types::State::Play);
    EventEmitter::EmitRabubuSpawnPoint({0.1f, 0.2f});
    ASSERT_NE(renderer->Shown(), nullptr);
    auto* body = renderer->Shown()->GetComponent<Rabuba::Rabuba>()->MainRigidbody.Get();
    ASSERT_NE(body, nullptr);
    Step();

    struct Case {
        float from, to;
        bool pushed;
    };
    const Case cases[] = {
        {0.0f, 0.05f, false}, {-0.05f, 0.0f, false}, {0.0f, 0.06f, true}, {0.0f, 1.0f, true}, {0.4f, -0.6f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        EventEmitter::EmitMovement({c.from, 0, 0});
        Step(3);
        body->SetAngularVelocity(Vector3::Zero());
        EventEmitter::EmitMovement({c.to, 0, 0});
        Step(3);
        const Vector3 turn = body->angularVelocity();
        if (!c.pushed) {
            EXPECT_NEAR(turn.z, 0.0f, 1e-6f);
            continue;
        }
        // A push of (-0.1 d, 0, 0) at the foot under the middle turns the body about +z by -d: the
        // foot goes the push's way and the head the other. Given as the foot's place relative to
        // the companion, the push would act 400 metres from the body and turn it the other way.
        const float d = c.to - c.from;
        EXPECT_LT(turn.z * d, 0.0f) << turn.z;
        EXPECT_NEAR(turn.x, 0.0f, 1e-4f);
        EXPECT_NEAR(
            Vector3::Distance(body->position(), renderer->Shown()->transform().position() + Vector3(0, MIDDLE, 0)),
            0.0f, 0.02f)
            << "the body turns where it stands";
    }
}
