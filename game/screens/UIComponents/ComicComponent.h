// What the two story comics share: one panel per page ("Frame0", "Frame1", ...), the page shown
// being GameState::CinematicFrame; a page turn (from a button or from the intro's 3D set) shows
// its panel alone and plays its entrance. The page lives in GameState, so a comic hidden and shown
// again resumes where it was. A page past the last shows no panel.
#pragma once

#include <string>
#include <string_view>

#include "game/core/Core/BusSubscriptions.h"
#include "game/core/UI/UIComponent.h"

namespace UIComponents {

class ComicComponent : public UI::UIComponent {
public:
    int Pages() const { return _pages; }
    // Shows the current page's panel alone and starts its entrance; at every page turn.
    void SetFrame();

protected:
    // `comic` names the comic in the trace.
    ComicComponent(int pages, std::string comic);
    ~ComicComponent() override;

    // The buttons of a showing, bound before the first page is set.
    virtual void Bind() = 0;
    // The entrance of `page`, after its panel is shown.
    virtual void Enter(int page) = 0;
    // After the first page of a showing is set.
    virtual void AfterShow() {}

    // One frame after the page is drawn, "from" comes off the element, so its style sheet
    // transition plays.
    void RemoveFromNextFrame(std::string_view name);
    // The same for every element of `className` on the page, each put in its "from" look first.
    void EnterFromLook(std::string_view className);
    // Runs `action` on each click of the button named `name`.
    void OnClick(std::string_view name, std::function<void()> action);
    // The next page: GameState::CinematicFrame up by one, with the bus told.
    static void Turn();

private:
    int _pages;
    std::string _comic;
    Core::BusSubscriptions _bus;
};

}  // namespace UIComponents
