// The five companions' figures, each a small creature of its own colour and shape, readable at a
// glance: Orange a fox cub with a bushy tail, Blue a jelly drop with a bobbing antenna, Green a
// frog with a sprout on its head, Pink a bunny with long ears, Purple a bat with folded wings.
// Each is modelled facing -z with its feet at its origin, about one metre tall.
#pragma once

#include <string>

#include "game/core/Types/Rabuba.h"

namespace Engine {
class GameObject;
}

namespace Content {

// The layer of the companions beside the in-run display: only the display's camera draws it.
inline constexpr int COMPANION_DISPLAY_LAYER = 12;

// The companion as it stands beside the in-run display: its figure, with the swaying body and
// the foot the push acts at, stood at the middle of the anchor's bottom edge (the template's
// origin is the anchor's top-left corner, one unit the anchor's size), on COMPANION_DISPLAY_LAYER.
std::string CompanionTemplateName(Types::Rabuba rabuba);
// The marker of the display's anchor: an empty object.
inline constexpr const char* COMPANION_MARKER_TEMPLATE = "RabubaMarker";
// The same figure alone, for the companion picker's stage.
std::string CompanionMenuTemplateName(Types::Rabuba rabuba);
// Registers the marker and both templates of every companion other than None (safe to call more
// than once).
void RegisterCompanionTemplates();

// Puts `object` and everything under it on `layer`.
void SetLayerAll(Engine::GameObject& object, int layer);

// Builds the figure of `rabuba` under `root` (nothing for None).
void BuildCompanionFigure(Engine::GameObject& root, Types::Rabuba rabuba);

}  // namespace Content
