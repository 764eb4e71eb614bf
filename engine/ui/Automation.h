// Lookups that scenarios and test harnesses use to act as a player would: find what is on screen
// by name, and list what could be tapped when the one asked for is not there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine::UI {

class VisualElement;

// The first element under `root` (itself included, document order) named `name` that is shown:
// displayed and visible through all its ancestors. Null when none is.
VisualElement* FindVisible(VisualElement* root, std::string_view name);
// Names of the shown elements under `root`, in document order, each once.
std::vector<std::string> VisibleNames(VisualElement* root);

}  // namespace Engine::UI
