// Draws a path's curve in the level editor; the running game has nothing to draw.
#pragma once

#include "engine/core/Component.h"

namespace PathTool {

class BezierCurveDrawer : public Engine::Component {};

}  // namespace PathTool
