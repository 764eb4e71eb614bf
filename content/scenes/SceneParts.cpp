/*
 * Assembles the objects scenes are put together from: the screens, the advert overlay, the cards
 * object and the state machine, with the picture and panel helpers they rely on. BuildScreens
 * walks the UIName values; for each one AddComponent chooses the component class and fills in its
 * pictures, OnPlayPanel chooses between two shared panels, and the value's name becomes both the
 * object's name and its document's file name. A picture that fails to load becomes a null
 * reference and building goes on. BuildScreenStage puts a game state, a camera, the screens and
 * the state machine together for a scene that needs little else.
 */
#include "content/scenes/SceneParts.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "content/Content.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Picture.h"
#include "engine/ui/UIDocument.h"
#include "game/core/Core/CoreReducer.h"
#include "game/core/Core/GameState.h"
#include "game/core/Sound/UIAudioListener.h"
#include "game/core/Types/UIName.h"
#include "game/core/UI/UIComponent.h"
#include "game/core/UI/UIController.h"
#include "game/progression/Cards/CardsController.h"
#include "game/progression/Cards/CardsSpriteRegistry.h"
#include "game/screens/UIComponents/AdOverlayComponent.h"
#include "game/screens/UIComponents/BattlepassComponent.h"
#include "game/screens/UIComponents/BpRoomsComponent.h"
#include "game/screens/UIComponents/CardsComponent.h"
#include "game/screens/UIComponents/CharacterIntroComponent.h"
#include "game/screens/UIComponents/CharacterUnlockComponent.h"
#include "game/screens/UIComponents/ClaimStarsComponent.h"
#include "game/screens/UIComponents/DeathComponent.h"
#include "game/screens/UIComponents/DialogComponent.h"
#include "game/screens/UIComponents/ElevatorKeyComponent.h"
#include "game/screens/UIComponents/ElevatorSelectComponent.h"
#include "game/screens/UIComponents/GraphicsSetting.h"
#include "game/screens/UIComponents/HintComponent.h"
#include "game/screens/UIComponents/IntroCinematicComponent.h"
#include "game/screens/UIComponents/LoaderComponent.h"
#include "game/screens/UIComponents/LobbyComponent.h"
#include "game/screens/UIComponents/LobbyNewComponent.h"
#include "game/screens/UIComponents/MachineComponent.h"
#include "game/screens/UIComponents/MenuComponent.h"
#include "game/screens/UIComponents/MpExitReasonComponent.h"
#include "game/screens/UIComponents/OilCountComponent.h"
#include "game/screens/UIComponents/PlayComponent.h"
#include "game/screens/UIComponents/PrologueFinishComponent.h"
#include "game/screens/UIComponents/RabubasComponent.h"
#include "game/screens/UIComponents/ScoreboardAuthComponent.h"
#include "game/screens/UIComponents/ScoreboardComponent.h"
#include "game/screens/UIComponents/ScoreboardSubmitComponent.h"
#include "game/screens/UIComponents/SettingsSceneComponent.h"
#include "game/screens/UIComponents/SkinsMenuComponent.h"
#include "game/screens/UIComponents/StatsComponent.h"
#include "game/screens/UIComponents/StoreComponent.h"
#include "game/screens/UIComponents/VendingComponent.h"
#include "game/screens/UIComponents/VevezCupComponent.h"
#include "game/screens/UIComponents/WardrobeComponent.h"
#include "game/screens/UIComponents/WinComponent.h"
#include "game/screens/UIComponents/ZurezorChallengeComponent.h"
#include "game/screens/UIComponents/ZurezorFailComponent.h"

