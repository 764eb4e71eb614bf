/*
 * Answers an interaction with a randomly picked line in the dialog screen. Enabling installs Speak
 * as the interact callback; a call counts the encounter, reports it, plays a sound and pushes the
 * dialog with the line in its context.
 */
#include "game/world/Encounters/EncounterBehavior.h"

#include <map>

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/core/Types/UIContextStrings.h"
#include "game/core/UI/UIController.h"

namespace Encounters {

void EncounterBehavior::OnEnable() {
    InteractBehavior::OnEnable();
    OnInteract = [this] { Speak(); };
}

void EncounterBehavior::OnDisable() { InteractBehavior::OnDisable(); }

void EncounterBehavior::Speak() {
    // Leaving here keeps an encounter without lines out of the count and the analytics, and spares
    // the random pick below a range of zero.
    if (Lines.empty()) {
        Engine::Log::Warning("EncounterBehavior on '" + name() + "': " + std::string(Engine::ToString(Encounter)) +
                             " has no lines to say; give it at least one");
        return;
    }
    if (Core::GameState* game = Core::GameState::Current()) ++game->EncountersCount;
    Core::IAnalytics::Current().LogStringEvent("encounter", "name", Engine::ToString(Encounter));
    const std::string& line = Lines[static_cast<size_t>(_random.Next(static_cast<int>(Lines.size())))];
    Core::EventEmitter::EmitSound(Types::SClip::SlideProjector);
    UI::UIContext context;
    context.Strings =
        std::map<std::string, std::string>{{std::string(Engine::ToString(Types::UIContextStrings::DialogLine)), line}};
    if (UI::UIController* screens = UI::UIController::Current()) screens->Push(Types::UIName::Dialog, context);
}

}  // namespace Encounters
