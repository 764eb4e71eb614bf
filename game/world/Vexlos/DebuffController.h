// Lays the slow debuff on the controlled character: each debuff slows it for SLOW_TIME, and overlapping
// ones stack in count, so the slow lasts until the last of them ends.
//
// Listens to OnDebuff while enabled; a debuff aimed at any other character, or while none is
// controlled, does nothing.
#pragma once

#include "engine/core/Component.h"
#include "game/core/Common/Singleton.h"
#include "game/core/Types/Debuff.h"
#include "game/world/RunItems/TimedCount.h"

namespace Vexlos {

class DebuffController : public Engine::Component, public Common::SceneSingleton<DebuffController> {
public:
    static constexpr float SLOW_TIME = 5;  // seconds of scaled time

protected:
    void Awake() override { BecomeCurrent(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleDebuff(Types::Debuff debuff, int id);

    RunItems::TimedCount _slow{&Core::GameState::SlowDebuffActive};
};

}  // namespace Vexlos
