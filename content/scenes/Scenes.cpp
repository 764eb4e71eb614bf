#include "content/Content.h"
#include "content/scenes/BallLevelPart.h"
#include "content/scenes/CharacterPickPart.h"
#include "content/scenes/DailyTaskPart.h"
#include "content/scenes/LobbyPart.h"
#include "content/scenes/MultiplayerPart.h"
#include "content/scenes/OldLobbyPart.h"
#include "content/scenes/RidePart.h"
#include "content/scenes/SceneParts.h"
#include "content/showcase/CompanionScenes.h"
#include "content/showcase/DailyTaskScenes.h"
#include "content/showcase/Showcase.h"
#include "content/showcase/TutorialScenes.h"
#include "content/templates/characters/Characters.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/characters/Register.h"
#include "game/characters/Skins/MaterialResetter.h"
#include "game/core/Common/Jobs.h"
#include "game/core/Core/CoreReducer.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/InputController.h"
#include "game/core/Core/PersistenceController.h"
#include "game/core/Core/VarController.h"
#include "game/core/Effects/EffectController.h"
#include "game/core/Effects/EffectsPool.h"
#include "game/core/Metrics/FPSController.h"
#include "game/core/Register.h"
#include "game/core/Registries/AudioListenerRegisterBehavior.h"
#include "game/core/Registries/AudioListenerRegistry.h"
#include "game/core/Sound/SoundController.h"
#include "game/core/Triggers/SceneLoader.h"
#include "game/core/Triggers/SessionExit.h"
#include "game/online/External/AdsController.h"
#include "game/online/External/AuthController.h"
#include "game/online/External/CloudController.h"
#include "game/online/External/LeaderboardCloudDB.h"
#include "game/online/External/LeaderboardController.h"
#include "game/online/External/LeaderboardPrefCache.h"
#include "game/online/External/LogsController.h"
#include "game/online/External/RandomNameController.h"
#include "game/online/Multiplayer/Register.h"
#include "game/online/Register.h"
#include "game/progression/Coins/OfferController.h"
#include "game/progression/Register.h"
#include "game/progression/Stats/StatsListener.h"
#include "game/screens/Register.h"
#include "game/screens/UIComponents/MenuStates.h"
#include "game/vector/Register.h"
#include "game/world/Register.h"

