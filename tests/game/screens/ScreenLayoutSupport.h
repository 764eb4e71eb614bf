// Layout checks of a shown screen on the window sizes phones and tablets give: every named element
// inside the safe area its SafeAreaContainer keeps, and every text inside its own box.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/core/Format.h"
#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextElement.h"
#include "game/core/UI/UIComponent.h"

namespace Testing {

struct ScreenSize {
    const char* what;
    int width, height;
    Engine::UI::Rect safeArea;  // screen pixels; empty for the whole screen
};

inline const ScreenSize SCREEN_SIZES[] = {
    {"720 x 1280", 720, 1280, {}},
    {"a tall phone with a notch and a home bar", 1080, 2400, {0, 90, 1080, 2400 - 90 - 130}},
    {"a tablet", 1536, 2048, {}},
    {"a short wide phone", 1080, 1620, {}},
    {"a phone held with a notch at the side", 1080, 1920, {96, 0, 1080 - 96 - 48, 1920}},
};

inline void UseScreenSize(const ScreenSize& size) {
    Engine::Input::SetScreenSize(size.width, size.height);
    if (size.safeArea.width > 0) {
        Engine::UI::Panel::SetSafeArea(size.safeArea);
    } else {
        Engine::UI::Panel::ResetSafeArea();
    }
}

// Empty when each named element of the shown screen lies inside its SafeAreaContainer less the
// insets; otherwise the first that does not, with its box (panel units).
inline std::string OutsideTheSafeArea(UI::UIComponent& screen, std::initializer_list<const char*> names) {
    screen.document->panel()->Layout();
    Engine::UI::VisualElement* root = screen.Root();
    Engine::UI::VisualElement* safe = root ? root->Q("Safe") : nullptr;
    if (!safe) return "no Safe";
    const auto& inset = safe->resolvedStyle();
    const Engine::UI::Rect outer = safe->worldBound();
    const Engine::UI::Rect area{outer.x + inset.borderLeftWidth, outer.y + inset.borderTopWidth,
                                outer.width - inset.borderLeftWidth - inset.borderRightWidth,
                                outer.height - inset.borderTopWidth - inset.borderBottomWidth};
    for (const char* name : names) {
        Engine::UI::VisualElement* e = root->Q(name);
        if (!e) return std::string("no ") + name;
        const Engine::UI::Rect box = e->worldBound();
        constexpr float SLACK = 0.5f;
        if (box.xMin() < area.xMin() - SLACK || box.xMax() > area.xMax() + SLACK || box.yMin() < area.yMin() - SLACK ||
            box.yMax() > area.yMax() + SLACK) {
            return Engine::Format("{0} at {1}, {2} to {3}, {4}", name, box.xMin(), box.yMin(), box.xMax(), box.yMax());
        }
    }
    return {};
}

// Empty when every label and button under the shown screen's root that is drawn holds its text
// inside its own box, laid out as the label draws it; otherwise the first that does not.
inline std::string TextRunningOff(UI::UIComponent& screen) {
    screen.document->panel()->Layout();
    for (Engine::UI::TextElement* label : screen.Root()->Query<Engine::UI::TextElement>()) {
        if (label->text().empty()) continue;
        // A label in a block that is not shown is not drawn either.
        bool drawn = true;
        for (Engine::UI::VisualElement* e = label; e && drawn; e = e->parent()) {
            drawn = e->resolvedStyle().display != Engine::UI::Display::None;
        }
        if (!drawn) continue;
        const auto& style = label->resolvedStyle();
        const Engine::UI::Rect box = label->contentRect();
        const auto face =
            style.fontWeight == Engine::UI::FontWeight::Bold ? Engine::FontFace::Bold : Engine::FontFace::Regular;
        const Engine::TextLayoutResult layout = Engine::Font::Default(face)->Layout(
            label->text(), style.fontSize, box.width, style.whiteSpace == Engine::UI::WhiteSpace::Normal);
        constexpr float SLACK = 0.5f;
        if (layout.width > box.width + SLACK || layout.height > box.height + SLACK) {
            return Engine::Format("'{0}' needs {1} x {2} in {3} x {4}", label->text(), layout.width, layout.height,
                                  box.width, box.height);
        }
    }
    return {};
}

}  // namespace Testing
