// Shakes its object (a camera) sideways on OnEarthquake for Time seconds, about the local
// position it had when it was made: x swings by an amplitude going from DxFrom to DxTo, at an
// angular speed going from DtFrom to DtTo.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "game/core/Common/TimerBehaviour.h"

namespace Props {

class CameraShake : public Common::TimerBehaviour {
public:
    // Timer ids.
    ENGINE_NAMED_NESTED_ENUM(Actions, Shake);

    // Authored.
    float Time = 1;              // seconds
    float DxFrom = 0, DxTo = 0;  // metres
    float DtFrom = 0, DtTo = 0;  // radians per unit of the shake's progress

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleEarthquake();

    Engine::Vector3 _originalPos;
};

}  // namespace Props
