// The one global model of the game: the saved profile, written back value by value as it changes,
// and the run state, which lives in memory and is cleared by the four resets.
//
// The first GameState made becomes Current and is kept across scene loads; a copy placed in a
// later scene destroys its own object and leaves Current alone. Profile scalars change only
// through their Set… operation; the maps are public, changed in place by their owners and then
// passed whole to their Set…. Every Set… assigns, writes its entry and flushes the store before it
// returns (PersistenceController). Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Common/Singleton.h"
#include "game/core/Types/BpRoomName.h"
#include "game/core/Types/Cards.h"
#include "game/core/Types/CharacterName.h"
#include "game/core/Types/Items.h"
#include "game/core/Types/MpExitReason.h"
#include "game/core/Types/Rooms.h"
#include "game/core/Types/State.h"
#include "game/core/Types/Stats.h"
#include "game/core/Types/Store.h"
#include "game/core/Types/ZurezorLevelStage.h"

namespace Core {

class GameState : public Engine::Component, public Common::KeptSingleton<GameState> {
public:
    // Saved maps are keyed by value names ("Rollie", "AGrade"). Names that are not (or no longer)
    // values of the enumeration are kept as they are and written back with the rest.
    using BoolMap = std::map<std::string, bool>;
    using IntMap = std::map<std::string, int>;

    static constexpr float MAX_STAMINA = 100.0f;
    static constexpr int MAX_HEARTS = 3;

    // Loads the whole profile from the store, all or nothing: when any entry cannot be read, every
    // profile value gets its default, the failure is logged, and the stored entries are kept aside
    // in full before the first write, which then starts the new profile (PersistenceController).
    // Leaves the run state alone.
    void Init();

    // The profile saved in `storeFile` as --dump-profile shows it: every stored entry keyed by its
    // profile key, integers as stored and maps as JSON. The file is only read (no lock, nothing
    // created or moved), through the process-wide store slot, so it fails while a store is in use.
    // A failure, saying what is wrong, when the file is missing or Init could not read it.
    static Engine::Result<std::string> DumpProfile(const std::filesystem::path& storeFile);

    // --- Saved profile ------------------------------------------------------------------------

    int Var() const { return _saved.Var; }
    int Oil() const { return _saved.Oil; }
    int Batteries() const { return _saved.Batteries; }
    int Mind() const { return _saved.Mind; }
    int Coins() const { return _saved.Coins; }
    int DailyTaskId() const { return _saved.DailyTaskId; }
    bool IsDailyTaskCompleted() const { return _saved.IsDailyTaskCompleted; }
    int Stars() const { return _saved.Stars; }
    bool IsOfferTaken() const { return _saved.IsOfferTaken; }
    // Unix seconds; 64-bit so that it outlives 2038.
    std::int64_t OfferTimestamp() const { return _saved.OfferTimestamp; }
    int OfferAdsCount() const { return _saved.OfferAdsCount; }
    bool IsVoluntaryTutorialEnabled() const { return _saved.IsVoluntaryTutorialEnabled; }
    bool TutorialPassed() const { return _saved.TutorialPassed; }
    bool IsPrettyGraphics() const { return _saved.IsPrettyGraphics; }
    bool IsSettingsSet() const { return _saved.IsSettingsSet; }
    bool IsIntroCinematicShown() const { return _saved.IsIntroCinematicShown; }
    bool IsPrologueShown() const { return _saved.IsPrologueShown; }
    bool IsTutorialV3Passed() const { return _saved.IsTutorialV3Passed; }
    bool IsLobbyHintShown() const { return _saved.IsLobbyHintShown; }
    int SpSessionsCount() const { return _saved.SpSessionsCount; }
    int Exp() const { return _saved.Exp; }
    int BpIndex() const { return _saved.BpIndex; }
    bool ExpBeenMigrated() const { return _saved.ExpBeenMigrated; }
    int BpRoomIndex() const { return _saved.BpRoomIndex; }
    int LobbyFloor() const { return _saved.LobbyFloor; }
    // A Rabuba value; 0 is None.
    int PickedRabuba() const { return _saved.PickedRabuba; }

