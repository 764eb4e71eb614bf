// The game's one event bus: components announce and request things here instead of calling each other.
//
// Each event is a static `BusEvent` member, spelled as the game has always spelled it (OnBpRooomIndexSet
// included), and has exactly one raising operation, Emit + the event's word unless noted beside it:
//
//     EventEmitter::OnStateChange.Add(this, &Menu::HandleStateChange);     // in OnEnable / a screen's show
//     EventEmitter::OnStateChange.Remove(this, &Menu::HandleStateChange);  // in OnDisable / its hide
//     EventEmitter::EmitStateChange(Types::State::Menu);
//
// Only the Emit operations raise, so every raise shows in the "bus" trace. A listener is an owner plus a
// member function (or a free function), and removal matches by that identity: remove with the same owner
// and method you added, no handle to keep. Adding twice lists the listener twice; Remove takes the last
// equal one. A raise calls exactly the listeners listed when it began, in the order they were added: one
// added or removed meanwhile (by a listener, or by a nested raise) counts from the next raise. A listener
// that throws ends that raise there and the exception reaches the raiser; the bus catches nothing.
//
// Nothing ever clears the lists: they outlive scene loads, so every owner must remove what it added
// before it goes away (a listener left behind calls into a freed object). Main thread only.
//
// Cost: a raise with no listener is one test plus the trace check and allocates nothing; a raise with
// listeners allocates nothing itself (records and vectors are copied per listener on the stack). Add and
// Remove copy the list, which is fine at enable/disable rates, not per frame.
//
// Listener methods take exactly the parameter types below: by value, except text (const std::string&)
// and the sight map (const TargetsMap&, the raiser's own map, valid only during the call). "id"
// parameters are GetInstanceID() of the character (or object) meant; listeners act only on their own.
// Objects are borrowed for the call, never kept.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/core/Types/AlteredName.h"
#include "game/core/Types/AttackType.h"
#include "game/core/Types/AuthState.h"
#include "game/core/Types/BpItem.h"
#include "game/core/Types/CharacterName.h"
#include "game/core/Types/CheckResult.h"
#include "game/core/Types/CheckType.h"
#include "game/core/Types/Counter.h"
#include "game/core/Types/Debuff.h"
#include "game/core/Types/Effect.h"
#include "game/core/Types/Items.h"
#include "game/core/Types/Pickup.h"
#include "game/core/Types/Rooms.h"
#include "game/core/Types/SClip.h"
#include "game/core/Types/ScoreSubmitState.h"
#include "game/core/Types/Skin.h"
#include "game/core/Types/State.h"
#include "game/core/Types/Trigger.h"

namespace Engine {
class GameObject;
}

namespace Core {

class EventEmitter;

namespace Detail {
// Lists an event, once, among those that ever had a listener (for EventEmitter::RemoveAllListeners).
void ListBusEvent(void* event, void (*clear)(void*));
}  // namespace Detail

// One event of the bus: anyone may add and remove listeners, only EventEmitter raises it.
template <class... Args>
class BusEvent {
public:
    using Callback = typename Engine::Event<Args...>::Callback;

    constexpr explicit BusEvent(const char* name, std::array<const char*, sizeof...(Args)> parameters = {})
        : _name(name), _parameters(parameters) {}
    BusEvent(const BusEvent&) = delete;
    BusEvent& operator=(const BusEvent&) = delete;

    template <class T, class U>
    requires std::is_base_of_v<U, T>
    void Add(T* owner, void (U::*method)(Args...)) {
        ListOnce();
        _event.Add(owner, method);
    }
    template <class T, class U>
    requires std::is_base_of_v<U, T>
    void Remove(T* owner, void (U::*method)(Args...)) { _event.Remove(owner, method); }
    void Add(void (*function)(Args...)) {
        ListOnce();
        _event.Add(FunctionId(function), function);
    }
    void Remove(void (*function)(Args...)) { _event.Remove(FunctionId(function)); }
    // For listeners that are neither (test recorders, adapters): the caller picks a stable identity.
    void Add(Engine::ListenerId id, Callback callback) {
        ListOnce();
        _event.Add(id, std::move(callback));
    }
    void Remove(Engine::ListenerId id) { _event.Remove(id); }

