// The friendly figures: which may be met with the character played and the unlocks, one figure per
// controller and none after a conversation, and what pressing Interact beside one says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/UI/UIComponent.h"
#include "game/world/Encounters/EncounterBehavior.h"
#include "game/world/Encounters/EncounterController.h"
#include "tests/game/world/InteractTestSupport.h"
#include "tests/game/world/LobbyTestSupport.h"
#include "tests/support/BusRecorder.h"

using Core::EventEmitter;
using Engine::GameObject;
using Engine::Vector3;
using Types::CharacterName;
using Types::Encounter;

namespace {

// The base fixture supplies the game state and the player; this one adds two bare screens and a
// figure template per encounter. Tests go from MakeController to the figure through Speaker, and
// read the top screen through Said.
class EncounterTest : public Testing::InteractFixture {
protected:
    void SetUp() override {
        InteractFixture::SetUp();
        screens = Testing::BareScreens({Types::UIName::Play, Types::UIName::Dialog});
        screens->Render(Types::UIName::Play);
        RegisterFigures();
    }

    // Figures that say one line each, under "Figure" and the encounter's name.
    static void RegisterFigures() {
        for (Encounter encounter : Engine::EnumValues<Encounter>()) {
            // The encounter is captured by value because the builder runs when the template is
            // instantiated, after this loop has ended.
            Engine::Templates::Register(Figure(encounter), [encounter](GameObject& root) {
                root.AddComponent<Engine::BoxCollider>(Vector3{2, 2, 2})->SetIsTrigger(true);
                auto* behavior = root.AddComponent<Encounters::EncounterBehavior>();
                behavior->Encounter = encounter;
                behavior->Lines = {"Hello from " + std::string(Engine::ToString(encounter))};
            });
        }
    }

    static std::string Figure(Encounter encounter) { return "Figure" + std::string(Engine::ToString(encounter)); }

    // The object starts inactive so that the controller wakes with both lists filled, paired by
    // index. Activation builds the figure at once, so callers can read Figure() without running a
    // frame first.
    Encounters::EncounterController* MakeController(const std::vector<Encounter>& encounters) {
        GameObject* go = GameObject::Create("Encounters", nullptr, false);
        auto* controller = go->AddComponent<Encounters::EncounterController>();
        for (Encounter encounter : encounters) {
            controller->Encounters.push_back(encounter);
            controller->Templates.push_back(Figure(encounter));
        }
        go->SetActive(true);
        return controller;
    }

    static Encounters::EncounterBehavior* Speaker(Encounters::EncounterController* controller) {
        return controller->Figure() ? controller->Figure()->GetComponent<Encounters::EncounterBehavior>() : nullptr;
    }

    // An empty string stands for no screen, or another screen on top, as well as for a dialog with
    // an empty line.
    std::string Said() const {
        UI::UIComponent* shown = screens->Shown();
        return shown && shown->UIName == Types::UIName::Dialog ? shown->Context.String("DialogLine") : "";
    }