    BoolMap CharactersUnlocked;  // CharacterName names
    IntMap Counters;             // Counter names
    IntMap DailyCounters;        // DailyCounter names
    BoolMap SkinsUnlocked;       // Skin names
    BoolMap TutorialStages;      // TutorialStage names
    BoolMap Flags;               // Flags names
    BoolMap RoomAnnounced;       // Rooms names
    BoolMap UnlockedRabubas;     // Rabuba names

    // Not saved: the experience before the latest gain, loaded together with Exp.
    int PrevExp = 0;

    void SetVar(int value);
    void SetOil(int value);
    void SetCharactersUnlocked(const BoolMap& value);
    void SetBatteries(int value);
    void SetMind(int value);
    void SetCoins(int value);
    void SetCounters(const IntMap& value);
    void SetDailyTaskId(int value);
    void SetDailyCounters(const IntMap& value);
    void SetIsDailyTaskCompleted(bool value);
    void SetStars(int value);
    void SetSkinsUnlocked(const BoolMap& value);
    void SetIsOfferTaken(bool value);
    void SetOfferTimestamp(std::int64_t value);
    void SetOfferAdsCount(int value);
    void SetTutorialStages(const BoolMap& value);
    void SetIsVoluntaryTutorialEnabled(bool value);
    void SetTutorialPassed(bool value);
    void SetIsPrettyGraphics(bool value);
    void SetIsSettingsSet(bool value);
    void SetIsIntroCinematicShown(bool value);
    void SetIsPrologueShown(bool value);
    void SetIsTutorialV3Passed(bool value);
    void SetIsLobbyHintShown(bool value);
    void SetFlags(const BoolMap& value);
    void SetSpSessionsCount(int value);
    void SetExp(int value);
    void SetBpIndex(int value);
    void SetExpBeenMigrated(bool value);
    // Saved under the key BpRoomsIndex.
    void SetBpRoomIndex(int value);
    void SetLobbyFloor(int value);
    void SetRoomAnnounced(const BoolMap& value);
    void SetUnlockedRabubas(const BoolMap& value);
    void SetPickedRabuba(int value);

    // --- Run state ----------------------------------------------------------------------------

    Types::State prevState = Types::State::None;
    Types::State state = Types::State::None;
    Types::CharacterName Character = Types::CharacterName::Rollie;
    int CurrentSkin = 0;  // index into the chosen character's skins
    int Hearts = 3;
    float Stamina = 100.0f;  // 0 to MAX_STAMINA
    bool IsRunning = false;
    bool IsDowned = false;
    int EyeCount = 0;  // altered characters that see the player
    bool PlayerInWater = false;
    int HorseMilkActive = 0;   // horse-milk effects running
    int SlowDebuffActive = 0;  // slow debuffs running
    int SpeedMod = 0;
    int TechMod = 0;
    float ChordySpecialDelay = 0;  // seconds until the special is ready again
    float RazzySpecialDelay = 0;
    float CelestiaSpecialDelay = 0;
    bool CelestiaHasSave = false;
    bool IsSnapAvailable = true;
    float RoroTime = Attributes::CharactersAttributes::RORO_TIME;     // seconds left
    float FreezeTime = Attributes::CharactersAttributes::FREZE_TIME;  // seconds left under the blizzard
    bool BlizzardActive = false;
    bool IsLightOn = true;
    int TotalMachines = 0;
    int FinishedMachines = 0;
    int UnsafeOil = 0;  // gathered in this run, not yet banked
    int AnimationUnsafeOil = 0;
    int AnimationHomeOil = 0;
    int RoomIndex = 0;  // floor number of the run, from 0
    Types::Rooms Room = Types::Rooms::Library;
    std::map<Types::Items, int> ItemsCount = NewItemsCount();
    Types::Items PreviewItem = Types::Items::Beans;
    std::vector<Types::Cards> StackCards;
    std::vector<Types::Cards> HandCards;
    std::map<Types::Stats, int> Stats;
    int RespawnPrice = 0;         // coins
    int CurrentRespawnPrice = 0;  // coins, as the death screen shows it
    bool CheckClicked = false;
    bool CheckPaused = false;
    float BarCheckHit = 0;
    float BarCheckProgres = 0;
    bool HasSubmit = false;
    bool HasScoreboard = false;
    std::string ScoreboardName;  // empty until sign-in or the random name sets it
    std::string Hint;
    int CinematicFrame = 0;
    int EncountersCount = 0;
    Types::ZurezorLevelStage ZurezorLevelStage = Types::ZurezorLevelStage::Stage1;
    int ZurezorChallengeFailsCount = 0;
    Types::BpRoomName BpRoom = Types::BpRoomName::DepartmentA;
    int RabubaMenuIndex = 0;
    bool IsMultiplayer = false;
    bool IsPrivateSession = false;
    bool IsJoiningSession = false;
    std::string SessionKey;
    Types::MpExitReason MpExitReason = Types::MpExitReason::None;