    bool HasListeners() const { return _event.HasListeners(); }
    size_t ListenerCount() const { return _event.ListenerCount(); }

    // The event's name ("OnStateChange") and its parameters' names, for traces and test recorders.
    const char* Name() const { return _name; }
    const std::array<const char*, sizeof...(Args)>& ParameterNames() const { return _parameters; }

private:
    friend class EventEmitter;

    static Engine::ListenerId FunctionId(void (*function)(Args...)) {
        return Engine::ListenerId::Of(static_cast<const void*>(nullptr), function);
    }
    void ListOnce() {
        if (_listed) return;
        _listed = true;
        Detail::ListBusEvent(this, [](void* event) { static_cast<BusEvent*>(event)->_event.Clear(); });
    }

    const char* _name;
    std::array<const char*, sizeof...(Args)> _parameters;
    Engine::Event<Args...> _event;
    bool _listed = false;
};

class EventEmitter {
public:
    EventEmitter() = delete;

    // What an altered character's sight check saw: character object id -> seen.
    using TargetsMap = std::map<int, bool>;

    // The "bus" trace category: one line per raise, `{"event":"OnSound","value":"Click","listeners":1}`
    // (enumerations by name, vectors as name.x/.y/.z, objects as id plus name.name, a record or a map
    // field by field). Call once at start-up, before trace categories are switched on.
    static void RegisterTrace();

    // Tests: removes every listener of every event, as in a fresh process. The game never needs it:
    // owners remove what they added.
    static void RemoveAllListeners();

    // Input: touches and keys turned into movement and camera turns. Vector3 inputs are -1..1 per axis.
    static BusEvent<> OnRotationStart;
    static void EmitRotationStart();
    static BusEvent<Engine::Vector3> OnRotation;  // x from vertical drag, y from horizontal, z 0
    static void EmitRotation(Engine::Vector3 value);
    static BusEvent<Engine::Vector3> OnRotationContinuous;  // one turn step of the two-leg walker
    static void EmitRotationContinuous(Engine::Vector3 value);
    static BusEvent<Engine::Vector3> OnMovement;  // (x, 0, z); zero on release
    static void EmitMovement(Engine::Vector3 value);

    // The one way to ask for a new game-flow state.
    static BusEvent<Types::State> OnStateChange;
    static void EmitStateChange(Types::State state);

    static BusEvent<bool> OnMachineReach;  // nothing raises it
    static void EmitMachineReach(bool inReach);

    // On-screen sticks. Tap positions and raw offsets in screen pixels; Norm is a unit direction.
    static BusEvent<Engine::Vector2> OnRightTap;
    static void EmitRightTap(Engine::Vector2 vec);
    static BusEvent<Engine::Vector2> OnRightJoystickMovement;
    static void EmitRightJoystickMovement(Engine::Vector2 vec);
    static BusEvent<Engine::Vector2> OnRightJoystickMovementNorm;
    static void EmitRightJoystickMovementNorm(Engine::Vector2 vec);
    static BusEvent<> OnRightUntap;
    static void EmitRightUntap();
    static BusEvent<Engine::Vector2> OnLeftTap;
    static void EmitLeftTap(Engine::Vector2 vec);
    static BusEvent<Engine::Vector2> OnLeftJoystickMovement;
    static void EmitLeftJoystickMovement(Engine::Vector2 vec);
    static BusEvent<Engine::Vector2> OnLeftJoystickMovementNorm;
    static void EmitLeftJoystickMovementNorm(Engine::Vector2 vec);
    static BusEvent<> OnLeftUntap;
    static void EmitLeftUntap();

    // Interaction. OnInteract reaches press-to-use objects; the id variants the controlled character.
    static BusEvent<> OnInteract;
    static void EmitInteract();
    static BusEvent<int> OnInteractWithId;
    static void EmitInteractWithId(int id);
    static BusEvent<int> OnCancelInteractWithId;
    static void EmitCancelInteractWithId(int id);
    static BusEvent<> OnMachineCountSet;
    static void EmitMachineCountSet();
    static BusEvent<Engine::Vector3> OnWarning;  // world position of the noise
    static void EmitWarning(Engine::Vector3 pos);
    static BusEvent<> OnHeartsUpdate;
    static void EmitHeartsUpdate();
    static BusEvent<bool> OnBoxReach;  // nothing raises it
    static void EmitBoxReach(bool val);
    static BusEvent<> OnBatteriesUpdate;  // nothing raises it
    static void EmitBatteriesUpdate();
    static BusEvent<bool> OnReach;  // true when an interactable came within reach, false when it left
    static void EmitReach(bool val);

