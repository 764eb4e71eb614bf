#include "game/progression/Rabuba/RabubaController.h"

#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "game/core/Core/GameState.h"

namespace Rabuba {

std::vector<Types::Rabuba> RabubaController::GetToUnlockList() {
    std::vector<Types::Rabuba> list;
    const Core::GameState* gameState = Core::GameState::Current();
    if (!gameState) return list;
    for (Types::Rabuba rabuba : Engine::EnumValues<Types::Rabuba>()) {
        if (rabuba == Types::Rabuba::None) continue;
        if (!gameState->UnlockedRabubas.contains(std::string(Engine::ToString(rabuba)))) list.push_back(rabuba);
    }
    return list;
}

void RabubaController::SetRabubaUnlocked(Types::Rabuba rabuba) {
    Core::GameState* gameState = Core::GameState::Current();
    if (!gameState) {
        Engine::Log::Error("RabubaController::SetRabubaUnlocked(" + std::string(Engine::ToString(rabuba)) +
                           "): there is no GameState to save it in");
        return;
    }
    gameState->UnlockedRabubas[std::string(Engine::ToString(rabuba))] = true;
    gameState->SetUnlockedRabubas(gameState->UnlockedRabubas);
}

}  // namespace Rabuba