namespace Content {
namespace {

using Engine::GameObject;

// Each of these keeps its own object across scene loads, so each is a root object of its own.
void BuildKeptServices() {
    GameObject* state = GameObject::Create("GameState");
    state->AddComponent<Core::GameState>();
    state->AddComponent<Core::PersistenceController>();
    auto* resetter = GameObject::Create("MaterialResetter")->AddComponent<Skins::MaterialResetter>();
    for (const CustomSkin& custom : CustomSkins()) {
        resetter->Materials.push_back(custom.material);
        resetter->Textures.push_back(custom.shipped);
    }
    GameObject::Create("StatsListener")->AddComponent<Stats::StatsListener>();
    GameObject::Create("AuthController")->AddComponent<External::AuthController>();
    GameObject* board = GameObject::Create("LeaderboardController");
    auto* leaderboard = board->AddComponent<External::LeaderboardController>();
    leaderboard->Cache = board->AddComponent<External::LeaderboardPrefCache>();
    leaderboard->DB = board->AddComponent<External::LeaderboardCloudDB>();
}

void BuildSceneServices() {
    GameObject* services = GameObject::Create("Services");
    services->AddComponent<Common::Jobs>();
    services->AddComponent<External::LogsController>();
    services->AddComponent<External::CloudController>();
    services->AddComponent<External::AdsController>()->Overlay = BuildAdOverlay();
    services->AddComponent<External::RandomNameController>();
    services->AddComponent<Coins::OfferController>();
}

// The scene is heard from its camera; the screens' listener stands in whenever the camera is off.
// The sun is given back for the floors' light to colour.
Engine::Light* BuildView() {
    GameObject::Create("AudioListenerRegistry")->AddComponent<Registries::AudioListenerRegistry>();
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetPosition({0, 1.6f, -6});
    camera->AddComponent<Engine::Camera>();
    camera->AddComponent<Engine::AudioListener>();
    camera->AddComponent<Registries::AudioListenerRegisterBehavior>();
    GameObject* light = GameObject::Create("Sun");
    light->transform().SetRotation(Engine::Quaternion::Euler(50, -30, 0));
    return light->AddComponent<Engine::Light>(Engine::LightType::Directional);
}

void BuildSound() {
    GameObject* go = GameObject::Create("SoundController");
    auto* source = go->AddComponent<Engine::AudioSource>();
    auto* sound = go->AddComponent<Sound::SoundController>();
    sound->Source = source;
    for (Types::SClip clip : Engine::EnumNames<Types::SClip>::Values()) {
        sound->Sounds.push_back(
            Engine::AudioClip::Load(Path("sounds/" + std::string(Engine::ToString(clip)) + ".wav")));
        sound->SoundTypes.push_back(clip);
    }
    sound->RandomPitchSound = {Types::SClip::Click, Types::SClip::Whoosh, Types::SClip::Disc};
    sound->HitSound = Engine::AudioClip::Load(Path("sounds/Hit.wav"));
    sound->ChordSound = Engine::AudioClip::Load(Path("sounds/Chord.wav"));
    sound->FizzSound = Engine::AudioClip::Load(Path("sounds/Fizz.wav"));
}

void BuildEffects() {
    struct Sheet {
        Types::Effect effect;
        int frames, columns, rows;
    };
    GameObject* go = GameObject::Create("Effects");
    go->AddComponent<Effects::EffectsPool>()->Template = "EffectSprite";
    auto* controller = go->AddComponent<Effects::EffectController>();
    for (Sheet sheet : {Sheet{Types::Effect::Dash, 8, 4, 2}, Sheet{Types::Effect::Attack, 4, 4, 1},
                        Sheet{Types::Effect::AltDash, 6, 3, 2}}) {
        auto material = Engine::Material::Create("SpriteSheet");
        material->SetMainTexture(Engine::Texture::FromPngFile(
            Path("images/effects/" + std::string(Engine::ToString(sheet.effect)) + ".png")));
        material->SetInt("_Columns", sheet.columns);
        material->SetInt("_Rows", sheet.rows);
        controller->Effects.push_back(sheet.effect);
        controller->Materials.push_back(material);
        controller->Frames.push_back(sheet.frames - 1);
    }
}

// The main scene; its state machine goes from the start-up to `initialState`.
Core::CoreReducer* BuildMainScene(Types::State initialState) {
    BuildKeptServices();
    BuildSceneServices();
    GameObject::Create("VarController")->AddComponent<Core::VarController>();
    GameObject::Create("InputController")->AddComponent<Core::InputController>();
    GameObject::Create("FPSController")->AddComponent<Metrics::FPSController>();
    Engine::Light* sun = BuildView();
    BuildSound();
    BuildEffects();
    BuildCards();
    BuildDailyTask();
    BuildScreens();
    Core::CoreReducer* reducer = BuildStateMachine(false);
    reducer->InitialState = initialState;
    // The character carousel behind the menu screens; shown only while one of them is.
    GameObject* carousel = GameObject::Create("CharacterPickScene", nullptr, false);
    BuildCharacterPickScene(*carousel);
    BuildCharacterServices();
    reducer->SceneObjects[UIComponents::MenuStates::CHARACTER_PICK_SCENE] = carousel;
    BuildRide(*reducer, sun);
    return reducer;
}

void BuildMain() { BuildMainScene(Types::State::Menu); }

// The main scene with the older lobby display in place of the current one.
void BuildOldLobby() { UseOldLobbyDisplay(*BuildMainScene(Types::State::Menu)); }

// The same, started straight into the lobby with the day's task done: its claim is there to take.
void BuildOldLobbyScreen() {
    UseOldLobbyDisplay(*BuildMainScene(Types::State::LobbyInit));
    AddDoneDailyTask();
}

// The main scene started straight into the tutorial level (on a profile that has not passed it),
// its script played on to the warning about the altered employee.
void BuildTutorialWarning() {
    BuildMainScene(Types::State::Init);
    AddTutorialFastForward(4);
}

// The main scene started straight into the lobby, as a profile's first visit finds it.
void BuildLobbyFirstVisit() { BuildMainScene(Types::State::LobbyInit); }

// The main scene started straight into a ride, to look at a floor: the start-up goes on to BpSpInit
// in place of the menu.
void BuildFloor() { BuildMainScene(Types::State::BpSpInit); }

// The same ride with the companion Orange owned and picked, standing beside the in-run display.
void BuildFloorWithCompanion() {
    BuildFloor();
    AddPickedCompanion(*GameObject::Create("CompanionPick"));
}

// The main scene started with the story: the start-up goes on to the intro comic in place of the
// menu, which the story ends in.
void BuildStory() { BuildMainScene(Types::State::IntroCinematic); }

// The online scene: its components ask for the elevator choice, start the session and, once this peer
// has joined, the floor.
void BuildMultiplayer() {
    BuildSceneServices();
    GameObject::Create("InputController")->AddComponent<Core::InputController>();
    GameObject::Create("SessionExit")->AddComponent<Triggers::SessionExit>();
    Engine::Light* sun = BuildView();
    BuildSound();
    BuildEffects();
    BuildDailyTask();
    BuildScreens({.playersEnabled = true, .isMultiplayer = true});
    BuildStateMachine(true);
    Multiplayer::SessionRunner* runner = BuildSession();
    BuildOnlineFloor(*runner, sun, Engine::World::Current().Find("Main Camera"));
}

// The ball challenge: its course requests the first state.
void BuildBallLevel() {
    BuildSceneServices();
    GameObject::Create("InputController")->AddComponent<Core::InputController>();
    BuildView();
    BuildSound();
    BuildScreens();
    BuildStateMachine(true);
    BuildBallCourse();
}

}  // namespace

std::string Path(std::string_view relative) {
    const char* root = std::getenv("HALVANE_CONTENT");
    std::filesystem::path base =
        root && *root ? std::filesystem::path(root) : std::filesystem::path(HALVANE_CONTENT_DIR);
    return (base / relative).string();
}

// Each library's front door, in link order: a subsystem may count on what those below it
// registered.
void RegisterSubsystems() {
    Engine::RegisterCore();
    Game::RegisterVector();
    Game::RegisterCore();
    Game::RegisterOnline();
    Game::RegisterProgression();
    Game::RegisterWorld();
    Game::RegisterCharacters();
    Game::RegisterMultiplayer();
    Game::RegisterScreens();
}

void RegisterAll() {
    using Engine::SceneManager;

    RegisterSubsystems();

    SceneManager::Register("Loader", [] { GameObject::Create("SceneLoader")->AddComponent<Triggers::SceneLoader>(); });
    SceneManager::Register("Main", BuildMain);
    SceneManager::Register("Multiplayer", BuildMultiplayer);
    SceneManager::Register("BallLevel", BuildBallLevel);
    SceneManager::Register(FLOOR_SCENE, BuildFloor);
    SceneManager::Register("FloorWithCompanion", BuildFloorWithCompanion);
    SceneManager::Register(STORY_SCENE, BuildStory);
    SceneManager::Register(TUTORIAL_WARNING_SCENE, BuildTutorialWarning);
    SceneManager::Register(LOBBY_FIRST_VISIT_SCENE, BuildLobbyFirstVisit);
    SceneManager::Register("OldLobby", BuildOldLobby);
    SceneManager::Register("OldLobbyScreen", BuildOldLobbyScreen);
    SceneManager::RegisterKey(Triggers::SceneLoader::MAIN_SCENE_KEY, "Main");
    RegisterTemplates();
    RegisterShowcaseScenes();
}

}  // namespace Content