    // Machines and skill checks.
    static BusEvent<Types::CheckResult> OnCheckResult;  // nothing raises it
    static void EmitCheckResult(Types::CheckResult val);
    static BusEvent<> OnCheckGradeReset;
    static void EmitCheckGradeReset();
    // The skill-check button was touched: the machine whose check is running takes it as its tap
    // (GameState::CheckClicked, which only the machines write).
    static BusEvent<> OnCheckTap;
    static void EmitCheckTap();
    // grade 0..3 (F, C, B, A); oilBonus: percent of the machine's oil; progressBonus: percent of the next step.
    static BusEvent<int, int, int> OnCheckGrade;
    static void EmitCheckGrade(int grade, int oilBonus, int progressBonus);
    static BusEvent<Types::Pickup, int> OnPickup;  // value: amount gained
    static void EmitPickup(Types::Pickup type, int value);
    static BusEvent<> OnOilChange;
    static void EmitOilChange();
    static BusEvent<> OnOilAttack;
    static void EmitOilAttack();

    // The two-leg walker's body.
    static BusEvent<> OnCollide;
    static void EmitCollide();
    static BusEvent<> OnRoll;
    static void EmitRoll();

    // Character picking and specials.
    static BusEvent<> OnPrevCharacter;
    static void EmitPrevCharacter();
    static BusEvent<> OnNextCharacter;
    static void EmitNextCharacter();
    static BusEvent<> OnCharacterSet;
    static void EmitCharacterSet();
    static BusEvent<> OnSpecialAvailableSet;
    static void EmitSpecialAvailableSet();
    static BusEvent<> OnSpecial;
    static void EmitSpecial();
    static BusEvent<> OnLightToggle;
    static void EmitLightToggle();

    static BusEvent<Types::CheckType, bool> OnCheckToggle;
    static void EmitCheckToggle(Types::CheckType check, bool isEnabled);
    static BusEvent<Types::CheckType, int, bool> OnCheckEffect;  // chainI 1..3
    static void EmitCheckEffect(Types::CheckType check, int chainI, bool success);

    // Online services.
    static BusEvent<Types::AuthState> OnAuthStateChange;
    static void EmitAuthStateChange(Types::AuthState state);
    static BusEvent<Types::ScoreSubmitState> OnScoreSubmitStateChange;
    static void EmitScoreSubmitChange(Types::ScoreSubmitState state);

    // Wardrobe, items and debuffs.
    static BusEvent<> OnWardrobeExit;
    static void EmitWardrobeExit();
    static BusEvent<Engine::GameObject*, Engine::GameObject*> OnWardrobeAlteredEnter;
    static void EmiWardrobeAlteredEnter(Engine::GameObject* alteredObj, Engine::GameObject* wardrobeObj);
    static BusEvent<> OnItemsUpdate;
    static void EmitItemsUpdate();
    static BusEvent<Types::Items, Engine::GameObject*> OnItemUse;  // owner: the controlled character
    static void EmitItemUse(Types::Items item, Engine::GameObject* owner);
    static BusEvent<Types::Items> OnItemEffect;
    static void EmitItemEffect(Types::Items value);
    static BusEvent<Types::Debuff> OnDebuffEffect;
    static void EmitDebuffEffect(Types::Debuff value);
    static BusEvent<> OnPreviewItemSet;
    static void EmitPreviewItemSet();
    static BusEvent<Types::Debuff, int> OnDebuff;
    static void EmitDebuff(Types::Debuff val, int id);

    // Sounds.
    static BusEvent<> OnAttackSound;
    static void EmitAttackSound();
    static BusEvent<> OnChordSound;
    static void EmitChordSound();
    static BusEvent<Types::SClip> OnSound;
    static void EmitSound(Types::SClip value);
    static BusEvent<Types::SClip, int> OnSoundTargeted;
    static void EmitSoundTargeted(Types::SClip value, int id);

