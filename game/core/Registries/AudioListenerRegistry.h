// Registry of scene audio listeners.
#pragma once

#include "game/core/Registries/Registry.h"

namespace Registries {

class AudioListenerRegistry : public Registry<AudioListenerRegistry> {};

}  // namespace Registries
