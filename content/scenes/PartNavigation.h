// The navigation of a scene part, built from the part's own subtree once everything in it has woken
// (the lobby's platform at its floor, the prologue's shutters standing, ...).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/navigation/NavMeshSurface.h"

namespace Content {

class PartNavigation : public Engine::Component {
public:
    Engine::Ref<Engine::NavMeshSurface> Surface;
    // The part's name in the log.
    std::string Part;

protected:
    void Start() override {
        if (!Surface) return;
        const Engine::Status built = Surface->BuildNavMesh();
        if (!built.IsOk()) Engine::Log::Error(Part + ": the navigation mesh was not built: " + built.Error());
    }
};

}  // namespace Content