    // Characters: sucking, running, sight, hits and falls. id: the interactable touched.
    static BusEvent<Engine::GameObject*, int> OnTrySuckItem;
    static void EmitTrySuckItem(Engine::GameObject* sucker, int id);
    static BusEvent<> OnToggleRun;
    static void EmitToggleRun();
    static BusEvent<int, const TargetsMap&, Types::AlteredName> OnEyesUpdate;  // watcherId: the altered character
    static void EmitEyesUpdate(int watcherId, const TargetsMap& targetsMap, Types::AlteredName altered);
    // attackerId -1 when nobody attacked (a freeze); attack: hearts to take.
    static BusEvent<int, int, Types::AttackType, int> OnAttack;
    static void EmitAttack(int attackerId, int targetId, Types::AttackType type, int attack);
    static BusEvent<> OnAttackEffect;
    static void EmitAttackEffect();
    static BusEvent<int> OnScare;  // id: the attacker
    static void EmitScare(int id);
    static BusEvent<> OnCoinUpdate;
    static void EmitCoinsUpdate();
    static BusEvent<int, int> OnBananaFall;  // who laid the peel, who slipped
    static void EmitBananaFall(int ownerId, int fallingId);
    static BusEvent<Types::Counter> OnCounterShow;
    static void EmitCounterShow(Types::Counter counter);

    // Sessions and floors.
    static BusEvent<> OnSessionExit;
    static void EmitSessionExit();
    static BusEvent<> OnMachineFinish;
    static void EmitMachineFinish();
    static BusEvent<> OnDebugMpExit;
    static void EmitDebugMpExit();
    static BusEvent<> OnDownedUpdate;
    static void EmitDownedUpdate();
    static BusEvent<> OnSessionKeySet;  // nothing raises it
    static void EmitSessionKeySet();
    static BusEvent<Engine::GameObject*> OnDespawn;  // the interactable to take away
    static void EmitDespawn(Engine::GameObject* value);
    static BusEvent<Engine::GameObject*> OnRestrictInteract;  // the interactable used
    static void EmitRestricInteract(Engine::GameObject* value);
    static BusEvent<> OnModsUpdate;
    static void EmitModsUpdate();
    static BusEvent<> OnJump;
    static void EmitJump();

    // Networked flags of single characters changed.
    static BusEvent<int> OnChordyPlaying;
    static void EmitChordyPlaying(int id);
    static BusEvent<int> OnRazzyHiding;
    static void EmitRazzyHiding(int id);
    static BusEvent<int> OnSamHeartsUpdate;
    static void EmitSamHeartsUpdate(int id);
    static BusEvent<int> OnSsanikLeftLegMoving;
    static void EmitSsanikLeftLegMoving(int id);
    static BusEvent<int> OnSsanikRightLegMoving;
    static void EmitSsanikRightLegMoving(int id);

    static BusEvent<> OnDoorOpen;
    static void EmitDoorOpen();
    static BusEvent<> OnDoorClose;
    static void EmitDoorClose();
    static BusEvent<> OnFloorChanged;
    static void EmitFloorChanged();
    static BusEvent<> OnFinishedMachinesSet;
    static void EmitFinishedMachinesSet();
    static BusEvent<> OnDebugNextLevel;
    static void EmitDebugNextLevel();
    static BusEvent<int> OnDashEffect;
    static void EmitDashEffect(int id);

    // Skins and their textures; skin None means the character's custom skin.
    static BusEvent<Types::CharacterName, Types::Skin> OnTextureDownload;
    static void EmitTextureDownload(Types::CharacterName character, Types::Skin skin);
    static BusEvent<Types::CharacterName, Types::Skin> OnTextureUpload;
    static void EmitTextureUpload(Types::CharacterName character, Types::Skin skin);
    static BusEvent<> OnSkinSet;
    static void EmitSkinSet();
    static BusEvent<const std::string&> OnTextureSaved;  // where the image was written
    static void EmitTextureSaved(const std::string& path);

