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
#include "game/core/Core/ProfileValues.h"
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

    // A saved entry that could not be read, and why.
    struct Unreadable {
        Types::Store key;
        std::string reason;
    };

    // Loads the profile from the store entry by entry: an entry that cannot be read (of the wrong
    // kind, out of range, not JSON of the map's shape, too deep or too long) gives its value the
    // default and is named in the log, and every other value keeps what was saved. Before the
    // first write the store is copied aside as it is, the unreadable entries included, and those
    // entries are taken out of it, so the next start loads what the player has now
    // (PersistenceController). Leaves the run state alone.
    void Init();

    // The profile saved in `storeFile` as --dump-profile shows it: every stored entry keyed by its
    // profile key, integers as stored and maps as JSON. The file is only read (no lock, nothing
    // created or moved), through the process-wide store slot, so it fails while a store is in use.
    // A failure, saying what is wrong, when the file is missing or an entry cannot be read.
    static Engine::Result<std::string> DumpProfile(const std::filesystem::path& storeFile);

    // --- Saved profile ------------------------------------------------------------------------
    // Declared in ProfileValues.h: a getter per saved scalar (`int Oil() const`), a public map per
    // saved map (`BoolMap CharactersUnlocked`), and a Set<name> per value, which assigns, writes its
    // entry and flushes the store before it returns.

#define GAME_STATE_GETTER(key, name, type, initial) \
    type name() const { return _saved.name; }
#define GAME_STATE_MAP(key, map, names) map key;
    PROFILE_VALUES(GAME_STATE_GETTER, GAME_STATE_MAP)
#undef GAME_STATE_GETTER
#undef GAME_STATE_MAP

    // Not saved: the experience before the latest gain, loaded together with Exp.
    int PrevExp = 0;

#define GAME_STATE_SET(key, name, type, initial) void Set##name(type value);
#define GAME_STATE_SET_MAP(key, map, names) void Set##key(const map& value);
    PROFILE_VALUES(GAME_STATE_SET, GAME_STATE_SET_MAP)
#undef GAME_STATE_SET
#undef GAME_STATE_SET_MAP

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
    // A purchase paid with banked oil (a character's unlock), saved at once: false, changing nothing,
    // above the balance.
    bool SpendBankedOil(int amount);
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
#define GAME_STATE_SAVED(key, name, type, initial) type name = initial;
        PROFILE_VALUES(GAME_STATE_SAVED, PROFILE_VALUES_SKIP)
#undef GAME_STATE_SAVED
    };
    struct Profile;

    static std::map<Types::Items, int> NewItemsCount();
    // Reads every entry it can into `profile`; the entries that cannot be read keep their default
    // there and are answered, each with why.
    static std::vector<Unreadable> ReadProfile(Profile& profile);

    template <typename T>
    void SetScalar(Types::Store key, T& field, T value);
    template <typename Map>
    void SetMap(Types::Store key, Map& field, const Map& value);

    Saved _saved;
};

}  // namespace Core
