/*
 * Registers the shake as a one-shot timer on waking and starts it at each earthquake heard while
 * enabled.
 */
#include "game/world/Props/CameraShake.h"

#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "game/core/Core/EventEmitter.h"

namespace Props {

void CameraShake::Awake() {
    _originalPos = transform().localPosition();
    auto rest = [this] { transform().SetLocalPosition(_originalPos); };
    auto swing = [this](float t) {
        Engine::Vector3 p = _originalPos;
        // Offset from the stored position, so swings never add up. With Dx 0.2 to 0 and Dt 20 to
        // 40, t = 0.5 gives 0.1 * sin(15).
        p.x += Engine::Mathf::Lerp(DxFrom, DxTo, t) * std::sin(Engine::Mathf::Lerp(DtFrom, DtTo, t) * t);
        transform().SetLocalPosition(p);
    };
    AddTimerAction(std::string(Engine::ToString(Actions::Shake)), swing, rest, Time, false, rest);
}

void CameraShake::OnEnable() { Core::EventEmitter::OnEarthquake.Add(this, &CameraShake::HandleEarthquake); }

void CameraShake::OnDisable() { Core::EventEmitter::OnEarthquake.Remove(this, &CameraShake::HandleEarthquake); }

void CameraShake::HandleEarthquake() { ExecuteAction(std::string(Engine::ToString(Actions::Shake))); }

}  // namespace Props
