// The names the engine uses from OpenAL Soft, bound on first use (engine/platform/LazyLibrary.h): a
// headless run, whose sound is silent, never loads the library. A name used anywhere in the build
// (tests too) and missing here fails the link.
#include <AL/al.h>
#include <AL/alc.h>

#include "engine/audio/internal/OpenALBackend.h"

namespace Engine {

LazyLibrary& OpenALLibrary() {
    static LazyLibrary library("libopenal.so.1");
    return library;
}

}  // namespace Engine

HALVANE_LAZY_FUNCTION(Engine::OpenALLibrary(), alBufferData)
HALVANE_LAZY_FUNCTION(Engine::OpenALLibrary(), alDeleteBuffers)
HALVANE_LAZY_FUNCTION(Engine::OpenALLibrary(), alDeleteSources)
HALVANE_LAZY_FUNCTION(Engine::OpenALLibrary(), alGenBuffers)
HALVANE_LAZY_FUNCTION(Engine::OpenALLibrary(), alGenSources)
HALVANE_LAZY_FUNCTION(Engine::OpenALLibrary(), alGetError)
HALVANE_LAZY_FUNCTION(Engine::OpenALLibrary(), alGetListenerf)
HALVANE_LAZY_FUNCTION(Engine::OpenALLibrary(), alGetListenerfv)
HALVANE_LAZY_FUNCTION(Engine::OpenALLibrary(), alGetSourcei)
HALVANE_LAZY_FUNCTION(Engine::OpenALLibrary(), alGetString)
HALVANE_LAZY_FUNCTION(Engine::OpenALLibrary(), alListenerf)
HALVANE_LAZY_FUNCTION(Engine::OpenALLibrary(), alListenerfv)
HALVANE_LAZY_FUNCTION(Engine::OpenALLibrary(), alSource3f)
HALVANE_LAZY_FUNCTION(Engine::OpenALLibrary(), alSourcePause)
HALVANE_LAZY_FUNCTION(Engine::OpenALLibrary(), alSourcePlay)
HALVANE_LAZY_FUNCTION(Engine::OpenALLibrary(), alSourceStop)
HALVANE_LAZY_FUNCTION(Engine::OpenALLibrary(), alSourcef)
HALVANE_LAZY_FUNCTION(Engine::OpenALLibrary(), alSourcefv)
HALVANE_LAZY_FUNCTION(Engine::OpenALLibrary(), alSourcei)
HALVANE_LAZY_FUNCTION(Engine::OpenALLibrary(), alcCloseDevice)
HALVANE_LAZY_FUNCTION(Engine::OpenALLibrary(), alcCreateContext)
HALVANE_LAZY_FUNCTION(Engine::OpenALLibrary(), alcDestroyContext)
HALVANE_LAZY_FUNCTION(Engine::OpenALLibrary(), alcGetIntegerv)
HALVANE_LAZY_FUNCTION(Engine::OpenALLibrary(), alcIsExtensionPresent)
HALVANE_LAZY_FUNCTION(Engine::OpenALLibrary(), alcMakeContextCurrent)
HALVANE_LAZY_FUNCTION(Engine::OpenALLibrary(), alcOpenDevice)
