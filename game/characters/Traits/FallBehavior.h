// Knocks a player character down for a while: on a banana peel, or on an earthquake.
#pragma once

#include "engine/core/EnumNames.h"
#include "game/core/Common/TimerBehaviour.h"

namespace Traits {

class FallBehavior : public Common::TimerBehaviour {
public:
    ENGINE_NAMED_NESTED_ENUM(Actions, GET_UP);

    static constexpr const char* BANANA_TAG = "Banana";

    // Authored: banana peels do nothing to this character (earthquakes still do).
    bool Disabled = false;
    // Down now: no speed, no stamina change, no turning, no footsteps.
    bool HasFallen = false;

    // Starts a fall, or restarts the one under way for its full length.
    void Fall();

    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleEarthquake();
    void SetFallen(bool fallen);
};

}  // namespace Traits
