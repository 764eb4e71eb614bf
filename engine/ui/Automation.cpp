/*
 * Answers by-name questions about an element tree, keeping only elements shown through their whole
 * ancestry. Both functions accept a null root and then find nothing.
 */
#include "engine/ui/Automation.h"

#include <algorithm>

#include "engine/ui/VisualElement.h"

namespace Engine::UI {

VisualElement* FindVisible(VisualElement* root, std::string_view name) {
    if (!root) return nullptr;
    for (VisualElement* e : root->Query(name)) {
        if (e->IsVisibleInHierarchy()) return e;
    }
    return nullptr;
}

std::vector<std::string> VisibleNames(VisualElement* root) {
    std::vector<std::string> names;
    if (!root) return names;
    for (VisualElement* e : root->Query()) {
        if (e->name().empty() || !e->IsVisibleInHierarchy()) continue;
        // The linear search keeps first-seen order: shown names a, b, a give a, b.
        if (std::find(names.begin(), names.end(), e->name()) == names.end()) names.push_back(e->name());
    }
    return names;
}

}  // namespace Engine::UI
