// The backend that renders sound through OpenAL Soft on the default output device.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace Engine {

// Opens the default device and a context on it; null with `error` set when there is no device.
std::unique_ptr<AudioBackend> OpenOpenALBackend(std::string& error);

}  // namespace Engine
