/*
 * Indexes the child screens by name on Awake and switches them by activating and deactivating
 * their objects. Render, Push and Pop first hide what is shown, then activate one screen with its
 * context. The screen stack and the context stack grow and shrink together, so their last entries
 * always belong to each other.
 */
#include "game/core/UI/UIController.h"

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "game/core/UI/UIComponent.h"

namespace UI {
namespace {

void TraceScreen(const char* what, Types::UIName ui) {
    if (Engine::Trace::Enabled("screen")) {
        Engine::Trace::Emit("screen", what, {Engine::Field("screen", std::string(Engine::ToString(ui)))});
    }
}

}  // namespace

void UIController::RegisterTrace() {
    Engine::Trace::Register("screen", "screens shown and hidden, and buttons clicked on them, by name");
}

void UIController::Awake() {
    BecomeCurrent();
    // The true argument includes inactive children, so screens saved switched off in the scene are
    // registered as well.
    for (UIComponent* screen : gameObject().GetComponentsInChildren<UIComponent>(true)) {
        if (_map.count(screen->UIName)) {
            Engine::Log::Error("UIController: two screens are named " + std::string(Engine::ToString(screen->UIName)) +
                               " ('" + _map[screen->UIName]->name() + "' and '" + screen->name() +
                               "'); the first one is used");
        } else {
            _map[screen->UIName] = screen;
        }
        // Also reached for a duplicate, which would otherwise stay visible with no way to hide it
        // by name.
        screen->gameObject().SetActive(false);
    }
}

void UIController::ClearShown() {
    // The list is emptied before any screen is deactivated: a hide action that calls back into
    // this manager can't disturb the loop.
    auto shown = std::move(_enabledList);
    _enabledList.clear();
    for (auto& screen : shown) {
        if (!screen) continue;
        TraceScreen("hide", screen->UIName);
        screen->gameObject().SetActive(false);
    }
}

bool UIController::ShowScreen(Types::UIName ui, const UIContext& context, bool stack) {
    auto it = _map.find(ui);
    if (it == _map.end() || !it->second) {
        Engine::Log::Error("UIController: no screen named " + std::string(Engine::ToString(ui)) + " in this scene");
        return false;
    }
    UIComponent* screen = it->second.Get();
    // Set before activation, because the screen's enable action may already read its context.
    screen->Context = context;
    TraceScreen("show", ui);
    screen->gameObject().SetActive(true);
    _enabledList.emplace_back(screen);
    if (stack) {
        _stack.emplace_back(screen);
        _contextStack.push_back(context);
    }
    return true;
}

void UIController::Render(Types::UIName ui, UIContext context) {
    ClearShown();
    _stack.clear();
    _contextStack.clear();
    ShowScreen(ui, context, true);
}

void UIController::Push(Types::UIName ui, UIContext context) {
    ClearShown();
    ShowScreen(ui, context, true);
}

// After Render(Play) and Push(Hint), the stack is Play, Hint; Pop drops Hint and shows Play again.
void UIController::Pop() {
    ClearShown();
    if (_stack.empty()) {
        Engine::Log::Warning("UIController: Pop with no screen on the stack");
        return;
    }
    _stack.pop_back();
    _contextStack.pop_back();
    if (_stack.empty()) {
        Engine::Log::Warning("UIController: Pop took the last screen off the stack; nothing is shown");
        return;
    }
    UIComponent* screen = _stack.back().Get();
    if (!screen) return;
    // The same screen can be on the stack twice with different contexts, so the one saved for this
    // entry is put back.
    screen->Context = _contextStack.back();
    TraceScreen("show", screen->UIName);
    screen->gameObject().SetActive(true);
    _enabledList.emplace_back(screen);
}

// A Pop after this still removes the hidden top screen and shows the one below it.
void UIController::Clear() { ClearShown(); }

std::function<void()> UIController::GetRenderJob(Types::UIName ui, UIContext context) {
    // The reference turns null if the manager is destroyed, so a job kept past its scene does
    // nothing.
    Engine::Ref<UIController> self(this);
    return [self, ui, context] {
        if (self) self->Render(ui, context);
    };
}

UIComponent* UIController::Shown() const {
    // Searches from the newest entry back, skipping screens that have been destroyed.
    for (auto it = _enabledList.rbegin(); it != _enabledList.rend(); ++it) {
        if (*it) return it->Get();
    }
    return nullptr;
}

UIComponent* UIController::Find(Types::UIName ui) const {
    // Uses find, not operator[], which would add an empty entry for an unknown name.
    auto it = _map.find(ui);
    return it == _map.end() ? nullptr : it->second.Get();
}

}  // namespace UI
