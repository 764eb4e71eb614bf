// The floor's light, ambient, fog and sky: the theme colours, the lights-off look and back, the
// dark sky of the pass scenes, and a theme the controller has no colours for.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/core/Core/EventEmitter.h"
#include "game/world/Level/LightController.h"
#include "tests/game/world/PropsTestSupport.h"

using Engine::Color;
using Engine::GameObject;
using Engine::Light;
using Engine::RenderSettings;
using Level::LightController;
using Types::Rooms;

namespace {

// All four colours differ from each other and from white, so neither the other theme's entry nor
// the white fallback can pass for the expected one.
const Color AMBER(1.0f, 0.8f, 0.5f), TEAL(0.4f, 0.9f, 0.9f);
const Color LIBRARY_EQUATOR(0.6f, 0.5f, 0.4f), POOLS_EQUATOR(0.3f, 0.5f, 0.7f);

// Each test starts with one enabled controller over two lit lights. Tests then set gameState, call
// the controller or emit on the bus, and read the result back from the lights and from the global
// RenderSettings.
class LightControllerTest : public Testing::PropsFixture {
protected:
    // The lights come first because Make hands them to the controller. Each has an object of its
    // own, since going dark deactivates the object that holds the light.
    void SetUp() override {
        PropsFixture::SetUp();
        levelLight = GameObject::Create("Level Light")->AddComponent<Light>();
        characterLight = GameObject::Create("Character Light")->AddComponent<Light>();
        controller = Make();
    }

    // The object stays inactive until every field is filled, because the controller checks its
    // setup when it wakes. The three lists are parallel: index 1 of RoomsList, Pools, takes TEAL
    // from ColorList and POOLS_EQUATOR from EquatorColorList.
    LightController* Make() {
        GameObject* go = Inactive("Lights");
        auto* c = go->AddComponent<LightController>();
        c->LevelLight = levelLight;
        c->ChacterLight = characterLight;
        c->RoomsList = {Rooms::Library, Rooms::Pools};
        c->ColorList = {AMBER, TEAL};
        c->EquatorColorList = {LIBRARY_EQUATOR, POOLS_EQUATOR};
        c->SkyboxDefault = daySky;
        c->SkyboxBattlepass = nightSky;
        go->SetActive(true);
        return c;
    }

    // What the switch does: the flag, then the event.
    void SwitchLights(bool on) {
        // The event carries no value, so a listener has to read the flag. Emitting first would
        // show it the old state.
        gameState->IsLightOn = on;
        Core::EventEmitter::EmitLightToggle();
    }

    Light* levelLight = nullptr;
    Light* characterLight = nullptr;
    LightController* controller = nullptr;
    // Both materials are created from the same name, so the sky checks tell them apart by pointer,
    // not by content.
    std::shared_ptr<Engine::Material> daySky = Engine::Material::Create("Sky");
    std::shared_ptr<Engine::Material> nightSky = Engine::Material::Create("Sky");
};

// The steps share one controller and build on each other, so their order matters. The light's
// colour changes only through SetLight and ResetLight, while the switch changes the equator, the
// fog and whether the lights are active.
TEST_F(LightControllerTest, ThemeColoursAndTheLightsOffLookFollowEachOtherThroughARun) {
    struct Step {
        const char* what;
        std::function<void()> act;
        Color light, equator;
        float fog;
        bool lightsActive;
    };
    const Color OFF = LightController::LIGHT_OFF_COLOR, WHITE = Color::White();
    // For example, the library floor built in the dark takes AMBER and LIBRARY_EQUATOR at once but
    // keeps fog 0.5 and inactive lights. Switching on then clears the fog and turns the equator
    // white, leaving AMBER on the light, and the theme's equator returns only with the next
    // SetLight.
    const Step steps[] = {
        {"a pools floor is built",
         [&] {
             gameState->Room = Rooms::Pools;
             controller->SetLight();
         },
         TEAL, POOLS_EQUATOR, 0, true},
        {"the switch turns the lights off", [&] { SwitchLights(false); }, TEAL, OFF, 0.5f, false},
        {"a library floor is built in the dark",
         [&] {
             gameState->Room = Rooms::Library;
             controller->SetLight();
         },
         AMBER, LIBRARY_EQUATOR, 0.5f, false},
        {"the lights come back on: white, not the theme", [&] { SwitchLights(true); }, AMBER, WHITE, 0, true},
        {"the next floor's theme", [&] { controller->SetLight(); }, AMBER, LIBRARY_EQUATOR, 0, true},
        {"the run is cleaned up", [&] { controller->ResetLight(); }, WHITE, WHITE, 0, true},
        {"dark again", [&] { SwitchLights(false); }, WHITE, OFF, 0.5f, false},
        {"cleaned up in the dark keeps the dark look", [&] { controller->ResetLight(); }, WHITE, OFF, 0.5f, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(levelLight->color, step.light);
        EXPECT_EQ(RenderSettings::ambientEquatorColor(), step.equator);
        EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), step.fog);
        EXPECT_EQ(levelLight->gameObject().activeSelf(), step.lightsActive);
        EXPECT_EQ(characterLight->gameObject().activeSelf(), step.lightsActive);
    }
    EXPECT_EQ(characterLight->color, Color::White()) << "the character light keeps its own colour";
}

