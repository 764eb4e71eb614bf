/*
 * Hands out the HALVANE_VERSION text as a view.
 */
#include "engine/platform/Application.h"

namespace Engine {

std::string_view Application::Version() { return HALVANE_VERSION; }

}  // namespace Engine
