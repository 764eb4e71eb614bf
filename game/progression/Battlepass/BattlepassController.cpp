#include "game/progression/Battlepass/BattlepassController.h"

#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Battlepass/BpAttributes.h"
#include "game/progression/Battlepass/BpItemList.h"
#include "game/progression/Battlepass/BpRoomList.h"

namespace Battlepass {

int BattlepassController::GetLevel(int exp) {
    const BpAttributes::LevelCurve& curve = BpAttributes::GetLevelToExpMap();
    int level = 0;
    for (size_t i = 0; i < curve.size() && curve[i] <= exp; ++i) level = static_cast<int>(i);
    return level;
}

int BattlepassController::GetLevel() {
    const Core::GameState* gameState = Core::GameState::Current();
    return gameState ? GetLevel(gameState->Exp()) : 0;
}

void BattlepassController::SetExp() {}

void BattlepassController::MigrateExp() {}

bool BattlepassController::IsRoomUnlocked(Types::BpRoomName room) {
    for (const Types::BpRoom& row : BpRoomList::GetList()) {
        if (row.Room == room) return GetLevel() >= row.Level;
    }
    Engine::Log::Error("BattlepassController::IsRoomUnlocked(" + std::string(Engine::ToString(room)) +
                       "): the rooms pass has no such room; only its four rooms can be asked");
    return false;
}

bool BattlepassController::IsMechanicUnlocked(Types::BpMechanic mechanic) {
    for (const Types::BpItem& row : BpItemList::ListNew) {
        if (row.Type == Types::BpType::Mechanic && row.Mechanic == mechanic) return GetLevel() >= row.Level;
    }
    Engine::Log::Error("BattlepassController::IsMechanicUnlocked(" + std::string(Engine::ToString(mechanic)) +
                       "): no reward unlocks it");
    return false;
}

}  // namespace Battlepass
