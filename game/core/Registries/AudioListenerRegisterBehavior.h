// Keeps its object in the AudioListenerRegistry while enabled.
#pragma once

#include "game/core/Registries/AudioListenerRegistry.h"
#include "game/core/Registries/RegisterBehavior.h"

namespace Registries {

class AudioListenerRegisterBehavior : public RegisterBehavior<AudioListenerRegistry> {};

}  // namespace Registries
