/*
 * Maps element names to factories and typed attributes in one registry shared by the whole
 * program. The registry is built on first use and starts with the built-in types; the ElementTypes
 * functions all reach it through R(). Every registration passes through AddTo, which resets the
 * type, so attributes have to be added afterwards, through the returned builder.
 */
#include "engine/ui/ElementTypes.h"

#include <map>
#include <set>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Picture.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/TextField.h"

#include "engine/core/Log.h"

namespace Engine::UI {
namespace {

struct Registry {
    std::map<std::string, std::unique_ptr<ElementType>, std::less<>> types;
    // Names that Unregister leaves alone. Registering over one of them still refills its type, and
    // the name stays protected.
    std::set<std::string, std::less<>> builtIn;
};

ElementType& AddTo(Registry& r, std::string name, std::function<std::shared_ptr<VisualElement>()> create) {
    // Indexing inserts a null slot for a new name, which is how a first registration is told from
    // a repeat.
    auto& slot = r.types[name];
    // Registering a name again refills the same type in place: documents already read point at it.
    if (slot) {
        *slot = ElementType{};
    } else {
        slot = std::make_unique<ElementType>();
    }
    slot->name = std::move(name);
    slot->create = std::move(create);
    return *slot;
}

template <class T>
ElementTypeBuilder<T> AddBuiltIn(Registry& r, std::string name) {
    // Copies the name, so it has to come before the move in the next statement.
    r.builtIn.insert(name);
    ElementType& type =
        AddTo(r, std::move(name), [] { return std::static_pointer_cast<VisualElement>(std::make_shared<T>()); });
    type.takesText = std::is_base_of_v<TextElement, T>;
    return ElementTypeBuilder<T>(type);
}

Registry& R() {
    static Registry registry = [] {
        Registry r;
        // Filled through the local `r`: ElementTypes::Register would enter R() again while its
        // static is still being initialised, which is undefined behaviour.
        AddBuiltIn<VisualElement>(r, "VisualElement");
        AddBuiltIn<Label>(r, "Label").AttributeString("text", [](Label& e, const std::string& v) { e.SetText(v); });
        AddBuiltIn<Button>(r, "Button").AttributeString("text", [](Button& e, const std::string& v) { e.SetText(v); });
        AddBuiltIn<TextField>(r, "TextField")
            .AttributeString("text", [](TextField& e, const std::string& v) { e.SetValueWithoutNotify(v); })
            .AttributeString("value", [](TextField& e, const std::string& v) { e.SetValueWithoutNotify(v); })
            .AttributeInt("max-length", [](TextField& e, int v) { e.maxLength = v; })
            .AttributeBool("readonly", [](TextField& e, bool v) { e.isReadOnly = v; });
        AddBuiltIn<Image>(r, "Image")
            .AttributePath("src",
                           [](Image& e, const std::string& path) {
                               auto picture = Picture::FromFile(path);
                               if (!picture.IsOk()) Log::Error("UI image: " + picture.Error());
                               // After a failed load this sets a null image instead of keeping the
                               // earlier one.
                               e.SetImage(picture.ValueOr(nullptr));
                           })
            .AttributeString("scale-mode",
                             [](Image& e, const std::string& v) {
                                 if (v == "stretch") {
                                     e.SetScaleMode(BackgroundSize::Stretch);
                                 } else if (v == "contain") {
                                     e.SetScaleMode(BackgroundSize::Contain);
                                 } else if (v == "cover") {
                                     e.SetScaleMode(BackgroundSize::Cover);
                                 } else {
                                     // An unknown value leaves the scale mode as it was.
                                     Log::Warning("UI image: scale-mode '" + v + "' is not stretch, contain or cover");
                                 }
                             })
            .AttributeColor("tint", [](Image& e, Color c) { e.SetTintColor(c); });
        return r;
    }();
    return registry;
}

}  // namespace

const AttributeDefinition* ElementType::FindAttribute(std::string_view attribute) const {
    for (const auto& a : attributes) {
        // Points into the vector, so it holds only until attributes are added or the type is
        // registered again.
        if (a.name == attribute) return &a;
    }
    return nullptr;
}

ElementType& ElementTypes::Add(std::string name, std::function<std::shared_ptr<VisualElement>()> create) {
    return AddTo(R(), std::move(name), std::move(create));
}

const ElementType* ElementTypes::Find(std::string_view name) {
    auto& types = R().types;
    auto it = types.find(name);
    return it == types.end() ? nullptr : it->second.get();
}

std::vector<std::string> ElementTypes::Names() {
    std::vector<std::string> names;
    // The map iterates by key, so the names come out sorted.
    for (const auto& [name, type] : R().types) names.push_back(name);
    return names;
}

void ElementTypes::Unregister(std::string_view name) {
    auto& r = R();
    if (r.builtIn.count(name)) return;
    // Destroys the type, so pointers that Find returned for this name must no longer be used.
    if (auto it = r.types.find(name); it != r.types.end()) r.types.erase(it);
}

}  // namespace Engine::UI
