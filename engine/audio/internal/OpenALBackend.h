// The backend that renders sound through OpenAL Soft on the default output device.
#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Result.h"
#include "engine/platform/LazyLibrary.h"

namespace Engine {

// OpenAL Soft, loaded when a device is first opened (engine/audio/OpenALLibrary.cpp).
LazyLibrary& OpenALLibrary();

// Opens the default device and a context on it; fails when there is no device or it refuses a context.
Result<std::unique_ptr<AudioBackend>> OpenOpenALBackend();

}  // namespace Engine
