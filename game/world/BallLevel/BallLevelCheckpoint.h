// A stage of the ball course: entering it records the stage as the furthest reached (stages only
// count forward), and a respawn puts the ball back at the checkpoint of the stage reached.
#pragma once

#include "engine/core/Component.h"
#include "game/core/Types/ZurezorLevelStage.h"

namespace BallLevel {

class BallLevelCheckpoint : public Engine::Component {
public:
    Types::ZurezorLevelStage Stage = Types::ZurezorLevelStage::Stage1;

    static constexpr const char* COMPLETE_SCENE = "Loader";
    // Trace category of the course: stages reached, falls, respawns.
    static constexpr const char* TRACE = "ball";
    static void RegisterTrace();

    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleRespawn();
    // The checkpoint a respawn to `stage` uses: the one of that stage, or else the furthest one
    // behind it; null when there is neither.
    static BallLevelCheckpoint* For(Types::ZurezorLevelStage stage);
};

}  // namespace BallLevel
