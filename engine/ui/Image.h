// An element that shows a picture in its content box, taking the picture's size when not sized.
#pragma once

#include "engine/ui/Picture.h"
#include "engine/ui/VisualElement.h"

namespace Engine::UI {

class Image : public VisualElement {
public:
    Image() = default;
    explicit Image(PictureRef picture) : _image(std::move(picture)) {}

    const PictureRef& image() const { return _image; }
    void SetImage(PictureRef picture);
    BackgroundSize scaleMode() const { return _scaleMode; }
    void SetScaleMode(BackgroundSize mode);
    Color tintColor() const { return _tint; }
    void SetTintColor(Color tint);

protected:
    std::string_view DefaultTypeName() const override { return "Image"; }
    bool MeasuresContent() const override { return true; }
    Vector2 MeasureContent(float availableWidth, float availableHeight) override;
    void GenerateContent(DrawMesh& mesh, float pixelScale) override;

private:
    PictureRef _image;
    BackgroundSize _scaleMode = BackgroundSize::Contain;
    Color _tint = Color::White();
};

}  // namespace Engine::UI
