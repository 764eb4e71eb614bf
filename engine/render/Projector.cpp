/*
 * Keeps each projector in a shared registry while it is enabled; the destructor removes it too, so
 * allProjectors() keeps no pointer to a destroyed one.
 */
#include "engine/render/Projector.h"

#include "engine/render/Material.h"
#include "engine/render/internal/RenderRegistry.h"

namespace Engine {

Projector::~Projector() { RenderRegistry<Projector>::Remove(this); }
void Projector::OnEnable() { RenderRegistry<Projector>::Add(this); }
void Projector::OnDisable() { RenderRegistry<Projector>::Remove(this); }
const std::vector<Projector*>& Projector::allProjectors() { return RenderRegistry<Projector>::Items(); }

}  // namespace Engine
