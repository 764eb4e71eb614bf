/*
 * Plays one placement as a routine: ticking clip, wait, then the alarm clip, a warning and the
 * shake, and last the return to the pool. The routine and the shake timer meet in _shakeStopped,
 * which the timer's end sets and the routine waits for. The timer has to be registered before the
 * routine starts it by name.
 */
#include "game/world/RunItems/Alarm.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Core/EventEmitter.h"
#include "game/world/Pools/ItemsPool.h"

namespace RunItems {

void Alarm::OnEnable() {
    RegisterTimers();
    StartRoutine(Ring());
}

void Alarm::RegisterTimers() {
    const std::string shake(Engine::ToString(Actions::shake));
    // A shake cut short when the object was last switched off would otherwise go on from where it stopped,
    // around the old place.
    RemoveTimerAction(shake);
    AddTimerAction(
        shake,
        [this](float t) {
            // The offset is taken from the resting place, not from the last position, so it cannot
            // build up: t = 1/16 gives sin(pi/2) = 1, a shift of 0.1.
            transform().SetLocalPosition(_initialPos + Engine::Vector3{DX * std::sin(8 * Engine::Mathf::PI * t), 0, 0});
        },
        [this] {
            transform().SetLocalPosition(_initialPos);
            _shakeStopped = true;
        },
        ALARM_TIME);
}

void Alarm::Play(const Engine::AudioClipPtr& clip) {
    if (!Source || !clip) return;
    Source->SetClip(clip);
    Source->Play();
}

void Alarm::StopSound() {
    if (Source) Source->Stop();
}

Engine::Routine Alarm::Ring() {
    Play(Clock);
    co_await Engine::WaitForSeconds{TIME};
    StopSound();
    Play(AlarmSound);
    Core::EventEmitter::EmitWarning(transform().position());
    _initialPos = transform().localPosition();
    // Cleared before the shake starts: a pooled alarm still holds true from its last ring, and the
    // wait below would end at once.
    _shakeStopped = false;
    ExecuteAction(std::string(Engine::ToString(Actions::shake)));
    co_await Engine::WaitUntil([this] { return _shakeStopped; });
    StopSound();
    if (Pools::ItemsPool* pool = Pools::ItemsPool::Current()) {
        pool->Release(Types::Items::Alarm, &gameObject());
    } else {
        Engine::Log::Error("Alarm on '" + name() + "': rang with no ItemsPool to go back to; it stays where it is");
    }
}

}  // namespace RunItems
