#include "game/core/Core/EventEmitter.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"

namespace Core {
namespace {

constexpr std::string_view TRACE_CATEGORY = "bus";

using Fields = std::vector<Engine::TraceField>;

std::string Key(std::string_view key, std::string_view member) {
    std::string text(key);
    text += '.';
    text += member;
    return text;
}

void Put(Fields& out, std::string_view key, int value) { out.push_back(Engine::Field(std::string(key), value)); }
void Put(Fields& out, std::string_view key, bool value) { out.push_back(Engine::Field(std::string(key), value)); }
void Put(Fields& out, std::string_view key, const std::string& value) {
    out.push_back(Engine::Field(std::string(key), value));
}

// By name; a value cast from an integer that names nothing shows as that integer rather than as "".
template <Engine::NamedEnum E>
void Put(Fields& out, std::string_view key, E value) {
    std::string_view name = Engine::ToString(value);
    if (name.empty()) {
        out.push_back(Engine::Field(std::string(key), static_cast<int>(value)));
    } else {
        out.push_back(Engine::Field(std::string(key), name));
    }
}

void Put(Fields& out, std::string_view key, Engine::Vector2 value) {
    out.push_back(Engine::Field(Key(key, "x"), value.x));
    out.push_back(Engine::Field(Key(key, "y"), value.y));
}

void Put(Fields& out, std::string_view key, Engine::Vector3 value) {
    out.push_back(Engine::Field(Key(key, "x"), value.x));
    out.push_back(Engine::Field(Key(key, "y"), value.y));
    out.push_back(Engine::Field(Key(key, "z"), value.z));
}

// Instance ids start at 1, so 0 stands for no object.
void Put(Fields& out, std::string_view key, const Engine::GameObject* object) {
    out.push_back(Engine::Field(std::string(key), object ? object->GetInstanceID() : 0));
    if (object) out.push_back(Engine::Field(Key(key, "name"), object->name()));
}

void Put(Fields& out, std::string_view key, const Types::BpItem& item) {
    Put(out, Key(key, "Level"), item.Level);
    Put(out, Key(key, "Type"), item.Type);
    Put(out, Key(key, "Character"), item.Character);
    Put(out, Key(key, "Skin"), item.Skin);
    Put(out, Key(key, "Mechanic"), item.Mechanic);
}

void Put(Fields& out, std::string_view key, const EventEmitter::TargetsMap& map) {
    for (const auto& [id, seen] : map) Put(out, Key(key, std::to_string(id)), seen);
}

// Formatting happens only here, behind the category check, and out of line: inlined, its set-up would
// slow every Emit down, traced or not.
template <class... Args, class... Values>
[[gnu::cold, gnu::noinline]] void TraceRaise(const BusEvent<Args...>& event, const Values&... values) {
    Fields fields;
    [[maybe_unused]] size_t index = 0;
    (Put(fields, event.ParameterNames()[index++], values), ...);
    fields.push_back(Engine::Field("listeners", event.ListenerCount()));
    Engine::Trace::Emit(TRACE_CATEGORY, event.Name(), std::move(fields));
}

struct ListedEvent {
    void* event;
    void (*clear)(void*);
};

std::vector<ListedEvent>& ListedEvents() {
    static std::vector<ListedEvent> events;
    return events;
}

}  // namespace

namespace Detail {
void ListBusEvent(void* event, void (*clear)(void*)) { ListedEvents().push_back({event, clear}); }
}  // namespace Detail

void EventEmitter::RemoveAllListeners() {
    for (const ListedEvent& listed : ListedEvents()) listed.clear(listed.event);
}

void EventEmitter::RegisterTrace() {
    Engine::Trace::Register(std::string(TRACE_CATEGORY), "every raise of a game event, with its arguments");
}

template <class... Args>
void EventEmitter::Raise(const BusEvent<Args...>& event, std::type_identity_t<Args>... args) {
    // The line goes out before the listeners run, so raises nested inside them follow it in the trace.
    if (Engine::Trace::Enabled(TRACE_CATEGORY)) TraceRaise(event, args...);
    event._event.Raise(args...);
}

constinit BusEvent<> EventEmitter::OnRotationStart{"OnRotationStart"};
void EventEmitter::EmitRotationStart() { Raise(OnRotationStart); }

constinit BusEvent<Engine::Vector3> EventEmitter::OnRotation{"OnRotation", {"value"}};
void EventEmitter::EmitRotation(Engine::Vector3 value) { Raise(OnRotation, value); }

constinit BusEvent<Engine::Vector3> EventEmitter::OnRotationContinuous{"OnRotationContinuous", {"value"}};
void EventEmitter::EmitRotationContinuous(Engine::Vector3 value) { Raise(OnRotationContinuous, value); }

constinit BusEvent<Engine::Vector3> EventEmitter::OnMovement{"OnMovement", {"value"}};
void EventEmitter::EmitMovement(Engine::Vector3 value) { Raise(OnMovement, value); }

constinit BusEvent<Types::State> EventEmitter::OnStateChange{"OnStateChange", {"state"}};
void EventEmitter::EmitStateChange(Types::State state) { Raise(OnStateChange, state); }

constinit BusEvent<bool> EventEmitter::OnMachineReach{"OnMachineReach", {"inReach"}};
void EventEmitter::EmitMachineReach(bool inReach) { Raise(OnMachineReach, inReach); }

constinit BusEvent<Engine::Vector2> EventEmitter::OnRightTap{"OnRightTap", {"vec"}};
void EventEmitter::EmitRightTap(Engine::Vector2 vec) { Raise(OnRightTap, vec); }

constinit BusEvent<Engine::Vector2> EventEmitter::OnRightJoystickMovement{"OnRightJoystickMovement", {"vec"}};
void EventEmitter::EmitRightJoystickMovement(Engine::Vector2 vec) { Raise(OnRightJoystickMovement, vec); }

constinit BusEvent<Engine::Vector2> EventEmitter::OnRightJoystickMovementNorm{"OnRightJoystickMovementNorm", {"vec"}};
void EventEmitter::EmitRightJoystickMovementNorm(Engine::Vector2 vec) { Raise(OnRightJoystickMovementNorm, vec); }

constinit BusEvent<> EventEmitter::OnRightUntap{"OnRightUntap"};
void EventEmitter::EmitRightUntap() { Raise(OnRightUntap); }

constinit BusEvent<Engine::Vector2> EventEmitter::OnLeftTap{"OnLeftTap", {"vec"}};
void EventEmitter::EmitLeftTap(Engine::Vector2 vec) { Raise(OnLeftTap, vec); }

constinit BusEvent<Engine::Vector2> EventEmitter::OnLeftJoystickMovement{"OnLeftJoystickMovement", {"vec"}};
void EventEmitter::EmitLeftJoystickMovement(Engine::Vector2 vec) { Raise(OnLeftJoystickMovement, vec); }

constinit BusEvent<Engine::Vector2> EventEmitter::OnLeftJoystickMovementNorm{"OnLeftJoystickMovementNorm", {"vec"}};
void EventEmitter::EmitLeftJoystickMovementNorm(Engine::Vector2 vec) { Raise(OnLeftJoystickMovementNorm, vec); }

constinit BusEvent<> EventEmitter::OnLeftUntap{"OnLeftUntap"};
void EventEmitter::EmitLeftUntap() { Raise(OnLeftUntap); }

constinit BusEvent<> EventEmitter::OnInteract{"OnInteract"};
void EventEmitter::EmitInteract() { Raise(OnInteract); }

constinit BusEvent<int> EventEmitter::OnInteractWithId{"OnInteractWithId", {"id"}};
void EventEmitter::EmitInteractWithId(int id) { Raise(OnInteractWithId, id); }

constinit BusEvent<int> EventEmitter::OnCancelInteractWithId{"OnCancelInteractWithId", {"id"}};
void EventEmitter::EmitCancelInteractWithId(int id) { Raise(OnCancelInteractWithId, id); }

constinit BusEvent<> EventEmitter::OnMachineCountSet{"OnMachineCountSet"};
void EventEmitter::EmitMachineCountSet() { Raise(OnMachineCountSet); }

constinit BusEvent<Engine::Vector3> EventEmitter::OnWarning{"OnWarning", {"pos"}};
void EventEmitter::EmitWarning(Engine::Vector3 pos) { Raise(OnWarning, pos); }

constinit BusEvent<> EventEmitter::OnHeartsUpdate{"OnHeartsUpdate"};
void EventEmitter::EmitHeartsUpdate() { Raise(OnHeartsUpdate); }

constinit BusEvent<bool> EventEmitter::OnBoxReach{"OnBoxReach", {"val"}};
void EventEmitter::EmitBoxReach(bool val) { Raise(OnBoxReach, val); }

constinit BusEvent<> EventEmitter::OnBatteriesUpdate{"OnBatteriesUpdate"};
void EventEmitter::EmitBatteriesUpdate() { Raise(OnBatteriesUpdate); }

constinit BusEvent<bool> EventEmitter::OnReach{"OnReach", {"val"}};
void EventEmitter::EmitReach(bool val) { Raise(OnReach, val); }

constinit BusEvent<Types::CheckResult> EventEmitter::OnCheckResult{"OnCheckResult", {"val"}};
void EventEmitter::EmitCheckResult(Types::CheckResult val) { Raise(OnCheckResult, val); }

constinit BusEvent<> EventEmitter::OnCheckGradeReset{"OnCheckGradeReset"};
void EventEmitter::EmitCheckGradeReset() { Raise(OnCheckGradeReset); }
constinit BusEvent<> EventEmitter::OnCheckTap{"OnCheckTap"};
void EventEmitter::EmitCheckTap() { Raise(OnCheckTap); }

constinit BusEvent<int, int, int> EventEmitter::OnCheckGrade{"OnCheckGrade", {"grade", "oilBonus", "progressBonus"}};
void EventEmitter::EmitCheckGrade(int grade, int oilBonus, int progressBonus) {
    Raise(OnCheckGrade, grade, oilBonus, progressBonus);
}

constinit BusEvent<Types::Pickup, int> EventEmitter::OnPickup{"OnPickup", {"type", "value"}};
void EventEmitter::EmitPickup(Types::Pickup type, int value) { Raise(OnPickup, type, value); }

constinit BusEvent<> EventEmitter::OnOilChange{"OnOilChange"};
void EventEmitter::EmitOilChange() { Raise(OnOilChange); }

constinit BusEvent<> EventEmitter::OnOilAttack{"OnOilAttack"};
void EventEmitter::EmitOilAttack() { Raise(OnOilAttack); }

constinit BusEvent<> EventEmitter::OnCollide{"OnCollide"};
void EventEmitter::EmitCollide() { Raise(OnCollide); }

constinit BusEvent<> EventEmitter::OnRoll{"OnRoll"};
void EventEmitter::EmitRoll() { Raise(OnRoll); }

constinit BusEvent<> EventEmitter::OnPrevCharacter{"OnPrevCharacter"};
void EventEmitter::EmitPrevCharacter() { Raise(OnPrevCharacter); }

constinit BusEvent<> EventEmitter::OnNextCharacter{"OnNextCharacter"};
void EventEmitter::EmitNextCharacter() { Raise(OnNextCharacter); }

constinit BusEvent<> EventEmitter::OnCharacterSet{"OnCharacterSet"};
void EventEmitter::EmitCharacterSet() { Raise(OnCharacterSet); }

constinit BusEvent<> EventEmitter::OnSpecialAvailableSet{"OnSpecialAvailableSet"};
void EventEmitter::EmitSpecialAvailableSet() { Raise(OnSpecialAvailableSet); }

constinit BusEvent<> EventEmitter::OnSpecial{"OnSpecial"};
void EventEmitter::EmitSpecial() { Raise(OnSpecial); }

constinit BusEvent<> EventEmitter::OnLightToggle{"OnLightToggle"};
void EventEmitter::EmitLightToggle() { Raise(OnLightToggle); }

constinit BusEvent<Types::CheckType, bool> EventEmitter::OnCheckToggle{"OnCheckToggle", {"check", "isEnabled"}};
void EventEmitter::EmitCheckToggle(Types::CheckType check, bool isEnabled) { Raise(OnCheckToggle, check, isEnabled); }

constinit BusEvent<Types::CheckType, int, bool> EventEmitter::OnCheckEffect{"OnCheckEffect",
                                                                            {"check", "chainI", "success"}};
void EventEmitter::EmitCheckEffect(Types::CheckType check, int chainI, bool success) {
    Raise(OnCheckEffect, check, chainI, success);
}

constinit BusEvent<Types::AuthState> EventEmitter::OnAuthStateChange{"OnAuthStateChange", {"state"}};
void EventEmitter::EmitAuthStateChange(Types::AuthState state) { Raise(OnAuthStateChange, state); }

constinit BusEvent<Types::ScoreSubmitState> EventEmitter::OnScoreSubmitStateChange{"OnScoreSubmitStateChange",
                                                                                   {"state"}};
void EventEmitter::EmitScoreSubmitChange(Types::ScoreSubmitState state) { Raise(OnScoreSubmitStateChange, state); }

constinit BusEvent<> EventEmitter::OnWardrobeExit{"OnWardrobeExit"};
void EventEmitter::EmitWardrobeExit() { Raise(OnWardrobeExit); }

constinit BusEvent<Engine::GameObject*, Engine::GameObject*> EventEmitter::OnWardrobeAlteredEnter{
    "OnWardrobeAlteredEnter", {"alteredObj", "wardrobeObj"}};
void EventEmitter::EmiWardrobeAlteredEnter(Engine::GameObject* alteredObj, Engine::GameObject* wardrobeObj) {
    Raise(OnWardrobeAlteredEnter, alteredObj, wardrobeObj);
}

constinit BusEvent<> EventEmitter::OnItemsUpdate{"OnItemsUpdate"};
void EventEmitter::EmitItemsUpdate() { Raise(OnItemsUpdate); }

constinit BusEvent<Types::Items, Engine::GameObject*> EventEmitter::OnItemUse{"OnItemUse", {"item", "owner"}};
void EventEmitter::EmitItemUse(Types::Items item, Engine::GameObject* owner) { Raise(OnItemUse, item, owner); }

constinit BusEvent<Types::Items> EventEmitter::OnItemEffect{"OnItemEffect", {"value"}};
void EventEmitter::EmitItemEffect(Types::Items value) { Raise(OnItemEffect, value); }

constinit BusEvent<Types::Debuff> EventEmitter::OnDebuffEffect{"OnDebuffEffect", {"value"}};
void EventEmitter::EmitDebuffEffect(Types::Debuff value) { Raise(OnDebuffEffect, value); }

constinit BusEvent<> EventEmitter::OnPreviewItemSet{"OnPreviewItemSet"};
void EventEmitter::EmitPreviewItemSet() { Raise(OnPreviewItemSet); }

constinit BusEvent<Types::Debuff, int> EventEmitter::OnDebuff{"OnDebuff", {"val", "id"}};
void EventEmitter::EmitDebuff(Types::Debuff val, int id) { Raise(OnDebuff, val, id); }

constinit BusEvent<> EventEmitter::OnAttackSound{"OnAttackSound"};
void EventEmitter::EmitAttackSound() { Raise(OnAttackSound); }

constinit BusEvent<> EventEmitter::OnChordSound{"OnChordSound"};
void EventEmitter::EmitChordSound() { Raise(OnChordSound); }

constinit BusEvent<Types::SClip> EventEmitter::OnSound{"OnSound", {"value"}};
void EventEmitter::EmitSound(Types::SClip value) { Raise(OnSound, value); }

constinit BusEvent<Types::SClip, int> EventEmitter::OnSoundTargeted{"OnSoundTargeted", {"value", "id"}};
void EventEmitter::EmitSoundTargeted(Types::SClip value, int id) { Raise(OnSoundTargeted, value, id); }

constinit BusEvent<Engine::GameObject*, int> EventEmitter::OnTrySuckItem{"OnTrySuckItem", {"sucker", "id"}};
void EventEmitter::EmitTrySuckItem(Engine::GameObject* sucker, int id) { Raise(OnTrySuckItem, sucker, id); }

constinit BusEvent<> EventEmitter::OnToggleRun{"OnToggleRun"};
void EventEmitter::EmitToggleRun() { Raise(OnToggleRun); }

constinit BusEvent<int, const EventEmitter::TargetsMap&, Types::AlteredName> EventEmitter::OnEyesUpdate{
    "OnEyesUpdate", {"watcherId", "targetsMap", "altered"}};
void EventEmitter::EmitEyesUpdate(int watcherId, const TargetsMap& targetsMap, Types::AlteredName altered) {
    Raise(OnEyesUpdate, watcherId, targetsMap, altered);
}

constinit BusEvent<int, int, Types::AttackType, int> EventEmitter::OnAttack{
    "OnAttack", {"attackerId", "targetId", "type", "attack"}};
void EventEmitter::EmitAttack(int attackerId, int targetId, Types::AttackType type, int attack) {
    Raise(OnAttack, attackerId, targetId, type, attack);
}

constinit BusEvent<> EventEmitter::OnAttackEffect{"OnAttackEffect"};
void EventEmitter::EmitAttackEffect() { Raise(OnAttackEffect); }

constinit BusEvent<int> EventEmitter::OnScare{"OnScare", {"id"}};
void EventEmitter::EmitScare(int id) { Raise(OnScare, id); }

constinit BusEvent<> EventEmitter::OnCoinUpdate{"OnCoinUpdate"};
void EventEmitter::EmitCoinsUpdate() { Raise(OnCoinUpdate); }

constinit BusEvent<int, int> EventEmitter::OnBananaFall{"OnBananaFall", {"ownerId", "fallingId"}};
void EventEmitter::EmitBananaFall(int ownerId, int fallingId) { Raise(OnBananaFall, ownerId, fallingId); }

constinit BusEvent<Types::Counter> EventEmitter::OnCounterShow{"OnCounterShow", {"counter"}};
void EventEmitter::EmitCounterShow(Types::Counter counter) { Raise(OnCounterShow, counter); }

constinit BusEvent<> EventEmitter::OnSessionExit{"OnSessionExit"};
void EventEmitter::EmitSessionExit() { Raise(OnSessionExit); }

constinit BusEvent<> EventEmitter::OnMachineFinish{"OnMachineFinish"};
void EventEmitter::EmitMachineFinish() { Raise(OnMachineFinish); }

constinit BusEvent<> EventEmitter::OnDebugMpExit{"OnDebugMpExit"};
void EventEmitter::EmitDebugMpExit() { Raise(OnDebugMpExit); }

constinit BusEvent<> EventEmitter::OnDownedUpdate{"OnDownedUpdate"};
void EventEmitter::EmitDownedUpdate() { Raise(OnDownedUpdate); }

constinit BusEvent<> EventEmitter::OnSessionKeySet{"OnSessionKeySet"};
void EventEmitter::EmitSessionKeySet() { Raise(OnSessionKeySet); }

constinit BusEvent<Engine::GameObject*> EventEmitter::OnDespawn{"OnDespawn", {"value"}};
void EventEmitter::EmitDespawn(Engine::GameObject* value) { Raise(OnDespawn, value); }

constinit BusEvent<Engine::GameObject*> EventEmitter::OnRestrictInteract{"OnRestrictInteract", {"value"}};
void EventEmitter::EmitRestricInteract(Engine::GameObject* value) { Raise(OnRestrictInteract, value); }

constinit BusEvent<> EventEmitter::OnModsUpdate{"OnModsUpdate"};
void EventEmitter::EmitModsUpdate() { Raise(OnModsUpdate); }

constinit BusEvent<> EventEmitter::OnJump{"OnJump"};
void EventEmitter::EmitJump() { Raise(OnJump); }

constinit BusEvent<int> EventEmitter::OnChordyPlaying{"OnChordyPlaying", {"id"}};
void EventEmitter::EmitChordyPlaying(int id) { Raise(OnChordyPlaying, id); }

constinit BusEvent<int> EventEmitter::OnRazzyHiding{"OnRazzyHiding", {"id"}};
void EventEmitter::EmitRazzyHiding(int id) { Raise(OnRazzyHiding, id); }

constinit BusEvent<int> EventEmitter::OnSamHeartsUpdate{"OnSamHeartsUpdate", {"id"}};
void EventEmitter::EmitSamHeartsUpdate(int id) { Raise(OnSamHeartsUpdate, id); }

constinit BusEvent<int> EventEmitter::OnSsanikLeftLegMoving{"OnSsanikLeftLegMoving", {"id"}};
void EventEmitter::EmitSsanikLeftLegMoving(int id) { Raise(OnSsanikLeftLegMoving, id); }

constinit BusEvent<int> EventEmitter::OnSsanikRightLegMoving{"OnSsanikRightLegMoving", {"id"}};
void EventEmitter::EmitSsanikRightLegMoving(int id) { Raise(OnSsanikRightLegMoving, id); }

constinit BusEvent<> EventEmitter::OnDoorOpen{"OnDoorOpen"};
void EventEmitter::EmitDoorOpen() { Raise(OnDoorOpen); }

constinit BusEvent<> EventEmitter::OnDoorClose{"OnDoorClose"};
void EventEmitter::EmitDoorClose() { Raise(OnDoorClose); }

constinit BusEvent<> EventEmitter::OnFloorChanged{"OnFloorChanged"};
void EventEmitter::EmitFloorChanged() { Raise(OnFloorChanged); }

constinit BusEvent<> EventEmitter::OnFinishedMachinesSet{"OnFinishedMachinesSet"};
void EventEmitter::EmitFinishedMachinesSet() { Raise(OnFinishedMachinesSet); }

constinit BusEvent<> EventEmitter::OnDebugNextLevel{"OnDebugNextLevel"};
void EventEmitter::EmitDebugNextLevel() { Raise(OnDebugNextLevel); }

constinit BusEvent<int> EventEmitter::OnDashEffect{"OnDashEffect", {"id"}};
void EventEmitter::EmitDashEffect(int id) { Raise(OnDashEffect, id); }

constinit BusEvent<Types::CharacterName, Types::Skin> EventEmitter::OnTextureDownload{"OnTextureDownload",
                                                                                      {"character", "skin"}};
void EventEmitter::EmitTextureDownload(Types::CharacterName character, Types::Skin skin) {
    Raise(OnTextureDownload, character, skin);
}

constinit BusEvent<Types::CharacterName, Types::Skin> EventEmitter::OnTextureUpload{"OnTextureUpload",
                                                                                    {"character", "skin"}};
void EventEmitter::EmitTextureUpload(Types::CharacterName character, Types::Skin skin) {
    Raise(OnTextureUpload, character, skin);
}

constinit BusEvent<> EventEmitter::OnSkinSet{"OnSkinSet"};
void EventEmitter::EmitSkinSet() { Raise(OnSkinSet); }

constinit BusEvent<const std::string&> EventEmitter::OnTextureSaved{"OnTextureSaved", {"path"}};
void EventEmitter::EmitTextureSaved(const std::string& path) { Raise(OnTextureSaved, path); }

constinit BusEvent<Types::CharacterName, int> EventEmitter::OnTryIncCharacterFloorCounter{
    "OnTryIncCharacterFloorCounter", {"character", "floor"}};
void EventEmitter::EmitTryIncCharacterFloorCounter(Types::CharacterName character, int floor) {
    Raise(OnTryIncCharacterFloorCounter, character, floor);
}

constinit BusEvent<Types::AlteredName> EventEmitter::OnTryIncAlteredEvadeCounter{"OnTryIncAlteredEvadeCounter",
                                                                                 {"altered"}};
void EventEmitter::EmitTryIncAlteredEvadeCounter(Types::AlteredName altered) {
    Raise(OnTryIncAlteredEvadeCounter, altered);
}

constinit BusEvent<Types::Items> EventEmitter::OnTryIncItemCollectedCounter{"OnTryIncItemCollectedCounter", {"item"}};
void EventEmitter::EmitTryIncItemCollectedCounter(Types::Items item) { Raise(OnTryIncItemCollectedCounter, item); }

constinit BusEvent<int> EventEmitter::OnTryIncRoomFinishedCounter{"OnTryIncRoomFinishedCounter", {"room"}};
void EventEmitter::EmitTryIncRoomFinishedCounter(int room) { Raise(OnTryIncRoomFinishedCounter, room); }

constinit BusEvent<> EventEmitter::OnDailyCounterShow{"OnDailyCounterShow"};
void EventEmitter::EmitDailyCounterShow() { Raise(OnDailyCounterShow); }

constinit BusEvent<Engine::Vector3> EventEmitter::OnStarEffect{"OnStarEffect", {"pos"}};
void EventEmitter::EmitStarEffect(Engine::Vector3 pos) { Raise(OnStarEffect, pos); }

constinit BusEvent<int> EventEmitter::OnCelestiaSave{"OnCelestiaSave", {"id"}};
void EventEmitter::EmitCelestiaSave(int id) { Raise(OnCelestiaSave, id); }

constinit BusEvent<int> EventEmitter::OnCelestiaLoad{"OnCelestiaLoad", {"id"}};
void EventEmitter::EmitCelestiaLoad(int id) { Raise(OnCelestiaLoad, id); }

constinit BusEvent<> EventEmitter::OnCardsDraw{"OnCardsDraw"};
void EventEmitter::EmitCardsDraw() { Raise(OnCardsDraw); }

constinit BusEvent<> EventEmitter::OnCardsPick{"OnCardsPick"};
void EventEmitter::EmitCardsPick() { Raise(OnCardsPick); }

constinit BusEvent<> EventEmitter::OnRemoveOneTimeCards{"OnRemoveOneTimeCards"};
void EventEmitter::EmitRemoveOneTimeCards() { Raise(OnRemoveOneTimeCards); }

constinit BusEvent<> EventEmitter::OnTutorialStageComplete{"OnTutorialStageComplete"};
void EventEmitter::EmitTutorialStageCompleted() { Raise(OnTutorialStageComplete); }

constinit BusEvent<Engine::GameObject*> EventEmitter::OnTutorialTargetSet{"OnTutorialTargetSet", {"value"}};
void EventEmitter::EmitTutorialTargetSet(Engine::GameObject* value) { Raise(OnTutorialTargetSet, value); }

constinit BusEvent<> EventEmitter::OnEarthquake{"OnEarthquake"};
void EventEmitter::EmitEarthquake() { Raise(OnEarthquake); }

constinit BusEvent<> EventEmitter::OnBrake{"OnBrake"};
void EventEmitter::EmitBrake() { Raise(OnBrake); }

constinit BusEvent<> EventEmitter::OnBallRespawn{"OnBallRespawn"};
void EventEmitter::EmitBallRespawn() { Raise(OnBallRespawn); }

constinit BusEvent<> EventEmitter::OnBallCheckpoint{"OnBallCheckpoint"};
void EventEmitter::EmitBallCheckpoint() { Raise(OnBallCheckpoint); }

constinit BusEvent<> EventEmitter::OnCinematicFrameChange{"OnCinematicFrameChange"};
void EventEmitter::EmitCinematicFrameChange() { Raise(OnCinematicFrameChange); }

constinit BusEvent<Types::Trigger> EventEmitter::OnTrigger{"OnTrigger", {"value"}};
void EventEmitter::EmitTrigger(Types::Trigger value) { Raise(OnTrigger, value); }

constinit BusEvent<> EventEmitter::OnDialogNext{"OnDialogNext"};
void EventEmitter::EmitDialogNext() { Raise(OnDialogNext); }

constinit BusEvent<> EventEmitter::OnHintNext{"OnHintNext"};
void EventEmitter::EmitHintNext() { Raise(OnHintNext); }

constinit BusEvent<Types::Effect, Engine::Vector3, Engine::Vector2> EventEmitter::OnEffect{
    "OnEffect", {"effect", "position", "scale"}};
void EventEmitter::EmitEffect(Types::Effect effect, Engine::Vector3 position, Engine::Vector2 scale) {
    Raise(OnEffect, effect, position, scale);
}

constinit BusEvent<> EventEmitter::OnBpIndexSet{"OnBpIndexSet"};
void EventEmitter::EmitBpIndexSet() { Raise(OnBpIndexSet); }

constinit BusEvent<> EventEmitter::OnBpRooomIndexSet{"OnBpRooomIndexSet"};
void EventEmitter::EmitBpRoomIndexSet() { Raise(OnBpRooomIndexSet); }

constinit BusEvent<> EventEmitter::OnJoystickFade{"OnJoystickFade"};
void EventEmitter::EmitJoystickFade() { Raise(OnJoystickFade); }

constinit BusEvent<> EventEmitter::OnLobbyFloorSet{"OnLobbyFloorSet"};
void EventEmitter::EmitLobbyFloorSet() { Raise(OnLobbyFloorSet); }

constinit BusEvent<bool> EventEmitter::OnBpItemRender{"OnBpItemRender", {"value"}};
void EventEmitter::EmitBpItemRender(bool value) { Raise(OnBpItemRender, value); }

constinit BusEvent<Types::CharacterName> EventEmitter::OnRespawn{"OnRespawn", {"character"}};
void EventEmitter::EmitRespawn(Types::CharacterName character) { Raise(OnRespawn, character); }

constinit BusEvent<int> EventEmitter::OnBpLevelUnlock{"OnBpLevelUnlock", {"level"}};
void EventEmitter::EmitBpLevelUnlock(int level) { Raise(OnBpLevelUnlock, level); }

constinit BusEvent<Types::BpItem> EventEmitter::OnBpItemUnlock{"OnBpItemUnlock", {"item"}};
void EventEmitter::EmitBpItemUnlocked(Types::BpItem item) { Raise(OnBpItemUnlock, item); }

constinit BusEvent<Types::Rooms> EventEmitter::OnAnnounceRoom{"OnAnnounceRoom", {"room"}};
void EventEmitter::EmitAnnounceRoom(Types::Rooms room) { Raise(OnAnnounceRoom, room); }

constinit BusEvent<Engine::Vector2> EventEmitter::OnRabubuSpawnPoint{"OnRabubuSpawnPoint", {"value"}};
void EventEmitter::EmitRabubuSpawnPoint(Engine::Vector2 value) { Raise(OnRabubuSpawnPoint, value); }

constinit BusEvent<> EventEmitter::OnRabubaMenuRender{"OnRabubaMenuRender"};
void EventEmitter::EmitRabubaMenuRender() { Raise(OnRabubaMenuRender); }

constinit BusEvent<> EventEmitter::OnRabubaUnlock{"OnRabubaUnlock"};
void EventEmitter::EmitRabubaUnlocked() { Raise(OnRabubaUnlock); }

}  // namespace Core
