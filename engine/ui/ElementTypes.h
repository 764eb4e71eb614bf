// The element types documents can name, each with a factory and its typed attributes.
//
// Built in: VisualElement, Label (text), Button (text), TextField (text or value, max-length,
// readonly), Image (src, scale-mode, tint). Every type also takes name, class, style and
// picking-mode ("position" or "ignore"). Code registers its own types before loading documents
// that use them:
//
//   ElementTypes::Register<Gauge>("Gauge")
//       .AttributeFloat("fill", [](Gauge& g, float v) { g.SetFill(v); })
//       .AttributePath("picture", [](Gauge& g, const std::string& path) { g.Load(path); });
//
// An attribute value that does not read as its type is a document error with its line.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/ui/Geometry.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/VisualElement.h"

namespace Engine::UI {

enum class AttributeType { String, Bool, Int, Float, Color, Path };
// Path values arrive as strings, resolved against the document's directory.
using AttributeValue = std::variant<std::string, bool, int, float, Color>;

struct AttributeDefinition {
    std::string name;
    AttributeType type = AttributeType::String;
    std::function<void(VisualElement&, const AttributeValue&)> apply;
};

struct ElementType {
    std::string name;
    std::function<std::shared_ptr<VisualElement>()> create;
    std::vector<AttributeDefinition> attributes;
    bool takesText = false;  // text between the tags becomes the element's text

    const AttributeDefinition* FindAttribute(std::string_view attribute) const;
};

template <class T>
class ElementTypeBuilder {
public:
    explicit ElementTypeBuilder(ElementType& type) : _type(type) {}

    ElementTypeBuilder& AttributeString(std::string name, std::function<void(T&, const std::string&)> apply) {
        return Add<std::string>(std::move(name), AttributeType::String, std::move(apply));
    }
    ElementTypeBuilder& AttributePath(std::string name, std::function<void(T&, const std::string&)> apply) {
        return Add<std::string>(std::move(name), AttributeType::Path, std::move(apply));
    }
    ElementTypeBuilder& AttributeBool(std::string name, std::function<void(T&, bool)> apply) {
        return Add<bool>(std::move(name), AttributeType::Bool, std::move(apply));
    }
    ElementTypeBuilder& AttributeInt(std::string name, std::function<void(T&, int)> apply) {
        return Add<int>(std::move(name), AttributeType::Int, std::move(apply));
    }
    ElementTypeBuilder& AttributeFloat(std::string name, std::function<void(T&, float)> apply) {
        return Add<float>(std::move(name), AttributeType::Float, std::move(apply));
    }
    ElementTypeBuilder& AttributeColor(std::string name, std::function<void(T&, Color)> apply) {
        return Add<Color>(std::move(name), AttributeType::Color, std::move(apply));
    }

private:
    template <class V, class F>
    ElementTypeBuilder& Add(std::string name, AttributeType type, F apply) {
        std::erase_if(_type.attributes, [&](const AttributeDefinition& a) { return a.name == name; });
        _type.attributes.push_back(
            {std::move(name), type, [apply = std::move(apply)](VisualElement& e, const AttributeValue& v) {
                 if (auto* typed = dynamic_cast<T*>(&e)) {
                     if (auto* value = std::get_if<V>(&v)) apply(*typed, *value);
                 }
             }});
        return *this;
    }
    ElementType& _type;
};

class ElementTypes {
public:
    // Registers `T` under `name` (refilling an earlier type of that name in place, so documents
    // already read stay valid); T must be default constructible. Add attributes through the returned builder.
    template <class T>
    static ElementTypeBuilder<T> Register(std::string name) {
        ElementType& type =
            Add(std::move(name), [] { return std::static_pointer_cast<VisualElement>(std::make_shared<T>()); });
        type.takesText = std::is_base_of_v<TextElement, T>;
        return ElementTypeBuilder<T>(type);
    }
    static const ElementType* Find(std::string_view name);
    static std::vector<std::string> Names();
    // Forgets a type code registered (tests); the built-in types stay.
    static void Unregister(std::string_view name);

private:
    static ElementType& Add(std::string name, std::function<std::shared_ptr<VisualElement>()> create);
};

}  // namespace Engine::UI
