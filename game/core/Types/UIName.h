// Screen names: each screen carries one and is shown, pushed and popped by it.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(UIName, Loading = 0, Play = 1, Machine = 2, Menu = 3, Win = 4, Death = 5, Vending = 6, SaveOil = 7,
                  LoseOil = 8, Scoreboard = 9, ScoreboardAuth = 10, ScoreboardSubmit = 11, Wardrobe = 12, Lobby = 13,
                  ElevatorSelect = 14, ElevatorKey = 15, MpExitReason = 16, SkinsMenu = 17, VevezCup = 18,
                  ClaimStars = 19, Store = 20, CharacterUnlock = 21, Cards = 22, ZurezorChallenge = 23,
                  ZurezorFail = 24, SettingsScene = 25, IntroCinematic = 26, Hint = 27, PrologueFinish = 28,
                  Dialog = 29, CharacterIntro = 30, Stats = 31, Battlepass = 32, Viewfinder = 33, BpRooms = 34,
                  LobbyNew = 35, LobbyUnlock = 36, Rabubas = 37);

}  // namespace Types
