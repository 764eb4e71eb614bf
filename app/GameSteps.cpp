#include "app/GameSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/CharacterSteps.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Automation.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UIDocument.h"
#include "engine/ui/VisualElement.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/ProfileValues.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/core/Types/State.h"
#include "game/core/Types/UIName.h"
#include "game/core/UI/UIComponent.h"
#include "game/core/UI/UIController.h"
#include "game/online/External/AdsController.h"
#include "game/online/Multiplayer/MpState.h"
#include "game/online/Multiplayer/NetworkTransform.h"
#include "game/online/Multiplayer/NetworkedObject.h"
#include "game/online/Multiplayer/SessionRunner.h"

namespace App {
namespace {

// One of the enumeration's names; a fault says which is not known.
template <class E>
std::optional<E> ReadName(StepFields& fields, std::string_view field, const char* what) {
    if (!fields.Has(field)) return std::nullopt;
    std::string name = fields.Text(field);
    std::optional<E> value = Engine::Parse<E>(name);
    if (!name.empty() && !value) fields.Fault(std::string(what) + " '" + name + "' is not a known name");
    return value;
}

UI::UIComponent* ShownScreen() {
    UI::UIController* screens = UI::UIController::Current();
    return screens ? screens->Shown() : nullptr;
}

// What a tap step names while an ad plays, in place of the screen under it.
constexpr std::string_view AD_NAME = "HouseAd";

// The house advert's document while an ad plays: it lies over every screen and takes the player's
// taps, so a step taps it rather than what it covers. Null while no ad plays.
Engine::UI::UIDocument* PlayingAd() {
    External::AdsController* ads = External::AdsController::Current();
    Engine::GameObject* overlay = ads ? ads->Overlay.Get() : nullptr;
    if (!overlay || !overlay->activeInHierarchy()) return nullptr;
    return overlay->GetComponent<Engine::UI::UIDocument>();
}

std::string ShownName() {
    UI::UIComponent* shown = ShownScreen();
    return shown ? std::string(Engine::ToString(shown->UIName)) : std::string("none");
}

// One GameState field an expect step can name: a number, a flag, a value name or a text.
struct Field {
    enum class Kind { Whole, Real, Flag, Name, Text };
    Kind kind = Kind::Whole;
    // Whole numbers, reals and flags (1 or 0) as a number.
    std::function<double(const Core::GameState&)> number;
    // Every kind as a result line and a mismatch show it: 3, 0.5, true, Library, the text itself.
    std::function<std::string(const Core::GameState&)> shown;
    // Names only: the enumeration's value names.
    std::vector<std::string_view> names;
};

std::string ShowNumber(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

template <class T, class Read>
Field FieldOf(Read read) {
    Field field;
    if constexpr (std::is_same_v<T, bool>) {
        field.kind = Field::Kind::Flag;
        field.number = [read](const Core::GameState& game) { return read(game) ? 1.0 : 0.0; };
        field.shown = [read](const Core::GameState& game) { return std::string(read(game) ? "true" : "false"); };
    } else if constexpr (std::is_enum_v<T>) {
        field.kind = Field::Kind::Name;
        field.shown = [read](const Core::GameState& game) { return std::string(Engine::ToString(read(game))); };
        const auto& names = Engine::EnumNames<T>::Names();
        field.names.assign(names.begin(), names.end());
    } else if constexpr (std::is_integral_v<T>) {
        field.kind = Field::Kind::Whole;
        field.number = [read](const Core::GameState& game) { return static_cast<double>(read(game)); };
        field.shown = [read](const Core::GameState& game) { return std::to_string(read(game)); };
    } else if constexpr (std::is_floating_point_v<T>) {
        field.kind = Field::Kind::Real;
        field.number = [read](const Core::GameState& game) { return static_cast<double>(read(game)); };
        field.shown = [read](const Core::GameState& game) { return ShowNumber(read(game)); };
    } else {
        static_assert(std::is_same_v<T, std::string>, "a field is a number, a flag, a name or a text");
        field.kind = Field::Kind::Text;
        field.shown = [read](const Core::GameState& game) { return read(game); };
    }
    return field;
}

template <class T>
Field Member(T Core::GameState::*member) {
    return FieldOf<T>([member](const Core::GameState& game) { return game.*member; });
}

template <class T>
Field Getter(T (Core::GameState::*getter)() const) {
    return FieldOf<T>([getter](const Core::GameState& game) { return (game.*getter)(); });
}

// Every GameState field of one value, by its name in GameState.h; the maps and lists are left out.
const std::map<std::string, Field, std::less<>>& Fields() {
#define RUN_FIELD(name) \
    { #name, Member(&Core::GameState::name) }
#define SAVED_FIELD(key, name, type, initial) {#name, Getter(&Core::GameState::name)},
    static const std::map<std::string, Field, std::less<>> fields = {
        PROFILE_VALUES(SAVED_FIELD, PROFILE_VALUES_SKIP) RUN_FIELD(PrevExp),
        RUN_FIELD(prevState),
        RUN_FIELD(state),
        RUN_FIELD(Character),
        RUN_FIELD(CurrentSkin),
        RUN_FIELD(Hearts),
        RUN_FIELD(Stamina),
        RUN_FIELD(IsRunning),
        RUN_FIELD(IsDowned),
        RUN_FIELD(EyeCount),
        RUN_FIELD(PlayerInWater),
        RUN_FIELD(HorseMilkActive),
        RUN_FIELD(SlowDebuffActive),
        RUN_FIELD(SpeedMod),
        RUN_FIELD(TechMod),
        RUN_FIELD(ChordySpecialDelay),
        RUN_FIELD(RazzySpecialDelay),
        RUN_FIELD(CelestiaSpecialDelay),
        RUN_FIELD(CelestiaHasSave),
        RUN_FIELD(IsSnapAvailable),
        RUN_FIELD(RoroTime),
        RUN_FIELD(FreezeTime),
        RUN_FIELD(BlizzardActive),
        RUN_FIELD(IsLightOn),
        RUN_FIELD(TotalMachines),
        RUN_FIELD(FinishedMachines),
        RUN_FIELD(UnsafeOil),
        RUN_FIELD(AnimationUnsafeOil),
        RUN_FIELD(AnimationHomeOil),
        RUN_FIELD(RoomIndex),
        RUN_FIELD(Room),
        RUN_FIELD(PreviewItem),
        RUN_FIELD(RespawnPrice),
        RUN_FIELD(CurrentRespawnPrice),
        RUN_FIELD(CheckClicked),
        RUN_FIELD(CheckPaused),
        RUN_FIELD(BarCheckHit),
        RUN_FIELD(BarCheckProgres),
        RUN_FIELD(HasSubmit),
        RUN_FIELD(HasScoreboard),
        RUN_FIELD(ScoreboardName),
        RUN_FIELD(Hint),
        RUN_FIELD(CinematicFrame),
        RUN_FIELD(EncountersCount),
        RUN_FIELD(ZurezorLevelStage),
        RUN_FIELD(ZurezorChallengeFailsCount),
        RUN_FIELD(BpRoom),
        RUN_FIELD(RabubaMenuIndex),
        RUN_FIELD(IsMultiplayer),
        RUN_FIELD(IsPrivateSession),
        RUN_FIELD(IsJoiningSession),
        RUN_FIELD(SessionKey),
        RUN_FIELD(MpExitReason),
    };
#undef RUN_FIELD
#undef SAVED_FIELD
    return fields;
}

const char* KindName(Field::Kind kind) {
    switch (kind) {
        case Field::Kind::Whole:
        case Field::Kind::Real:
            return "a number";
        case Field::Kind::Flag:
            return "a flag";
        case Field::Kind::Name:
            return "a name";
        case Field::Kind::Text:
            return "a text";
    }
    return "";
}

std::string Join(const std::vector<std::string_view>& names) {
    std::string joined;
    for (std::string_view name : names) joined += (joined.empty() ? "" : ", ") + std::string(name);
    return joined;
}

// Wider than any count or price the game keeps, and every whole number in it is exact as a double.
constexpr double MAX_COMPARED = 1e15;

// {"field": "TotalMachines", "atLeast": 1}: one field compared with what the step gives.
struct FieldCheck {
    std::string name;
    const Field* field = nullptr;  // in the static table
    std::optional<double> equalsNumber;
    std::optional<std::string> equalsText;  // names and texts
    std::optional<double> atLeast;
    std::optional<double> atMost;

    std::string Mismatch(const Core::GameState& game) const {
        std::string have = field->shown(game);
        std::string wanted;
        auto want = [&wanted](const std::string& what) { wanted += (wanted.empty() ? "" : " and ") + what; };
        if (equalsText && have != *equalsText) want(*equalsText);
        if (equalsNumber && !Equal(game))
            want(field->kind == Field::Kind::Flag ? (*equalsNumber ? "true" : "false") : ShowNumber(*equalsNumber));
        if (atLeast && field->number(game) < *atLeast) want("at least " + ShowNumber(*atLeast));
        if (atMost && field->number(game) > *atMost) want("at most " + ShowNumber(*atMost));
        return wanted.empty() ? std::string() : name + " is " + have + ", not " + wanted;
    }

private:
    bool Equal(const Core::GameState& game) const {
        // A real holds a float: 0.3 in a file is the float nearest to 0.3, as the game's own 0.3 is.
        if (field->kind == Field::Kind::Real) {
            return static_cast<float>(field->number(game)) == static_cast<float>(*equalsNumber);
        }
        return field->number(game) == *equalsNumber;
    }
};

// The "field" of an expect and what it is compared with; nothing when the step names no field.
std::optional<FieldCheck> ReadFieldCheck(StepFields& checks) {
    // Each asked on its own, so that every one present counts as a known key.
    const bool equals = checks.Has("equals");
    const bool atLeast = checks.Has("atLeast");
    const bool atMost = checks.Has("atMost");
    if (!checks.Has("field")) {
        if (equals || atLeast || atMost)
            checks.Fault("'expect.equals', 'atLeast' and 'atMost' compare a 'field': name one");
        return std::nullopt;
    }
    FieldCheck check;
    check.name = checks.Text("field");
    if (check.name.empty()) return std::nullopt;
    auto found = Fields().find(check.name);
    if (found == Fields().end()) {
        std::vector<std::string_view> known;
        for (const auto& [name, field] : Fields()) known.push_back(name);
        checks.Fault("'expect.field' names no GameState field '" + check.name + "' (fields: " + Join(known) + ")");
        return std::nullopt;
    }
    check.field = &found->second;
    const Field::Kind kind = check.field->kind;
    const bool numeric = kind == Field::Kind::Whole || kind == Field::Kind::Real;
    if (!equals && !atLeast && !atMost) {
        checks.Fault("'expect.field' " + check.name + " needs 'equals'" + (numeric ? ", 'atLeast' or 'atMost'" : ""));
    }
    if ((atLeast || atMost) && !numeric) {
        checks.Fault("'expect.atLeast' and 'atMost' compare numbers, and " + check.name + " is " + KindName(kind));
    }
    if (equals) {
        switch (kind) {
            case Field::Kind::Whole:
                check.equalsNumber = static_cast<double>(
                    checks.Integer("equals", -static_cast<int64_t>(MAX_COMPARED), static_cast<int64_t>(MAX_COMPARED)));
                break;
            case Field::Kind::Real:
                check.equalsNumber = checks.Number("equals", -MAX_COMPARED, MAX_COMPARED);
                break;
            case Field::Kind::Flag:
                check.equalsNumber = checks.Flag("equals") ? 1.0 : 0.0;
                break;
            case Field::Kind::Text:
                check.equalsText = checks.Text("equals");
                break;
            case Field::Kind::Name: {
                check.equalsText = checks.Text("equals");
                const std::vector<std::string_view>& names = check.field->names;
                if (!check.equalsText->empty() &&
                    std::find(names.begin(), names.end(), *check.equalsText) == names.end()) {
                    checks.Fault("'expect.equals' '" + *check.equalsText + "' is not a value of " + check.name + " (" +
                                 Join(names) + ")");
                }
                break;
            }
        }
    }
    if (atLeast && numeric) check.atLeast = checks.Number("atLeast", -MAX_COMPARED, MAX_COMPARED);
    if (atMost && numeric) check.atMost = checks.Number("atMost", -MAX_COMPARED, MAX_COMPARED);
    return check;
}

// {"label": "Floors", "text": "2"}: the text a visible label of the shown screen reads, as a player
// reads it (a count-up, for one, only once it has landed).
struct LabelCheck {
    std::string name;
    std::string text;

    std::string Mismatch() const {
        UI::UIComponent* shown = ShownScreen();
        Engine::UI::VisualElement* root = shown ? shown->Root() : nullptr;
        auto* label = root ? dynamic_cast<Engine::UI::TextElement*>(Engine::UI::FindVisible(root, name)) : nullptr;
        if (!label) return "no visible label '" + name + "' on the " + ShownName() + " screen";
        if (label->text() != text) return "label " + name + " reads '" + label->text() + "', not '" + text + "'";
        return {};
    }
};

std::optional<LabelCheck> ReadLabelCheck(StepFields& checks) {
    const bool text = checks.Has("text");
    if (!checks.Has("label")) {
        if (text) checks.Fault("'expect.text' is what a 'label' reads: name one");
        return std::nullopt;
    }
    LabelCheck check{checks.Text("label"), {}};
    if (!text) checks.Fault("'expect.label' " + check.name + " needs the 'text' it reads");
    if (text) check.text = checks.Text("text");
    return check;
}

// {"shows": "Alice"}: some visible label of the shown screen reads exactly that text, wherever it
// stands: a name on a board whose order the run does not decide.
struct ShowsCheck {
    std::string text;

    std::string Mismatch() const {
        UI::UIComponent* shown = ShownScreen();
        Engine::UI::VisualElement* root = shown ? shown->Root() : nullptr;
        if (!root) return "no screen is shown to read '" + text + "' on";
        // Laid out first, as a tap is: what the screen hid in this frame is gone for the player already.
        if (Engine::UI::Panel* panel = shown->document ? shown->document->panel() : nullptr) panel->Layout();
        std::string read;
        for (Engine::UI::TextElement* label : root->Query<Engine::UI::TextElement>()) {
            if (!label->IsVisibleInHierarchy() || label->text().empty()) continue;
            if (label->text() == text) return {};
            read += (read.empty() ? "'" : ", '") + label->text() + "'";
        }
        return "no visible label of the " + ShownName() + " screen reads '" + text + "' (they read " +
               (read.empty() ? std::string("nothing") : read) + ")";
    }
};

std::optional<ShowsCheck> ReadShowsCheck(StepFields& checks) {
    if (!checks.Has("shows")) return std::nullopt;
    return ShowsCheck{checks.Text("shows")};
}

// {"players": 3, "characters": 3, "othersMoved": 1, "downed": 1}: the online session as this peer has
// it: how many players are in it, how many player characters stand in this peer's scene, how many of
// the other players' characters this peer has seen a metre or more away from where they were spawned,
// and how many player characters this peer sees lying downed.
struct SessionCheck {
    static constexpr float MOVED = 1.0f;
    std::optional<int64_t> players;
    std::optional<int64_t> characters;
    std::optional<int64_t> othersMoved;
    std::optional<int64_t> downed;

    std::string Mismatch() const {
        Multiplayer::SessionRunner* runner = Multiplayer::SessionRunner::Current();
        if (!runner || !runner->IsRunning()) return "no online session is running";
        std::string mismatch;
        const auto inSession = static_cast<int64_t>(runner->Runner().ActivePlayers().size());
        if (players && inSession != *players) {
            mismatch = "players are " + std::to_string(inSession) + ", not " + std::to_string(*players);
        }
        int64_t standing = 0;
        int64_t moved = 0;
        int64_t lying = 0;
        for (const Multiplayer::NetworkedObject* object : runner->Objects()) {
            if (!(object->Flags & Engine::Wire::PLAYER_CHARACTER) || !object->gameObject().activeInHierarchy())
                continue;
            ++standing;
            if (const auto* state = object->gameObject().GetComponent<Multiplayer::MpState>();
                state && state->IsDowned())
                ++lying;
            const auto* pose = object->Behaviour<Multiplayer::NetworkTransform>();
            if (pose && !object->HasStateAuthority() &&
                (object->transform().position() - pose->SpawnPosition()).Magnitude() >= MOVED) {
                ++moved;
            }
        }
        if (othersMoved && moved != *othersMoved) {
            mismatch += (mismatch.empty() ? "" : "; ") + std::string("other characters moved are ") +
                        std::to_string(moved) + ", not " + std::to_string(*othersMoved);
        }
        if (characters && standing != *characters) {
            mismatch += (mismatch.empty() ? "" : "; ") + std::string("characters are ") + std::to_string(standing) +
                        ", not " + std::to_string(*characters);
        }
        if (downed && lying != *downed) {
            mismatch += (mismatch.empty() ? "" : "; ") + std::string("characters downed are ") + std::to_string(lying) +
                        ", not " + std::to_string(*downed);
        }
        return mismatch;
    }
};

std::optional<SessionCheck> ReadSessionCheck(StepFields& checks) {
    SessionCheck check;
    if (checks.Has("players")) check.players = checks.Integer("players", 0, Engine::Wire::MAX_PLAYERS);
    if (checks.Has("characters")) check.characters = checks.Integer("characters", 0, Engine::Wire::MAX_PLAYERS);
    if (checks.Has("othersMoved")) check.othersMoved = checks.Integer("othersMoved", 0, Engine::Wire::MAX_PLAYERS);
    if (checks.Has("downed")) check.downed = checks.Integer("downed", 0, Engine::Wire::MAX_PLAYERS);
    if (!check.players && !check.characters && !check.othersMoved && !check.downed) return std::nullopt;
    return check;
}

struct Expectation {
    std::optional<Types::State> state;
    std::optional<Types::UIName> screen;
    std::optional<FieldCheck> field;
    std::optional<LabelCheck> label;
    std::optional<SessionCheck> session;
    std::optional<ShowsCheck> shows;

    // What differs from the expectation, or empty text when everything holds.
    std::string Mismatch() const {
        std::string mismatch;
        auto add = [&mismatch](const std::string& what) {
            if (!what.empty()) mismatch += (mismatch.empty() ? "" : "; ") + what;
        };
        const Core::GameState* game = Core::GameState::Current();
        if (state) {
            std::string have = game ? std::string(Engine::ToString(game->state)) : std::string("none (no GameState)");
            std::string want(Engine::ToString(*state));
            if (have != want) add("state is " + have + ", not " + want);
        }
        if (screen) {
            std::string have = ShownName();
            std::string want(Engine::ToString(*screen));
            if (have != want) add("screen is " + have + ", not " + want);
        }
        if (field) add(game ? field->Mismatch(*game) : field->name + " cannot be read: there is no GameState");
        if (label) add(label->Mismatch());
        if (session) add(session->Mismatch());
        if (shows) add(shows->Mismatch());
        return mismatch;
    }

    // The result line shows the field's value when it matched.
    std::vector<std::pair<std::string, std::string>> Details() const {
        const Core::GameState* game = Core::GameState::Current();
        if (!field || !game) return {};
        return {{field->name, field->field->shown(*game)}};
    }
};

// One key pressed to type a character, with Shift held for a capital.
struct Keystroke {
    Engine::KeyCode key = Engine::KeyCode::None;
    bool shift = false;
};

// The keystroke that types `c` into a focused text field; None for a character no key types there.
Keystroke KeystrokeFor(char c) {
    using Engine::KeyCode;
    if (c >= 'a' && c <= 'z') return {static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a')), false};
    if (c >= 'A' && c <= 'Z') return {static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A')), true};
    if (c >= '0' && c <= '9') return {static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0')), false};
    if (c == ' ') return {KeyCode::Space, false};
    if (c == '-') return {KeyCode::Minus, false};
    if (c == '=') return {KeyCode::Equals, false};
    return {};
}

// Longer than any text a field of the game takes.
constexpr size_t MAX_TYPED = 256;

// {"type": "eu-1A2B-345", "into": "ElevatorKeyField", "clear": true}: taps the field on the shown
// screen and types into it key by key, one press a frame (down, then up the next), as a player does.
StepRun TypeInto(std::string field, std::vector<Keystroke> typed, bool clear) {
    struct Typing {
        std::weak_ptr<Engine::UI::VisualElement> field;
        std::vector<Keystroke> strokes;
        size_t next = 0;
        bool started = false;
        bool pressed = false;  // the last stroke's keys are down
    };
    auto typing = std::make_shared<Typing>();
    return [field, typed = std::move(typed), clear, typing]() -> StepStatus {
        using Engine::Input;
        using Engine::KeyCode;
        if (!typing->started) {
            typing->started = true;
            UI::UIComponent* shown = ShownScreen();
            Engine::UI::VisualElement* root = shown ? shown->Root() : nullptr;
            auto* box = root ? dynamic_cast<Engine::UI::TextField*>(Engine::UI::FindVisible(root, field)) : nullptr;
            if (!box)
                return StepStatus::Failed("no visible text field '" + field + "' on the " + ShownName() + " screen");
            if (StepStatus tapped = TapVisible(field); tapped.kind != StepStatus::Kind::Done) return tapped;
            if (!box->isFocused()) return StepStatus::Failed("the tap on '" + field + "' did not give it the focus");
            typing->field = box->weak_from_this();
            // What the field holds goes first, a backspace a character, as a player empties it.
            if (clear) typing->strokes.assign(Engine::Utf8::Count(box->value()), Keystroke{KeyCode::Backspace, false});
            typing->strokes.insert(typing->strokes.end(), typed.begin(), typed.end());
            if (typing->strokes.empty()) return StepStatus::Done({{"value", box->value()}});
        }
        auto release = [&typing] {
            const Keystroke& last = typing->strokes[typing->next - 1];
            Input::QueueKey(last.key, false);
            if (last.shift) Input::QueueKey(KeyCode::LeftShift, false);
            typing->pressed = false;
        };
        auto box = std::dynamic_pointer_cast<Engine::UI::TextField>(typing->field.lock());
        if (!box || !box->isFocused()) {
            // A key left down would go on being held by the game once the field is gone.
            if (typing->pressed) release();
            return StepStatus::Failed("'" + field + "' lost the focus with " +
                                      std::to_string(typing->strokes.size() - typing->next) + " keys still to press");
        }
        if (typing->pressed) {
            release();
            return StepStatus::Running();
        }
        if (typing->next == typing->strokes.size()) return StepStatus::Done({{"value", box->value()}});
        const Keystroke& stroke = typing->strokes[typing->next++];
        if (stroke.shift) Input::QueueKey(KeyCode::LeftShift, true);
        Input::QueueKey(stroke.key, true);
        typing->pressed = true;
        return StepStatus::Running();
    };
}

}  // namespace

// A document drawn over the shown screen (the gallery's picture list) that shows a visible element
// named `name`: a finger would land on it first. The topmost such document, or null.
Engine::UI::UIDocument* OverlayShowing(const UI::UIComponent& shown, const std::string& name) {
    const float shownOrder = shown.document ? shown.document->sortingOrder() : 0.0f;
    Engine::UI::UIDocument* top = nullptr;
    for (Engine::UI::UIDocument* document : Engine::World::Current().FindObjectsOfType<Engine::UI::UIDocument>()) {
        if (document == shown.document || !document->isActiveAndEnabled() || document->sortingOrder() <= shownOrder ||
            !document->panel() || (top && top->sortingOrder() >= document->sortingOrder())) {
            continue;
        }
        document->panel()->Layout();
        Engine::UI::VisualElement* root = document->rootVisualElement();
        if (root && Engine::UI::FindVisible(root, name)) top = document;
    }
    return top;
}

StepStatus TapVisible(const std::string& name) {
    Engine::UI::UIDocument* ad = PlayingAd();
    UI::UIComponent* shown = ShownScreen();
    if (!ad && !shown) return StepStatus::Failed("no screen is shown to tap '" + name + "' on");
    // The advert takes every tap while it plays; otherwise a document drawn over the screen that shows
    // the element (the gallery's picture list) is where a finger lands first.
    Engine::UI::UIDocument* overlay = !ad ? OverlayShowing(*shown, name) : nullptr;
    Engine::UI::UIDocument* over = ad ? ad : overlay;
    Engine::UI::VisualElement* root = over ? over->rootVisualElement() : shown->Root();
    Engine::UI::Panel* panel = over ? over->panel() : shown->document ? shown->document->panel() : nullptr;
    const std::string where = ad ? std::string(AD_NAME) : overlay ? overlay->gameObject().name() : ShownName();
    // Laid out first: what the screen's show action hid in this frame is hidden to the player already,
    // and must not be found and tapped as if it were still in view.
    if (panel) panel->Layout();
    Engine::UI::VisualElement* element = root ? Engine::UI::FindVisible(root, name) : nullptr;
    if (!element || !panel) {
        std::string names;
        if (root) {
            for (const std::string& visible : Engine::UI::VisibleNames(root))
                names += (names.empty() ? "" : ", ") + visible;
        }
        return StepStatus::Failed("no visible element '" + name + "' on the " + where +
                                  " screen (visible: " + (names.empty() ? "none" : names) + ")");
    }
    // Where the tap lands, in screen pixels from the bottom-left: what a click in the window would aim at.
    Engine::Vector2 at = panel->PanelPointToScreenPoint(element->worldBound().center());
    std::vector<std::pair<std::string, std::string>> details = {{overlay ? "overlay" : "screen", where},
                                                                {"x", std::to_string(std::lround(at.x))},
                                                                {"y", std::to_string(std::lround(at.y))}};
    Engine::UI::VisualElement* hit = panel->Tap(element);
    if (hit != element) details.emplace_back("hit", hit ? hit->name() : std::string("nothing"));
    return StepStatus::Done(std::move(details));
}

void RegisterGameSteps(Scenario& scenario) {
    scenario.Register("expect", [](StepFields& step) -> StepStart {
        StepFields checks = step.Object("expect");
        Expectation expect{ReadName<Types::State>(checks, "state", "state"),
                           ReadName<Types::UIName>(checks, "screen", "screen"),
                           ReadFieldCheck(checks),
                           ReadLabelCheck(checks),
                           ReadSessionCheck(checks),
                           ReadShowsCheck(checks)};
        if (!expect.state && !expect.screen && !expect.field && !expect.label && !expect.session && !expect.shows) {
            checks.Fault(
                "'expect' must name a 'state', a 'screen', a 'field' and/or a 'label' (or a text the screen "
                "'shows', or the online session's 'players' and 'characters')");
        }
        double within = step.Has("within") ? step.Number("within", 0, MAX_SECONDS) : 0.0;
        const auto wary = static_cast<float>(step.Has("wary") ? step.Number("wary", 0, MAX_WARY) : 0.0);
        return [expect, within, wary] {
            double end = Engine::Time::unscaledTime() + within;
            // A cautious player keeps clear of what comes its way in the dark while it waits, and
            // goes back to where it waits once clear (to the switch it is to turn).
            auto care = std::make_shared<std::optional<KeepingClear>>();
            if (wary > 0) {
                care->emplace(wary);
                if (const Engine::GameObject* self = Registries::ControlledCharacterRegistry::First()) {
                    (*care)->Hold(self->transform().position());
                }
            }
            return StepRun([expect, end, care] {
                std::string mismatch = expect.Mismatch();
                const bool waiting = !mismatch.empty() && Engine::Time::unscaledTime() + 1e-9 < end;
                if (*care && !(waiting && (*care)->Tick())) (*care)->Stop();
                if (mismatch.empty()) return StepStatus::Done(expect.Details());
                if (waiting) return StepStatus::Running();
                return StepStatus::Failed(mismatch);
            });
        };
    });
    scenario.Register("request", [](StepFields& step) -> StepStart {
        std::optional<Types::State> state = ReadName<Types::State>(step, "request", "'request'");
        // None is no state: the game would be asked to leave the one it is in for nothing.
        if (state == Types::State::None) step.Fault("'request' 'None' is not a state the game can be asked for");
        return [state] {
            Core::EventEmitter::EmitStateChange(state.value_or(Types::State::None));
            return StepRun([] { return StepStatus::Done(); });
        };
    });
    scenario.Register("tap", [](StepFields& step) -> StepStart {
        std::string name = step.Text("tap");
        return [name] { return StepRun([name] { return TapVisible(name); }); };
    });
    scenario.Register("type", [](StepFields& step) -> StepStart {
        const std::string text = step.Text("type");
        const std::string field = step.Text("into");
        const bool clear = step.Has("clear") && step.Flag("clear");
        if (text.size() > MAX_TYPED) step.Fault("'type' is longer than " + std::to_string(MAX_TYPED) + " characters");
        std::vector<Keystroke> typed;
        for (const char c : text) {
            const Keystroke stroke = KeystrokeFor(c);
            if (stroke.key == Engine::KeyCode::None) {
                step.Fault(std::string("'type' cannot type '") + c +
                           "': a text field takes letters, digits, spaces, '-' and '=' from the keys");
                break;
            }
            typed.push_back(stroke);
        }
        return [field, typed, clear] { return TypeInto(field, typed, clear); };
    });
    scenario.Register("read", [](StepFields& step) -> StepStart {
        const std::string name = step.Text("read");
        const double within = step.Has("within") ? step.Number("within", 0, MAX_SECONDS) : 0.0;
        return [name, within] {
            const double end = Engine::Time::unscaledTime() + within;
            return StepRun([name, end] {
                UI::UIComponent* shown = ShownScreen();
                Engine::UI::VisualElement* root = shown ? shown->Root() : nullptr;
                auto* label =
                    root ? dynamic_cast<Engine::UI::TextElement*>(Engine::UI::FindVisible(root, name)) : nullptr;
                if (label && !label->text().empty()) return StepStatus::Done({{"text", label->text()}});
                if (Engine::Time::unscaledTime() + 1e-9 < end) return StepStatus::Running();
                return StepStatus::Failed(label ? "label " + name + " is empty"
                                                : "no visible label '" + name + "' on the " + ShownName() + " screen");
            });
        };
    });
    RegisterSkillCheckStep(scenario);
}

}  // namespace App
