#include "content/scenes/SceneParts.h"

#include <memory>
#include <string>

#include "content/Content.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIDocument.h"
#include "game/core/Core/CoreReducer.h"
#include "game/core/Sound/UIAudioListener.h"
#include "game/core/Types/UIName.h"
#include "game/core/UI/UIComponent.h"
#include "game/core/UI/UIController.h"

namespace Content {

Engine::GameObject* BuildScreens() {
    using Engine::GameObject;
    GameObject* root = GameObject::Create("Screens");
    // The screens are designed on a 1080 x 1920 panel and scaled to whatever the window is.
    Engine::UI::PanelSettings settings;
    settings.scaleMode = Engine::UI::PanelScaleMode::ScaleWithScreenSize;
    settings.referenceResolution = {1080.0f, 1920.0f};
    settings.screenMatch = Engine::UI::ScreenMatch::Expand;
    std::shared_ptr<Engine::UI::Panel> panel = Engine::UI::Panel::Create(settings);
    for (Types::UIName ui : Engine::EnumNames<Types::UIName>::Values()) {
        const std::string name(Engine::ToString(ui));
        GameObject* screen = GameObject::Create(name, &root->transform());
        // The screen base goes before the document so that its show action sees the fresh tree.
        auto* component = screen->AddComponent<UI::UIComponent>();
        component->UIName = ui;
        auto* document = screen->AddComponent<Engine::UI::UIDocument>();
        document->SetPanel(panel);
        document->SetSource(Path("ui/screens/" + name + ".xml"));
        component->document = document;
    }
    root->AddComponent<UI::UIController>();
    // Off as authored: the interface listener turns it on only while no scene listener is registered.
    auto* listener = root->AddComponent<Engine::AudioListener>();
    listener->SetEnabled(false);
    root->AddComponent<Sound::UIAudioListener>()->Listener = listener;
    return root;
}

Core::CoreReducer* BuildStateMachine(bool manual) {
    auto* reducer = Engine::GameObject::Create("CoreReducer")->AddComponent<Core::CoreReducer>();
    reducer->IsManual = manual;
    return reducer;
}

}  // namespace Content
