// A placed alarm clock: ticks for TIME, then rings and shakes for ALARM_TIME, raising a warning that
// draws the altered characters, and goes back to the items pool.
//
// Each time its object is switched on (taken from the pool) it starts from the beginning: the ticking
// routine anew and the shake timer idle, whatever a previous placement left running when the object
// was handed back early.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Common/TimerBehaviour.h"

namespace RunItems {

class Alarm : public Common::TimerBehaviour {
public:
    ENGINE_NAMED_NESTED_ENUM(Actions, shake);

    static constexpr float TIME = 5;        // seconds of ticking (scaled time)
    static constexpr float ALARM_TIME = 1;  // seconds of ringing and shaking
    static constexpr float DX = 0.1f;       // shake amplitude, metres along local x

    // Authored.
    Engine::Ref<Engine::AudioSource> Source;
    Engine::AudioClipPtr Clock;
    Engine::AudioClipPtr AlarmSound;

protected:
    void OnEnable() override;

private:
    void RegisterTimers();
    void Play(const Engine::AudioClipPtr& clip);
    void StopSound();
    Engine::Routine Ring();

    Engine::Vector3 _initialPos;
    bool _shakeStopped = false;
};

}  // namespace RunItems
