// The saved profile's values, each declared once, in the order of their keys. Everything that
// lists them is made from this table: GameState's saved record with its defaults, its getters and
// Set… operations, its public maps, the profile's reader, and the field names a scenario's expect
// step knows. A new value is one line here.
//
// PROFILE_VALUES(SCALAR, MAP) expands one of its two arguments per value:
// - SCALAR(key, name, type, default): `key` is the Types::Store value the entry is saved under,
//   `name` the getter (and Set<name>), `type` int, std::int64_t or bool (stored as an integer, a
//   bool as 1 or 0), `default` its value on a first start and whenever its entry is unreadable.
// - MAP(key, map, names): the public map `key` (BoolMap or IntMap, saved as a JSON object, empty
//   by default) whose member names are value names of the enumeration `names`.
//
// The keys are what stored profiles rely on, and the names are what scenarios and callers rely
// on: neither changes. Nothing is stored under LevelIndex and ArtTimestamp, and the leaderboard's
// local copy keeps Leaderboard, LeaderboardTimestamp and HasLeaderboard itself.
#pragma once

#include "game/core/Types/Store.h"

// clang-format off
#define PROFILE_VALUES(SCALAR, MAP)                                                       \
    SCALAR(Var, Var, int, 0)                                                              \
    SCALAR(Oil, Oil, int, 0)                                                              \
    MAP(CharactersUnlocked, BoolMap, Types::CharacterName)                                \
    SCALAR(Batteries, Batteries, int, 0)                                                  \
    SCALAR(Mind, Mind, int, 0)                                                            \
    SCALAR(Coins, Coins, int, 0)                                                          \
    MAP(Counters, IntMap, Types::Counter)                                                 \
    SCALAR(DailyTaskId, DailyTaskId, int, -1)                                             \
    MAP(DailyCounters, IntMap, Daily::DailyCounter)                                       \
    SCALAR(IsDailyTaskCompleted, IsDailyTaskCompleted, bool, false)                       \
    SCALAR(Stars, Stars, int, 0)                                                          \
    MAP(SkinsUnlocked, BoolMap, Types::Skin)                                              \
    SCALAR(IsOfferTaken, IsOfferTaken, bool, false)                                       \
    /* Unix seconds, 64-bit so that it outlives 2038 */                                   \
    SCALAR(OfferTimestamp, OfferTimestamp, std::int64_t, 0)                               \
    SCALAR(OfferAdsCount, OfferAdsCount, int, -1)                                         \
    MAP(TutorialStages, BoolMap, Tutorial::TutorialStage)                                 \
    SCALAR(IsVoluntaryTutorialEnabled, IsVoluntaryTutorialEnabled, bool, false)           \
    SCALAR(TutorialPassed, TutorialPassed, bool, false)                                   \
    SCALAR(IsPrettyGraphics, IsPrettyGraphics, bool, true)                                \
    SCALAR(IsSettingsSet, IsSettingsSet, bool, false)                                     \
    SCALAR(IsIntroCinematicShown, IsIntroCinematicShown, bool, false)                     \
    SCALAR(IsPrologueShown, IsPrologueShown, bool, false)                                 \
    SCALAR(IsTutorialV3Passed, IsTutorialV3Passed, bool, false)                           \
    SCALAR(IsLobbyHintShown, IsLobbyHintShown, bool, false)                               \
    MAP(Flags, BoolMap, Types::Flags)                                                     \
    SCALAR(SpSessionsCount, SpSessionsCount, int, 0)                                      \
    SCALAR(Exp, Exp, int, 0)                                                              \
    SCALAR(BpIndex, BpIndex, int, 0)                                                      \
    SCALAR(ExpBeenMigrated, ExpBeenMigrated, bool, false)                                 \
    /* the key is spelt BpRoomsIndex, the value BpRoomIndex */                            \
    SCALAR(BpRoomsIndex, BpRoomIndex, int, 0)                                             \
    SCALAR(LobbyFloor, LobbyFloor, int, 0)                                                \
    MAP(RoomAnnounced, BoolMap, Types::Rooms)                                             \
    MAP(UnlockedRabubas, BoolMap, Types::Rabuba)                                          \
    /* a Rabuba value; 0 is None */                                                       \
    SCALAR(PickedRabuba, PickedRabuba, int, 0)
// clang-format on

// For an expansion that wants only one of the two kinds.
#define PROFILE_VALUES_SKIP(...)

namespace Core {

// Written during a floor's start (the count of rides begun and the announcement of a room): their
// saves are handed to the store's writer thread, so that the start's frames never wait on the
// device. They go out in order, any later save goes out after them, and closing the profile waits
// for them; only a kill in the few milliseconds before the thread has written them loses them.
constexpr bool IsWrittenBehind(Types::Store key) {
    return key == Types::Store::SpSessionsCount || key == Types::Store::RoomAnnounced;
}

// Kept in the store without a save of its own: it goes out with the next save of any other value,
// or when the profile is closed. The battle pass's focused reward changes at every browse step,
// each of which would otherwise wait on the device; a kill before the next save reopens the strip
// where it was last saved, which loses nothing the player earned or bought.
constexpr bool IsSavedWithTheNext(Types::Store key) { return key == Types::Store::BpIndex; }

}  // namespace Core
