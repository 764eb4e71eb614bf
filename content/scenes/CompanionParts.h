// The companions' scene parts: the display that stands the picked companion beside the in-run
// display, the companion picker's stage, and the graphics setting's preview.
#pragma once

namespace Engine {
class GameObject;
}

namespace Content {

// Builds the companion display under the ride: its camera drawing over the run, the canvas its
// marker goes on and the renderer with every companion's template.
void BuildCompanionDisplay(Engine::GameObject& ride);
// Builds the picker's stage under `root` (the "RabubuScene" template).
void BuildCompanionPickerPart(Engine::GameObject& root);
// Builds the graphics setting's preview under `root` (the "SettingsScene" template): a companion on
// a lit stage with its shadow, a lamp's sparks and fine detail, drawn as the choice draws.
void BuildSettingsPart(Engine::GameObject& root);

}  // namespace Content
