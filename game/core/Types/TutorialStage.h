// Tutorial stages in the order they are passed: the first one not marked in the profile is the current one.
#pragma once

#include "engine/core/EnumNames.h"

namespace Tutorial {

ENGINE_NAMED_ENUM(TutorialStage, MenuGoButton, SpLobbyEnter, GoToMachine, FinishFloor);

}  // namespace Tutorial
