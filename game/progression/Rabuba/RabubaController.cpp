/*
 * Answers which companions the player holds and records new ones, with GameState as the only
 * store; the calls work on whichever GameState is current.
 */
#include "game/progression/Rabuba/RabubaController.h"

#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "game/core/Core/GameState.h"

namespace Rabuba {

namespace {

std::string NameOf(Types::Rabuba rabuba) { return std::string(Engine::ToString(rabuba)); }

// Entries are keyed by the enumerator's name, so renaming one loses its stored unlock. An entry
// holding false counts as locked.
bool Holds(const Core::GameState& game, Types::Rabuba rabuba) {
    const auto found = game.UnlockedRabubas.find(NameOf(rabuba));
    return found != game.UnlockedRabubas.end() && found->second;
}

}  // namespace

bool RabubaController::IsUnlocked(Types::Rabuba rabuba) {
    // None needs no unlocking, even without a GameState.
    if (rabuba == Types::Rabuba::None) return true;
    const Core::GameState* game = Core::GameState::Current();
    return game && Holds(*game, rabuba);
}

void RabubaController::SetRabubaUnlocked(Types::Rabuba rabuba) {
    Core::GameState* game = Core::GameState::Current();
    if (!game) {
        Engine::Log::Error("RabubaController::SetRabubaUnlocked(" + NameOf(rabuba) +
                           "): there is no GameState to save it in");
        return;
    }
    if (rabuba == Types::Rabuba::None || Holds(*game, rabuba)) return;
    // The change is made on a copy and handed over whole, so it goes through GameState's setter.
    Core::GameState::BoolMap unlocked = game->UnlockedRabubas;
    unlocked[NameOf(rabuba)] = true;
    game->SetUnlockedRabubas(unlocked);
}

int RabubaController::GetCount() { return static_cast<int>(GetArray().size()); }

const std::array<Types::Rabuba, Engine::EnumNames<Types::Rabuba>::COUNT>& RabubaController::GetArray() {
    return Engine::EnumNames<Types::Rabuba>::Values();
}

Types::Rabuba RabubaController::GetRabuba(int index) {
    // The negative check must come before the cast to size_t, which would turn -1 into a huge
    // index.
    if (index < 0 || index >= GetCount()) {
        Engine::Log::Error("RabubaController::GetRabuba(" + std::to_string(index) + "): there are only " +
                           std::to_string(GetCount()) + " companions; showing none");
        return Types::Rabuba::None;
    }
    return GetArray()[static_cast<size_t>(index)];
}

std::vector<Types::Rabuba> RabubaController::GetToUnlockList() {
    std::vector<Types::Rabuba> list;
    // Without a GameState, IsUnlocked is false for every real companion, and all of them would be
    // listed.
    if (!Core::GameState::Current()) return list;
    for (Types::Rabuba rabuba : GetArray()) {
        if (!IsUnlocked(rabuba)) list.push_back(rabuba);
    }
    return list;
}

}  // namespace Rabuba
