#include "game/online/Register.h"

#include "engine/core/Trace.h"

#include "game/online/External/CoreServices.h"
#include "game/online/External/LogsController.h"

namespace Game {

void RegisterOnline() {
    External::CoreServices::Register();
    External::LogsController::RegisterTrace();
    // The connection to the services owns this category once it is built in; until then the
    // sign-in and the board trace under it on their own.
    if (!Engine::Trace::IsRegistered("net")) {
        Engine::Trace::Register("net", "requests to the online services, sign-in results, board loads and uploads");
    }
}

}  // namespace Game
