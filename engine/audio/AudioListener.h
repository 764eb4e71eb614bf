// A component that sets where sound is heard from: the one active listener's transform.
//
// Exactly one listener is active at a time: the most recently enabled of those that are active and
// enabled. Enabling a listener switches to it; disabling the active one hands over to the one
// enabled before it that is still on. With none, nothing is heard (sources still keep time).
#pragma once

#include "engine/core/Component.h"

namespace Engine {

class AudioListener : public Component {
public:
    ~AudioListener() override;

    // The active listener, or null when none is active and enabled.
    static AudioListener* active();
    bool isActive() const { return active() == this; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // Sends this listener's pose (and unmutes) or mutes when there is no listener.
    static void Apply(AudioListener* listener);
    friend class Audio;
};

}  // namespace Engine
