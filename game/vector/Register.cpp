/*
 * Forwards to the SVG element type's own registration.
 */
#include "game/vector/Register.h"

#include "game/vector/SVGRenderer/SVGElement.h"

namespace Game {

void RegisterVector() { PlimbeStudios::SVGRenderer::SVGElement::RegisterElementType(); }

}  // namespace Game