    UI::UIController* screens = nullptr;
};

// Condition needs no controller, only the game state. Encounter and character names need not
// match: Tony is ruled out while Rollie is played, and buying Ballie is what admits Zurezor.
TEST_F(EncounterTest, AFigureMayBeMetOnlyWhenItsCharacterIsAnotherThanThePlayedOneAndUnlocked) {
    struct Case {
        Encounter encounter;
        CharacterName played;
        std::vector<const char*> bought;
        bool met;
    } cases[] = {
        {Encounter::Brummo, CharacterName::Rollie, {}, true},
        {Encounter::Tony, CharacterName::Rollie, {}, false},
        {Encounter::Tony, CharacterName::Suk, {}, true},
        {Encounter::George, CharacterName::Suk, {}, false},
        {Encounter::George, CharacterName::Rollie, {}, true},  // Suk is always unlocked
        {Encounter::Eggbert, CharacterName::Rollie, {}, false},
        {Encounter::Eggbert, CharacterName::Rollie, {"Eg"}, true},
        {Encounter::Eggbert, CharacterName::Eg, {"Eg"}, false},
        {Encounter::Zurezor, CharacterName::Rollie, {"Ballie"}, true},
        {Encounter::Razzy, CharacterName::Razzy, {"Razzy"}, false},
        {Encounter::Picasso, CharacterName::Rollie, {"Pigi"}, true},
        {Encounter::Spike, CharacterName::Rollie, {"Ssanik"}, true},
        {Encounter::Spike, CharacterName::Ssanik, {"Ssanik"}, false},
        {Encounter::Celestia, CharacterName::Rollie, {}, false},
        {Encounter::Celestia, CharacterName::Rollie, {"Celestia"}, true},
    };
    for (const Case& c : cases) {
        game->Character = c.played;
        // Without clearing, the Ssanik bought for the Spike rows would carry over into the
        // Celestia row that expects nothing bought.
        game->CharactersUnlocked.clear();
        for (const char* name : c.bought) game->CharactersUnlocked[name] = true;
        EXPECT_EQ(Encounters::EncounterController::Condition(c.encounter), c.met)
            << Engine::ToString(c.encounter) << " played as " << Engine::ToString(c.played);
    }
}

TEST_F(EncounterTest, TheFigureBuiltIsOneWhoseConditionHolds) {
    game->Character = CharacterName::Suk;
    // Only Tony may be met: George's character is played, Eggbert's is locked.
    for (int i = 0; i < 12; ++i) {
        // A controller picking evenly among all three would still hit Tony one time in three;
        // doing so twelve times running has odds of about one in 531,000.
        Encounters::EncounterController* controller =
            MakeController({Encounter::George, Encounter::Eggbert, Encounter::Tony});
        ASSERT_NE(controller->Figure(), nullptr);
        EXPECT_EQ(controller->FigureEncounter(), Encounter::Tony);
        Engine::Destroy(&controller->gameObject());
        Frames(1);
    }
    Encounters::EncounterController* none = MakeController({Encounter::George, Encounter::Eggbert});
    EXPECT_EQ(none->Figure(), nullptr);
}

TEST_F(EncounterTest, OneConversationEndsTheFiguresUntilTheGameStartsAgain) {
    Encounters::EncounterController* first = MakeController({Encounter::Brummo});
    ASSERT_NE(Speaker(first), nullptr);

    // Enabling the controller again keeps its one figure.
    first->gameObject().SetActive(false);
    first->gameObject().SetActive(true);
    Frames(1);
    // The search covers the whole world, so a second figure built on enabling would be counted
    // even if Figure() still returned the first.
    EXPECT_EQ(Engine::World::Current().FindObjectsOfType<Encounters::EncounterBehavior>().size(), 1u);

    // The count going from 0 to 1 goes with the end of the figures: a controller that wakes later
    // builds none, while the one already standing stays usable.
    Speaker(first)->Speak();
    EXPECT_EQ(game->EncountersCount, 1);
    EXPECT_EQ(MakeController({Encounter::Brummo})->Figure(), nullptr) << "the next scene part builds none";
    Speaker(first)->Speak();
    EXPECT_EQ(game->EncountersCount, 2) << "the figure there can still be spoken to";

    // The fixture's game pointer is replaced by what Restart returns, and the figures are
    // registered again before the new controller needs their templates.
    game = Restart();
    RegisterFigures();
    EXPECT_NE(MakeController({Encounter::Brummo})->Figure(), nullptr);
}

TEST_F(EncounterTest, PressingInteractInReachSaysAFigureLineInTheDialog) {
    Encounters::EncounterController* controller = MakeController({Encounter::Brummo});
    // Only this test goes through the figure's trigger volume instead of calling Speak directly,
    // so only here does the player need a tag and a body.
    player->SetTag("Player");
    player->AddComponent<Engine::BoxCollider>(Vector3{0.5f, 1.8f, 0.5f});
    Testing::BusRecorder bus(EventEmitter::OnSound);
    // The overlap has to be noticed by the physics before Interact is emitted, or nobody would be
    // in reach yet.
    Frames(2);
    EventEmitter::EmitInteract();
    EXPECT_EQ(Said(), "Hello from Brummo");
    EXPECT_EQ(bus.Texts(), std::vector<std::string>{"OnSound(SlideProjector)"});
    EXPECT_EQ(Analytics(), std::vector<std::string>{"encounter name=Brummo"});
    EXPECT_EQ(screens->StackSize(), 2u) << "pushed over the current screen";

    // A single line is said every time.
    for (int i = 0; i < 5; ++i) {
        // The dialog already open is popped first, so that Said reads the line of this Speak and
        // not the one left from before.
        screens->Pop();
        Speaker(controller)->Speak();
        EXPECT_EQ(Said(), "Hello from Brummo");
    }
}

TEST_F(EncounterTest, AFigureWithoutLinesSaysNothing) {
    Encounters::EncounterController* controller = MakeController({Encounter::Brummo});
    Speaker(controller)->Lines.clear();
    Speaker(controller)->Speak();
    EXPECT_EQ(Said(), "");
    // A figure with nothing to say must not use up the one conversation, so the count stays at 0.
    EXPECT_EQ(game->EncountersCount, 0);
    EXPECT_TRUE(Analytics().empty());
}

TEST_F(EncounterTest, AnEncounterListedTwiceIsRefusedAsTheControllerWakes) {
    ExpectLogError("the encounter Tony is listed twice");
    // Built by hand because MakeController gives each encounter its own template. Here the second
    // Tony is paired with "Nowhere", so the map shows that the first pairing is kept and the order
    // of the rest is unchanged.
    GameObject* go = GameObject::Create("Encounters", nullptr, false);
    auto* controller = go->AddComponent<Encounters::EncounterController>();
    controller->Encounters = {Encounter::Tony, Encounter::Brummo, Encounter::Tony};
    controller->Templates = {Figure(Encounter::Tony), Figure(Encounter::Brummo), "Nowhere"};
    go->SetActive(true);
    using Entry = std::pair<Encounter, std::string>;
    EXPECT_EQ(controller->EncounterMap(), (std::vector<Entry>{{Encounter::Tony, Figure(Encounter::Tony)},
                                                              {Encounter::Brummo, Figure(Encounter::Brummo)}}));
}

}  // namespace
