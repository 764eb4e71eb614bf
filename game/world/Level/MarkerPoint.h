// A marker inside a room template: its object is in registry R while it is enabled, so a floor's
// points exist exactly as long as its rooms. Joining reports the count; leaving does not, since
// points leave together when their rooms go.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Level {

template <class R>
class MarkerPoint : public Engine::Component {
protected:
    void OnEnable() override { R::Add(&gameObject()); }
    void OnDisable() override { R::RemoveDirect(&gameObject()); }
};

}  // namespace Level
