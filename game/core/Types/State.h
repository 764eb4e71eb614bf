// Game-flow states; a state is requested only through the bus.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

// Values are written out and run from 0 to 57 without a gap, so moving a line changes no number
// and the next free value is 58. They don't follow the order of play: ZurezorChallenge is 32 but
// ZurezorChallengeInit is 55, so comparing states with < means nothing. They don't match UIName
// either: Play is 5 here and 1 there, so never cast between the two.
ENGINE_NAMED_ENUM(State, None = 0, Loading = 1, Menu = 2, SpInit = 3, NextRoom = 4, Play = 5, Revive = 6, Machine = 7,
                  Death = 8, Win = 9, Vending = 10, SaveOil = 11, LoseOil = 12, ScoreboardInit = 13, Scoreboard = 14,
                  ScoreboardAuth = 15, ScoreboardSubmit = 16, Wardrobe = 17, LobbyInit = 18, Lobby = 19,
                  MultiplayerInit = 20, ElevatorSelect = 21, ElevatorKey = 22, MpExitReason = 23, MultiplayerStart = 24,
                  MultiplayerGenerateKey = 25, SkinsMenu = 26, VevezCupInfo = 27, StarsClaim = 28, Store = 29,
                  CharacterUnlock = 30, Cards = 31, ZurezorChallenge = 32, ZurezorFail = 33, SettingsScene = 34,
                  Init = 35, IntroCinematic = 36, Prologue = 37, Hint = 38, PrologueFinish = 39, PrologueRestart = 40,
                  TutorialV3Init = 41, TutorialV3 = 42, TutorialV3Restart = 43, TutorialV3Finish = 44,
                  CharacterIntroScene = 45, Stats = 46, BattlepassInit = 47, Battlepass = 48, SettingsReset = 49,
                  BpNext = 50, BpRoomsInit = 51, BpRooms = 52, BpSpInit = 53, SettingsExit = 54,
                  ZurezorChallengeInit = 55, RabubasInit = 56, Rabubas = 57);

}  // namespace Types
