#include "game/characters/Skins/MaterialResetter.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"

namespace Skins {

Engine::Ref<MaterialResetter>& MaterialResetter::CurrentRef() {
    static Engine::Ref<MaterialResetter> current;
    return current;
}

MaterialResetter* MaterialResetter::Current() {
    MaterialResetter* current = CurrentRef().Get();
    return current && !current->IsBeingDestroyed() ? current : nullptr;
}

void MaterialResetter::Awake() {
    if (Current() && Current() != this) {
        Engine::Destroy(&gameObject());
        return;
    }
    CurrentRef() = this;
    Engine::DontDestroyOnLoad(&gameObject());
}

void MaterialResetter::OnDestroy() {
    if (CurrentRef().Get() == this) CurrentRef().Reset();
}

void MaterialResetter::Init() {
    // Mismatched lists are an authoring slip that the game has always let pass quietly.
    if (Materials.size() != Textures.size()) return;
    for (size_t i = 0; i < Materials.size(); ++i) {
        if (!Materials[i]) return;
        Materials[i]->SetMainTexture(Textures[i]);
    }
}

}  // namespace Skins