// A theme needs an entry in all three lists. If one is missing, both colours turn white, even when
// the other list does have a value for that theme.
TEST_F(LightControllerTest, AThemeWithoutColoursIsLitWhiteAndNamed) {
    ExpectLogError("no colours for the room theme");
    struct Case {
        const char* what;
        Rooms room;
        size_t colours, equators;  // entries kept of each colour list
    };
    const Case cases[] = {
        {"not in the list", Rooms::Circus, 2, 2},
        {"listed, but the colour list is short", Rooms::Pools, 1, 2},
        {"listed, but the equator list is short", Rooms::Pools, 2, 1},
    };
    expectErrors = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lists are refilled before they are cut because the previous case may have shortened
        // them. With counts 2 and 1, Pools at index 1 still finds TEAL but has no equator colour.
        controller->ColorList = {AMBER, TEAL};
        controller->EquatorColorList = {LIBRARY_EQUATOR, POOLS_EQUATOR};
        controller->ColorList.resize(c.colours);
        controller->EquatorColorList.resize(c.equators);
        // Library sits at index 0 and each case keeps at least one entry per list, so this first
        // call finds its colours in each case.
        gameState->Room = Rooms::Library;
        controller->SetLight();  // a theme's colours first, so white is seen to replace them
        ASSERT_EQ(levelLight->color, AMBER);
        // Clearing here means the error found below can only come from the second SetLight.
        log.Clear();

        gameState->Room = c.room;
        controller->SetLight();
        EXPECT_EQ(levelLight->color, Color::White());
        EXPECT_EQ(RenderSettings::ambientEquatorColor(), Color::White());
        EXPECT_NE(log.Find(Engine::LogLevel::Error, std::string(Engine::ToString(c.room))), "");
    }
}

// Dark and default states mostly alternate, so a missed event would leave the wrong sky behind.
// The Init states of two dark scenes still show the default sky.
TEST_F(LightControllerTest, ThePassScenesShowTheDarkSkyAndEveryOtherStateTheDefault) {
    using Types::State;
    const std::pair<State, bool> cases[] = {
        {State::Battlepass, true}, {State::Menu, false},        {State::BpRooms, true},         {State::Play, false},
        {State::Rabubas, true},    {State::RabubasInit, false}, {State::BattlepassInit, false},
    };
    for (const auto& [state, dark] : cases) {
        SCOPED_TRACE(std::string(Engine::ToString(state)));
        Core::EventEmitter::EmitStateChange(state);
        EXPECT_EQ(RenderSettings::skybox(), dark ? nightSky : daySky);
    }
}

// Disabling must cut the controller off from both events it follows, the light toggle and the
// state change.
TEST_F(LightControllerTest, OnlyAnEnabledControllerFollowsTheBusAndTheLastMadeIsCurrent) {
    EXPECT_EQ(LightController::Current(), controller);
    controller->SetEnabled(false);
    SwitchLights(false);
    Core::EventEmitter::EmitStateChange(Types::State::Battlepass);
    EXPECT_TRUE(levelLight->gameObject().activeSelf());
    // The sky is still unset, which also shows that waking the controller does not set one by
    // itself.
    EXPECT_EQ(RenderSettings::skybox(), nullptr);

    LightController* next = Make();
    EXPECT_EQ(LightController::Current(), next);
    // No frame runs between the destroy and the check, so Current must turn null at once. It does
    // not fall back to the first controller, although that one still exists.
    Engine::Destroy(&next->gameObject());
    EXPECT_EQ(LightController::Current(), nullptr) << "a controller being destroyed is not reached";
}

// Darkness deactivates the light's object. With the controller on that same object, it would go
// inactive together with its light, so the setup is reported as soon as the object wakes.
TEST_F(LightControllerTest, ALightOnTheControllersOwnObjectIsReported) {
    ExpectLogError("sits on this object or above it");
    expectErrors = true;
    GameObject* go = Inactive("Lights with a lamp");
    auto* c = go->AddComponent<LightController>();
    c->LevelLight = go->AddComponent<Light>();
    go->SetActive(true);
    EXPECT_NE(log.Find(Engine::LogLevel::Error, "give the light an object of its own"), "");
}

}  // namespace
