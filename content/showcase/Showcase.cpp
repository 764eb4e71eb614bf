/*
 * Gathers the registration of the showcase scenes into a single call, so that a program's start-up
 * code need not know the separate scene files. It only hands over to each file's own function and
 * holds no state.
 */
#include "content/showcase/Showcase.h"

#include "content/showcase/BankingScreenScene.h"
#include "content/showcase/BattlepassScreenScene.h"
#include "content/showcase/BpRoomsScreenScene.h"
#include "content/showcase/CardsScreenScene.h"
#include "content/showcase/CharacterPickScenes.h"
#include "content/showcase/CompanionScenes.h"
#include "content/showcase/DailyTaskScenes.h"
#include "content/showcase/ElevatorScreenScenes.h"
#include "content/showcase/FloorObjectsScene.h"
#include "content/showcase/LobbyScenes.h"
#include "content/showcase/PlayScreenScene.h"
#include "content/showcase/RenderTestScene.h"
#include "content/showcase/RoomsScene.h"
#include "content/showcase/RunScreensScene.h"
#include "content/showcase/ScoreboardScreenScenes.h"
#include "content/showcase/StatsScreenScene.h"
#include "content/showcase/UIShowcase.h"

namespace Content {

// A new showcase file needs both its include above and a call here, or its scenes stay
// unregistered by this function. Registering stores the builders under their names; the scenes
// themselves are built when they are loaded.
void RegisterShowcaseScenes() {
    RegisterRenderTestScene();
    RegisterFloorObjectsScenes();
    RegisterRoomsScenes();
    RegisterLobbyScenes();
    RegisterUIShowcaseScenes();
    RegisterPlayScreenScene();
    RegisterCardsScreenScene();
    RegisterDailyTaskScenes();
    RegisterBankingScreenScenes();
    RegisterStatsScreenScenes();
    RegisterBattlepassScreenScenes();
    RegisterBpRoomsScreenScenes();
    RegisterCompanionScenes();
    RegisterScoreboardScreenScenes();
    RegisterCharacterPickScenes();
    RegisterRunScreensScenes();
    RegisterElevatorScreenScenes();
}

}  // namespace Content
