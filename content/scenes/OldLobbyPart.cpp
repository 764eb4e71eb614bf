#include "content/scenes/OldLobbyPart.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/Core/CoreReducer.h"

namespace Content {

namespace {

// The machine fills its actions when it starts, so the lobby's is replaced once they are there,
// before the lobby can be entered.
class OldLobbyDisplay : public Engine::Component {
public:
    Engine::Ref<Core::CoreReducer> Reducer;

protected:
    void Update() override {
        Core::CoreReducer* reducer = Reducer.Get();
        if (_done || !reducer || !reducer->HasEnterAction(Types::State::Lobby)) return;
        _done = true;
        reducer->OnEnter(Types::State::Lobby, [] { Core::CoreReducer::Render(Types::UIName::Lobby); });
    }

private:
    bool _done = false;
};

}  // namespace

void UseOldLobbyDisplay(Core::CoreReducer& reducer) {
    Engine::GameObject::Create("OldLobbyDisplay")->AddComponent<OldLobbyDisplay>()->Reducer = &reducer;
}

}  // namespace Content
