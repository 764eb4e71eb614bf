#include "content/scenes/MultiplayerPart.h"

#include "engine/core/GameObject.h"
#include "game/online/Multiplayer/ConnectionController.h"
#include "game/online/Multiplayer/MpMenuInit.h"
#include "game/online/Multiplayer/SessionRunner.h"
#include "game/online/Multiplayer/SessionStarter.h"

namespace Content {

using Engine::GameObject;

GameObject* BuildSession() {
    GameObject* session = GameObject::Create("Session", nullptr, false);
    auto* runner = session->AddComponent<Multiplayer::SessionRunner>();
    session->AddComponent<Multiplayer::SessionStarter>()->Runner = runner;
    session->AddComponent<Multiplayer::ConnectionController>()->Runner = runner;
    session->AddComponent<Multiplayer::MpMenuInit>();
    session->SetActive(true);
    return session;
}

}  // namespace Content