namespace Content {

// Makes a new panel on each call, so documents meant to share a panel must be given the same
// pointer. Keeping a 1080 x 1920 reference whole in a 1920 x 1080 window allows a scale of at most
// 1080 / 1920 = 0.5625, set by the height. The width then covers 1920 / 0.5625, about 3413 units,
// so a document has to cope with a panel much wider than its reference.
std::shared_ptr<Engine::UI::Panel> FittedPanel(Engine::Vector2 reference) {
    Engine::UI::PanelSettings settings;
    settings.scaleMode = Engine::UI::PanelScaleMode::ScaleWithScreenSize;
    settings.referenceResolution = reference;
    settings.screenMatch = Engine::UI::ScreenMatch::Expand;
    return Engine::UI::Panel::Create(settings);
}

namespace {

// Above every screen and overlay: an ad covers the whole game while it plays.
constexpr float AD_OVERLAY_ORDER = 1000.0f;

// Takes the settings because the player count differs between scenes; the pictures are the same
// everywhere. The result goes back as the base pointer, since BuildScreens still has to give it
// its name and document.
UI::UIComponent* AddPlay(Engine::GameObject& screen, const ScreenSettings& settings) {
    auto* play = screen.AddComponent<UIComponents::PlayComponent>();
    play->PlayersEnabled = settings.playersEnabled;
    play->Run = Picture("images/run.svg");
    play->Walk = Picture("images/walk.svg");
    play->Oil = Picture("images/oil.svg");
    play->Mind = Picture("images/mind.svg");
    return play;
}

// Either lobby display, the current or the older one.
template <class Lobby>
UI::UIComponent* AddLobby(Engine::GameObject& screen) {
    // Lobby needs just the fields Run and Walk and a conversion to the screen base, so both
    // displays can be filled here without sharing a type that declares those fields.
    auto* lobby = screen.AddComponent<Lobby>();
    lobby->Run = Picture("images/run.svg");
    lobby->Walk = Picture("images/walk.svg");
    return lobby;
}

UI::UIComponent* AddMachine(Engine::GameObject& screen) {
    auto* machine = screen.AddComponent<UIComponents::MachineComponent>();
    // The order fixes the index of each grade: 0 is f, 1 is c, 2 is b and 3 is a. A picture that
    // does not load is still pushed, as null, so the grades after it keep their places.
    for (const char* grade : {"f", "c", "b", "a"}) {
        machine->GradesSprites.push_back(Picture(std::string("images/grade-") + grade + ".svg"));
    }
    return machine;
}

UI::UIComponent* AddBattlepass(Engine::GameObject& screen) {
    auto* pass = screen.AddComponent<UIComponents::BattlepassComponent>();
    // The same card file also serves the rooms pass and the companion picker, so replacing it
    // changes the item picture on all three screens.
    pass->BpItem = Picture("images/bp-card.svg");
    pass->BpCharacter = Picture("images/bp-character.svg");
    pass->BpSkin = Picture("images/bp-skin.svg");
    pass->BpMechanic = Picture("images/bp-mechanic.svg");
    return pass;
}

UI::UIComponent* AddBpRooms(Engine::GameObject& screen) {
    auto* rooms = screen.AddComponent<UIComponents::BpRoomsComponent>();
    rooms->BpItem = Picture("images/bp-card.svg");
    rooms->RoomSprite = Picture("images/bp-room.svg");
    return rooms;
}

UI::UIComponent* AddVevezCup(Engine::GameObject& screen) {
    auto* cup = screen.AddComponent<UIComponents::VevezCupComponent>();
    cup->TableLink = "https://cup.halvane.games/table";
    // Kept in the order of the videos' numbers, one ahead of the index: entry 0 is video 1 and
    // entry 3 is video 4.
    cup->VideoLinks = {"https://cup.halvane.games/videos/1", "https://cup.halvane.games/videos/2",
                       "https://cup.halvane.games/videos/3", "https://cup.halvane.games/videos/4"};
    return cup;
}

// The screen's own component where it has one, else the screen base.
UI::UIComponent* AddComponent(Engine::GameObject& screen, Types::UIName ui, const ScreenSettings& settings) {
    // Each branch adds one component and returns it, so the caller gets a component to wire for
    // whatever value it passes. Scene settings reach just two branches, the in-run display and the
    // vending screen. A new UIName value with no case here falls silently to the default.
    switch (ui) {
        case Types::UIName::Play:
            return AddPlay(screen, settings);
        case Types::UIName::Machine:
            return AddMachine(screen);
        case Types::UIName::LobbyNew:
            return AddLobby<UIComponents::LobbyNewComponent>(screen);
        case Types::UIName::Death:
            return screen.AddComponent<UIComponents::DeathComponent>();
        case Types::UIName::Win:
            return screen.AddComponent<UIComponents::WinComponent>();
        // The braces give the local variable its own scope; without them the later case labels
        // would jump past its initialisation, which C++ rejects. The companion picker's case has
        // them for the same reason.
        case Types::UIName::Vending: {
            auto* vending = screen.AddComponent<UIComponents::VendingComponent>();
            vending->IsMultiplayer = settings.isMultiplayer;
            return vending;
        }
        case Types::UIName::Menu:
            return screen.AddComponent<UIComponents::MenuComponent>();
        case Types::UIName::CharacterUnlock:
            return screen.AddComponent<UIComponents::CharacterUnlockComponent>();
        case Types::UIName::CharacterIntro:
            return screen.AddComponent<UIComponents::CharacterIntroComponent>();
        case Types::UIName::Cards:
            return screen.AddComponent<UIComponents::CardsComponent>();
        case Types::UIName::Battlepass:
            return AddBattlepass(screen);
        case Types::UIName::BpRooms:
            return AddBpRooms(screen);
        case Types::UIName::SkinsMenu:
            return screen.AddComponent<UIComponents::SkinsMenuComponent>();
        case Types::UIName::Wardrobe:
            return screen.AddComponent<UIComponents::WardrobeComponent>();
        case Types::UIName::SaveOil:
            return screen.AddComponent<UIComponents::SaveOilComponent>();
        case Types::UIName::LoseOil:
            return screen.AddComponent<UIComponents::LoseOilComponent>();
        case Types::UIName::Dialog:
            return screen.AddComponent<UIComponents::DialogComponent>();
        case Types::UIName::Hint:
            return screen.AddComponent<UIComponents::HintComponent>();
        case Types::UIName::Loading:
            return screen.AddComponent<UIComponents::LoaderComponent>();
        case Types::UIName::Stats:
            return screen.AddComponent<UIComponents::StatsComponent>();
        case Types::UIName::IntroCinematic:
            return screen.AddComponent<UIComponents::IntroCinematicComponent>();
        case Types::UIName::PrologueFinish:
            return screen.AddComponent<UIComponents::PrologueFinishComponent>();
        case Types::UIName::Store:
            return screen.AddComponent<UIComponents::StoreComponent>();
        case Types::UIName::Lobby:
            return AddLobby<UIComponents::LobbyComponent>(screen);
        case Types::UIName::ClaimStars:
            return screen.AddComponent<UIComponents::ClaimStarsComponent>();
        case Types::UIName::VevezCup:
            return AddVevezCup(screen);
        case Types::UIName::Scoreboard:
            return screen.AddComponent<UIComponents::ScoreboardComponent>();
        case Types::UIName::ScoreboardAuth:
            return screen.AddComponent<UIComponents::ScoreboardAuthComponent>();
        case Types::UIName::ScoreboardSubmit:
            return screen.AddComponent<UIComponents::ScoreboardSubmitComponent>();
        case Types::UIName::ZurezorChallenge:
            return screen.AddComponent<UIComponents::ZurezorChallengeComponent>();
        case Types::UIName::ZurezorFail:
            return screen.AddComponent<UIComponents::ZurezorFailComponent>();
        case Types::UIName::ElevatorSelect:
            return screen.AddComponent<UIComponents::ElevatorSelectComponent>();
        case Types::UIName::ElevatorKey:
            return screen.AddComponent<UIComponents::ElevatorKeyComponent>();
        case Types::UIName::MpExitReason:
            return screen.AddComponent<UIComponents::MpExitReasonComponent>();
        case Types::UIName::Rabubas: {
            auto* picker = screen.AddComponent<UIComponents::RabubasComponent>();
            picker->BpItem = Picture("images/bp-card.svg");
            picker->RabubaSprite = Picture("images/rabuba-card.svg");
            return picker;
        }
        case Types::UIName::SettingsScene:
            return screen.AddComponent<UIComponents::SettingsSceneComponent>();
        default:
            // A screen with no class of its own still gets a component, so BuildScreens can set
            // the name and the document without a null check.
            return screen.AddComponent<UI::UIComponent>();
    }
}

// Laid out on the smaller panel: the in-run display and the lobby's, the run's overlay and end screens over the
// 3D view, the screens shown between its floors, the statistics that close it, the hint over the
// view, the loading screen, the battle pass and the rooms pass between rides (their strips are
// measured on this panel), the companion picker, the graphics setting, the wardrobe's stick and the
// online elevator's screens. One name a line,
// so that screens added side by side merge cleanly.
bool OnPlayPanel(Types::UIName ui) {
    using Types::UIName;
    // A name left out of this list is not an error: its screen lands on the 1080 x 1920 panel,
    // where the same measurements come out smaller. Moving a name in or out therefore means
    // checking its document's sizes against the other panel.
    static constexpr UIName ON_PLAY_PANEL[] = {
        UIName::Play,
        UIName::LobbyNew,
        UIName::Lobby,
        UIName::Machine,
        UIName::Death,
        UIName::Win,
        UIName::Vending,
        UIName::Cards,
        UIName::Stats,
        UIName::Hint,
        UIName::Loading,
        UIName::Battlepass,
        UIName::BpRooms,
        UIName::Wardrobe,
        UIName::Scoreboard,
        UIName::ScoreboardAuth,
        UIName::ScoreboardSubmit,
        UIName::ZurezorChallenge,
        UIName::ZurezorFail,
        UIName::ElevatorSelect,
        UIName::ElevatorKey,
        UIName::MpExitReason,
        UIName::Rabubas,
        UIName::SettingsScene,
    };
    // A plain linear search is enough, as BuildScreens asks once per screen while building.
    return std::find(std::begin(ON_PLAY_PANEL), std::end(ON_PLAY_PANEL), ui) != std::end(ON_PLAY_PANEL);
}

}  // namespace

Engine::UI::PictureRef Picture(const std::string& relative) {
    auto picture = Engine::UI::Picture::FromFile(Path(relative));
    // The result must be tested before its value is taken. The failure is logged with the relative
    // path and turned into null, so one bad file costs a picture and not the whole scene; code
    // that draws these references has to allow for null.
    if (!picture.IsOk()) {
        Engine::Log::Error("screens: the picture " + relative + " did not load: " + picture.Error());
        return nullptr;
    }
    // Moves the picture out of the local result, which is not used again.
    return std::move(picture).Value();
}

// Keeps a fixed order: the root first, then the two panels, then each screen complete with
// component and document, and last the components on the root that deal with the screens as a
// whole.
Engine::GameObject* BuildScreens(const ScreenSettings& settings) {
    using Engine::GameObject;
    GameObject* root = GameObject::Create("Screens");
    // The screens are designed on a 1080 x 1920 panel and scaled to whatever the window is; the
    // run's own screens and the cards on a 720 x 1280 one, where buttons come out thumb-sized.
    std::shared_ptr<Engine::UI::Panel> panel = FittedPanel({1080.0f, 1920.0f});
    // Both panels are made once, before the loop, so that the screens share two panels instead of
    // having one each.
    std::shared_ptr<Engine::UI::Panel> playPanel = FittedPanel({720.0f, 1280.0f});
    // Taking Play as the example: an object named Play is created under the root, AddPlay gives it
    // its component, OnPlayPanel returns true so it goes on the 720 x 1280 panel, and its source
    // is ui/screens/Play.xml. Adding or renaming a UIName value therefore also means adding or
    // renaming its document file.
    for (Types::UIName ui : Engine::EnumNames<Types::UIName>::Values()) {
        const std::string name(Engine::ToString(ui));
        GameObject* screen = GameObject::Create(name, &root->transform());
        // The screen's component goes before the document so that its show action sees the fresh tree.
        UI::UIComponent* component = AddComponent(*screen, ui, settings);
        // Set after the component has been constructed, so a component's constructor cannot rely
        // on its UIName, nor on the document assigned at the end of this loop.
        component->UIName = ui;
        auto* document = screen->AddComponent<Engine::UI::UIDocument>();
        document->SetPanel(OnPlayPanel(ui) ? playPanel : panel);
        document->SetSource(Path("ui/screens/" + name + ".xml"));
        // The document is created after the component, so the link between them can be made no
        // earlier than this.
        component->document = document;
    }
    // Added after the loop, when all the screens stand under the root with their names and
    // documents set.
    root->AddComponent<UI::UIController>();
    root->AddComponent<UIComponents::GraphicsSetting>();
    // Off as authored: the interface listener turns it on only while no scene listener is registered.
    auto* listener = root->AddComponent<Engine::AudioListener>();
    listener->SetEnabled(false);
    // Receives the listener just switched off above, and is the one to switch it; both sit on the
    // root, so they share its lifetime.
    root->AddComponent<Sound::UIAudioListener>()->Listener = listener;
    return root;
}

Engine::GameObject* BuildAdOverlay() {
    // A root of its own: the screen manager must not take it for one of its screens.
    Engine::GameObject* overlay = Engine::GameObject::Create("AdOverlay", nullptr, false);
    // Everything is wired while the object is inactive, so whoever holds the returned overlay has
    // only to activate it to show the advert.
    auto* ad = overlay->AddComponent<UIComponents::AdOverlayComponent>();
    auto* document = overlay->AddComponent<Engine::UI::UIDocument>();
    ad->Document = document;
    // A panel of its own, though it has the play panel's size: the main scene builds its services,
    // and this overlay with them, before the screens and their panels exist.
    document->SetPanel(FittedPanel({720.0f, 1280.0f}));
    document->SetSortingOrder(AD_OVERLAY_ORDER);
    document->SetSource(Path("ui/ads/HouseAd.xml"));
    return overlay;
}

// With `manual` false the caller should set InitialState on the returned machine straight away, as
// the main scene does; with true, something in the scene has to request a state.
Core::CoreReducer* BuildStateMachine(bool manual) {
    auto* reducer = Engine::GameObject::Create("CoreReducer")->AddComponent<Core::CoreReducer>();
    reducer->IsManual = manual;
    return reducer;
}

Engine::GameObject* BuildCards() {
    Engine::GameObject* cards = Engine::GameObject::Create("Cards");
    cards->AddComponent<::Cards::CardsController>();
    auto* sprites = cards->AddComponent<::Cards::CardsSpriteRegistry>();
    // Cards and Sprites are parallel lists: entry i of one belongs to entry i of the other. Both
    // are pushed in the same pass, and a missing picture is pushed as null, so a failed load
    // cannot shift the pictures of later cards.
    for (Types::Cards card : Engine::EnumNames<Types::Cards>::Values()) {
        sprites->Cards.push_back(card);
        sprites->Sprites.push_back(Picture("images/cards/" + std::string(Engine::ToString(card)) + ".svg"));
    }
    return cards;
}

void BuildScreenStage() {
    // The game state comes before the screens and the state machine, the same order as in the main
    // scene.
    Engine::GameObject::Create("GameState")->AddComponent<Core::GameState>();
    auto* camera = Engine::GameObject::Create("Main Camera")->AddComponent<Engine::Camera>();
    camera->clearFlags = Engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Engine::Color(0.05f, 0.06f, 0.1f);
    // Uses the default settings, so these are the single-player copies: no player count, and the
    // vending screen not marked as multiplayer.
    BuildScreens();
    BuildStateMachine(true);
}

}  // namespace Content
