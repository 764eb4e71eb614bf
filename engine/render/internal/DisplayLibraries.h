// The window's library (SDL2) and the GL loader (libepoxy), loaded when a window or an offscreen
// surface is first made (engine/platform/LazyLibrary.h): a headless run loads neither.
#pragma once

#include "engine/platform/LazyLibrary.h"

namespace Engine {

LazyLibrary& SdlLibrary();
LazyLibrary& EpoxyLibrary();

}  // namespace Engine
