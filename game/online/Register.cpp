/*
 * Registers the core services, then the log controller's trace, keeping no state itself.
 */
#include "game/online/Register.h"

#include "game/online/External/CoreServices.h"
#include "game/online/External/LogsController.h"

namespace Game {

void RegisterOnline() {
    External::CoreServices::Register();
    External::LogsController::RegisterTrace();
}

}  // namespace Game
