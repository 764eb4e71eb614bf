// Snappy's special: a snapshot through a viewfinder that pays mind for every altered character in
// the picture. The game holds still for the click (time scale 0 for 30 frames), and the snapshot is
// ready again 30 seconds later.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"

namespace Traits {

class SnappyBehavior : public Engine::Component {
public:
    // Mind per altered character in the picture: from MIND_FROM up to below MIND_TO.
    static constexpr int MIND_FROM = 10;
    static constexpr int MIND_TO = 30;
    static constexpr float SHOW_TIME = 0.5f;
    static constexpr int FREEZE_FRAMES = 30;
    static constexpr float RECHARGE_TIME = 30.0f;
    // How far the picture reaches, in metres.
    static constexpr float SNAP_DISTANCE = 100.0f;

    // Authored: the object of the viewfinder's camera, switched on in place of the main camera.
    Engine::Ref<Engine::GameObject> SnappyCamera;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleSpecial();
    Engine::Routine DoSnap();
    // Mind for the altered characters the viewfinder sees now.
    int PictureReward();
    bool InPicture(Engine::GameObject& altered) const;
    // Puts the game back as the snapshot found it: time running, the main camera on, the viewfinder
    // gone. Also when the snapshot is cut short.
    void EndViewfinder();

    Engine::Random _random;
    Engine::Ref<Engine::GameObject> _mainCamera;
    bool _viewfinderShown = false;
    bool _timeHeld = false;
};

}  // namespace Traits