    // Daily-task counters. floor: the floor reached, counted from 1.
    static BusEvent<Types::CharacterName, int> OnTryIncCharacterFloorCounter;
    static void EmitTryIncCharacterFloorCounter(Types::CharacterName character, int floor);
    static BusEvent<Types::AlteredName> OnTryIncAlteredEvadeCounter;
    static void EmitTryIncAlteredEvadeCounter(Types::AlteredName altered);
    static BusEvent<Types::Items> OnTryIncItemCollectedCounter;
    static void EmitTryIncItemCollectedCounter(Types::Items item);
    static BusEvent<int> OnTryIncRoomFinishedCounter;  // nothing raises it
    static void EmitTryIncRoomFinishedCounter(int room);
    static BusEvent<> OnDailyCounterShow;
    static void EmitDailyCounterShow();
    static BusEvent<Engine::Vector3> OnStarEffect;  // the controlled character's position
    static void EmitStarEffect(Engine::Vector3 pos);

    static BusEvent<int> OnCelestiaSave;
    static void EmitCelestiaSave(int id);
    static BusEvent<int> OnCelestiaLoad;
    static void EmitCelestiaLoad(int id);

    // Cards and tutorial.
    static BusEvent<> OnCardsDraw;
    static void EmitCardsDraw();
    static BusEvent<> OnCardsPick;
    static void EmitCardsPick();
    static BusEvent<> OnRemoveOneTimeCards;
    static void EmitRemoveOneTimeCards();
    static BusEvent<> OnTutorialStageComplete;
    static void EmitTutorialStageCompleted();
    static BusEvent<Engine::GameObject*> OnTutorialTargetSet;
    static void EmitTutorialTargetSet(Engine::GameObject* value);

    // Ball challenge, story and overlays.
    static BusEvent<> OnEarthquake;
    static void EmitEarthquake();
    static BusEvent<> OnBrake;
    static void EmitBrake();
    static BusEvent<> OnBallRespawn;
    static void EmitBallRespawn();
    static BusEvent<> OnBallCheckpoint;
    static void EmitBallCheckpoint();
    static BusEvent<> OnCinematicFrameChange;
    static void EmitCinematicFrameChange();
    static BusEvent<Types::Trigger> OnTrigger;
    static void EmitTrigger(Types::Trigger value);
    static BusEvent<> OnDialogNext;
    static void EmitDialogNext();
    static BusEvent<> OnHintNext;
    static void EmitHintNext();
    static BusEvent<Types::Effect, Engine::Vector3, Engine::Vector2> OnEffect;  // world position; scale (1, 1)
    static void EmitEffect(Types::Effect effect, Engine::Vector3 position, Engine::Vector2 scale);

    // Battle pass, rooms pass and lobby.
    static BusEvent<> OnBpIndexSet;
    static void EmitBpIndexSet();
    static BusEvent<> OnBpRooomIndexSet;
    static void EmitBpRoomIndexSet();
    static BusEvent<> OnJoystickFade;
    static void EmitJoystickFade();
    static BusEvent<> OnLobbyFloorSet;
    static void EmitLobbyFloorSet();
    static BusEvent<bool> OnBpItemRender;  // true on entering a reward stand, false on leaving it
    static void EmitBpItemRender(bool value);
    static BusEvent<Types::CharacterName> OnRespawn;  // the character now chosen
    static void EmitRespawn(Types::CharacterName character);
    static BusEvent<int> OnBpLevelUnlock;
    static void EmitBpLevelUnlock(int level);
    static BusEvent<Types::BpItem> OnBpItemUnlock;  // each listener gets its own copy
    static void EmitBpItemUnlocked(Types::BpItem item);
    static BusEvent<Types::Rooms> OnAnnounceRoom;
    static void EmitAnnounceRoom(Types::Rooms room);

    // Companions. The spawn point is a fraction (0..1 per axis) of the in-run screen's panel.
    static BusEvent<Engine::Vector2> OnRabubuSpawnPoint;
    static void EmitRabubuSpawnPoint(Engine::Vector2 value);
    static BusEvent<> OnRabubaMenuRender;
    static void EmitRabubaMenuRender();
    static BusEvent<> OnRabubaUnlock;
    static void EmitRabubaUnlocked();

private:
    template <class... Args>
    static void Raise(const BusEvent<Args...>& event, std::type_identity_t<Args>... args);
};

}  // namespace Core
