// An element that shows a line or paragraph of text in its style's font, size, colour and
// alignment; the base of labels, buttons and text fields.
#pragma once

#include <string>

#include "engine/ui/VisualElement.h"

namespace Engine::UI {

class TextElement : public VisualElement {
public:
    explicit TextElement(std::string text = {}) : _text(std::move(text)) {}

    const std::string& text() const { return _text; }
    // UTF-8; '\n' starts a new line.
    void SetText(std::string text);

protected:
    std::string_view DefaultTypeName() const override { return "TextElement"; }
    bool MeasuresContent() const override { return true; }
    Vector2 MeasureContent(float availableWidth, float availableHeight) override;
    void GenerateContent(DrawMesh& mesh, float pixelScale) override;

private:
    std::string _text;
};

class Label : public TextElement {
public:
    explicit Label(std::string text = {}) : TextElement(std::move(text)) {}

protected:
    std::string_view DefaultTypeName() const override { return "Label"; }
};

}  // namespace Engine::UI
