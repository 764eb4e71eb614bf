/*
 * Keeps a picture with its scale mode and tint, reports the picture's size to layout and hands all
 * three to DrawPicture when the element is drawn.
 */
#include "engine/ui/Image.h"

#include "engine/ui/internal/ElementDrawing.h"

namespace Engine::UI {

void Image::SetImage(PictureRef picture) {
    if (picture == _image) return;
    _image = std::move(picture);
    // A new picture can change the measured size; scale mode and tint cannot, so they only
    // repaint.
    MarkDirtyLayout();
}

void Image::SetScaleMode(BackgroundSize mode) {
    _scaleMode = mode;
    MarkDirtyRepaint();
}

void Image::SetTintColor(Color tint) {
    _tint = tint;
    MarkDirtyRepaint();
}

Vector2 Image::MeasureContent(float availableWidth, float availableHeight) {
    (void)availableWidth;
    (void)availableHeight;
    return _image ? _image->size() : Vector2{};
}

void Image::GenerateContent(DrawMesh& mesh, float pixelScale) {
    Drawing::DrawPicture(mesh, _image, contentRect(), _scaleMode, _tint, pixelScale);
}

}  // namespace Engine::UI
