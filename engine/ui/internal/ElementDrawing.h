// The drawing every element shares: background colour and picture, rounded borders, pictures
// placed by a size mode. Internal to the UI layer.
#pragma once

#include "engine/ui/DrawMesh.h"
#include "engine/ui/Painter2D.h"
#include "engine/ui/StyleProperties.h"

namespace Engine::UI::Drawing {

// Draws `picture` into `box` as `mode` says (a vector picture with cover is drawn as contain, since
// nothing clips it), every colour multiplied by `tint`.
void DrawPicture(DrawMesh& mesh, const PictureRef& picture, const Rect& box, BackgroundSize mode, Color tint,
                 float pixelScale);
// A rectangle with corner radii (top-left, top-right, bottom-right, bottom-left), clockwise.
void RoundedRectPath(Painter2D& painter, const Rect& r, float tl, float tr, float br, float bl);
// Background colour, background picture and border of a `width` x `height` border box.
void DrawBox(DrawMesh& mesh, const ComputedStyle& style, float width, float height, float pixelScale);

}  // namespace Engine::UI::Drawing
