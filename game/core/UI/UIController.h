// The screen manager: shows exactly one of the screens placed under it at a time, and keeps a
// stack of the screens shown with the context each was given, so an overlay can be pushed over
// the current screen and popped off again. Each scene that shows screens has its own.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Common/Singleton.h"
#include "game/core/Types/UIName.h"
#include "game/core/UI/UIContext.h"

namespace UI {

class UIComponent;

class UIController : public Engine::Component, public Common::SceneSingleton<UIController> {
public:
    static void RegisterTrace();

    void Render(Types::UIName ui, UIContext context = {});
    void Push(Types::UIName ui, UIContext context = {});
    void Pop();
    // Hides every shown screen; the stack stays as it is.
    void Clear();
    // Renders `ui` with a copy of `context` when the action runs, on this same manager.
    std::function<void()> GetRenderJob(Types::UIName ui, UIContext context = {});

    void RenderLoading() { Render(Types::UIName::Loading); }
    void RenderPlay() { Render(Types::UIName::Play); }
    void RenderMachine() { Render(Types::UIName::Machine); }
    void RenderMenu() { Render(Types::UIName::Menu); }
    void RenderWin() { Render(Types::UIName::Win); }
    void RenderDeath() { Render(Types::UIName::Death); }
    void RenderVending() { Render(Types::UIName::Vending); }
    void RenderSaveOil() { Render(Types::UIName::SaveOil); }
    void RenderLoseOil() { Render(Types::UIName::LoseOil); }
    void RenderScoreboard() { Render(Types::UIName::Scoreboard); }
    void RenderScoreboardAuth() { Render(Types::UIName::ScoreboardAuth); }
    void RenderScoreboardSubmit() { Render(Types::UIName::ScoreboardSubmit); }
    void RenderWardrobe() { Render(Types::UIName::Wardrobe); }
    void RenderLobby() { Render(Types::UIName::Lobby); }
    void RenderElevatorSelect() { Render(Types::UIName::ElevatorSelect); }
    void RenderElevatorKey() { Render(Types::UIName::ElevatorKey); }
    void RenderMpExitReason() { Render(Types::UIName::MpExitReason); }
    void RenderSkinsMenuComponent() { Render(Types::UIName::SkinsMenu); }
    void RenderVevezCupComponent() { Render(Types::UIName::VevezCup); }
    void RenderClaimStarsComponent() { Render(Types::UIName::ClaimStars); }
    void RenderStoreComponent() { Render(Types::UIName::Store); }
    void RenderCharacterUnlockComponent() { Render(Types::UIName::CharacterUnlock); }
    void RenderCardsComponent() { Render(Types::UIName::Cards); }
    void RenderZurezorChallengeComponent() { Render(Types::UIName::ZurezorChallenge); }
    void RenderZurezorFailComponent() { Render(Types::UIName::ZurezorFail); }

    // The screen shown now, or null (automation and tests).
    UIComponent* Shown() const;
    size_t StackSize() const { return _stack.size(); }
    UIComponent* Find(Types::UIName ui) const;

protected:
    void Awake() override;

private:
    void ClearShown();
    bool ShowScreen(Types::UIName ui, const UIContext& context, bool stack);

    std::map<Types::UIName, Engine::Ref<UIComponent>> _map;
    std::vector<Engine::Ref<UIComponent>> _enabledList;
    std::vector<Engine::Ref<UIComponent>> _stack;
    std::vector<UIContext> _contextStack;
};

}  // namespace UI
