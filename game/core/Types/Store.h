// Keys of the saved profile: each name is the key of its entry in the preference store.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(Store, Var = 0, LevelIndex = 1, Oil = 2, CharactersUnlocked = 3, Batteries = 4, Mind = 5,
                  ArtTimestamp = 6, Leaderboard = 7, LeaderboardTimestamp = 8, Coins = 9, HasLeaderboard = 10,
                  Counters = 11, DailyTaskId = 12, DailyCounters = 13, IsDailyTaskCompleted = 14, Stars = 15,
                  SkinsUnlocked = 16, IsOfferTaken = 17, OfferTimestamp = 18, OfferAdsCount = 19, TutorialStages = 20,
                  IsVoluntaryTutorialEnabled = 21, TutorialPassed = 22, IsPrettyGraphics = 23, IsSettingsSet = 24,
                  IsIntroCinematicShown = 25, IsPrologueShown = 26, IsTutorialV3Passed = 27, IsLobbyHintShown = 28,
                  Flags = 29, SpSessionsCount = 30, Exp = 31, BpIndex = 32, ExpBeenMigrated = 33, BpRoomsIndex = 34,
                  LobbyFloor = 35, RoomAnnounced = 36, UnlockedRabubas = 37, PickedRabuba = 38);

}  // namespace Types