    // --- Run values with one owner ---------------------------------------------------------------
    // The unbanked oil, the banked oil, the coins and the hearts are read under their names above
    // but changed only here, so that every change is checked in one place, saturates instead of
    // wrapping, goes to the "run" trace and raises its bus event once (OnOilChange for either oil,
    // OnCoinUpdate, OnHeartsUpdate). A refused or empty change changes nothing and raises nothing.

    // A machine's yield. Negative amounts are refused.
    void GainOil(int amount);
    // An oil theft: false, changing nothing, when less than `amount` is unbanked.
    bool TakeOil(int amount);
    // A purchase paid with unbanked oil: false, changing nothing, when less than `amount` is held.
    bool SpendOil(int amount);
    // Banks `factor` times the unbanked oil (which itself stays, for the statistics): the banking
    // screen's starting values are written first, then the banked oil is saved. Returns the share.
    int BankOil(int factor);
    // What BankOil(factor) would bank now, as the exits' and screens' labels show it.
    int BankShare(int factor) const;
    // The unbanked oil is lost: only the lost-oil screen's starting values are written.
    void LoseOil();
    // A purchase paid with coins, saved at once: false, changing nothing, above the balance.
    bool SpendCoins(int amount);
    // Coins earned, saved at once.
    void GainCoins(int amount);
    // Hearts may fall below zero: how far a last hit went is the death rules' business.
    void LoseHearts(int count);
    // Gives back up to `count` hearts, counting from zero when a last hit left fewer, never past
    // `most`; false, changing nothing, when there is nothing to give back.
    bool RestoreHearts(int count, int most);

    static void RegisterTrace();

    // Clears the run and ends with ResetPartial; Hearts come from the hearts table of the variant.
    void Reset();
    // Clears what belongs to one floor.
    void ResetPartial();
    void ResetMp();
    void ResetBallLevel();

    // prevState, except that the setting-up states stand for the screens they set up, so that a
    // screen going back enters them again: Lobby gives LobbyInit, Battlepass BattlepassInit and
    // BpRooms BpRoomsInit.
    Types::State GetPrevState() const;

protected:
    void Awake() override;

private:
    // The profile scalars, with their defaults on a first start.
    struct Saved {
        int Var = 0;
        int Oil = 0;
        int Batteries = 0;
        int Mind = 0;
        int Coins = 0;
        int DailyTaskId = -1;
        bool IsDailyTaskCompleted = false;
        int Stars = 0;
        bool IsOfferTaken = false;
        std::int64_t OfferTimestamp = 0;
        int OfferAdsCount = -1;
        bool IsVoluntaryTutorialEnabled = false;
        bool TutorialPassed = false;
        bool IsPrettyGraphics = true;
        bool IsSettingsSet = false;
        bool IsIntroCinematicShown = false;
        bool IsPrologueShown = false;
        bool IsTutorialV3Passed = false;
        bool IsLobbyHintShown = false;
        int SpSessionsCount = 0;
        int Exp = 0;
        int BpIndex = 0;
        bool ExpBeenMigrated = false;
        int BpRoomIndex = 0;
        int LobbyFloor = 0;
        int PickedRabuba = 0;
    };
    struct Profile;

    static std::map<Types::Items, int> NewItemsCount();
    // Reads every entry into `profile`; the failures, one line each, when any entry is unreadable.
    static std::vector<std::string> ReadProfile(Profile& profile);

    void SetInt(Types::Store key, int& field, int value);
    void SetBool(Types::Store key, bool& field, bool value);
    template <typename Map>
    void SetMap(Types::Store key, Map& field, const Map& value);

    Saved _saved;
};

}  // namespace Core
