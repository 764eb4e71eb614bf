// The scene's own screens (Content::BuildScreens, with the authored documents and pictures) over
// a saved profile, on a screen of 1080 x 1920 pixels unless a test picks another: the run's
// screens' 720 x 1280 panel then runs at 1.5 screen pixels per panel unit. ScreenFixture reads and
// presses the elements of the screen under test (`shown`); PlayScreenFixture shows the in-run display.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/scenes/SceneParts.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/UIDocument.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/core/UI/SafeAreaContainer.h"
#include "game/core/UI/UIController.h"
#include "game/screens/UIComponents/PlayComponent.h"
#include "game/vector/SVGRenderer/SVGElement.h"
#include "tests/game/core/ProfileTestSupport.h"

namespace Testing {

class ScreenFixture : public ProfileFixture {
protected:
    using Element = Engine::UI::VisualElement;

    void SetUp() override {
        ProfileFixture::SetUp();
        UI::SafeAreaContainer::RegisterElementTypes();
        PlimbeStudios::SVGRenderer::SVGElement::RegisterElementType();
        Engine::Input::SetScreenSize(1080, 1920);
        Engine::GameObject::Create("GameState")->AddComponent<Core::GameState>();
    }

    // Renders the screen under test, as entering its state does.
    void Render() {
        ASSERT_NE(shown, nullptr);
        UI::UIController::Current()->Render(shown->UIName);
        ASSERT_EQ(UI::UIController::Current()->Shown(), shown);
        // As the panel does before it hands a touch over.
        Panel().Layout();
    }
    void ShowOther() { UI::UIController::Current()->Render(Types::UIName::Menu); }

    // A character this player controls, registered as the game's character traits register it.
    Engine::GameObject* Controlled() {
        if (!_controlled) {
            Engine::GameObject* registry = Engine::GameObject::Create("ControlledCharacterRegistry");
            registry->AddComponent<Registries::ControlledCharacterRegistry>();
            _controlled = Engine::GameObject::Create("Player");
            Registries::ControlledCharacterRegistry::Add(_controlled);
        }
        return _controlled;
    }

    static Core::GameState& Game() { return *Core::GameState::Current(); }
    Engine::UI::Panel& Panel() const { return *shown->document->panel(); }

    Element* E(std::string_view name) const {
        Element* root = shown->Root();
        Element* e = root ? root->Q(name) : nullptr;
        EXPECT_NE(e, nullptr) << "no element " << name;
        return e;
    }
    // The named elements of the screen that carry the shake now.
    std::set<std::string> Shaking() const {
        std::set<std::string> names;
        for (Element* e : shown->Root()->Query()) {
            if (e->ClassListContains("shake") && !e->name().empty()) names.insert(e->name());
        }
        return names;
    }
    // Whether the profile owns `character`.
    static bool Owned(Types::CharacterName character) {
        return Game().CharactersUnlocked.count(std::string(Engine::ToString(character))) > 0;
    }
    // Shown: its own display is flex once the styles are resolved (its place in the tree aside).
    bool Displayed(std::string_view name) {
        Panel().Layout();
        Element* e = E(name);
        return e && e->resolvedStyle().display == Engine::UI::Display::Flex;
    }
    // Visible: its visibility is not hidden (an invisible element keeps its place in the layout).
    bool Visible(std::string_view name) {
        Panel().Layout();
        Element* e = E(name);
        return e && e->resolvedStyle().visibility == Engine::UI::Visibility::Visible;
    }
    // Empty when the element lies inside `area` (panel units) and its middle picks it.
    std::string Misplaced(std::string_view name, const Engine::UI::Rect& area) {
        Element* button = E(name);
        if (!button) return "missing";
        const Engine::UI::Rect box = button->worldBound();
        constexpr float SLACK = 0.5f;
        if (box.xMin() < area.xMin() - SLACK || box.yMin() < area.yMin() - SLACK || box.xMax() > area.xMax() + SLACK ||
            box.yMax() > area.yMax() + SLACK) {
            return Engine::Format("out of the area: {0}, {1} to {2}, {3}", box.xMin(), box.yMin(), box.xMax(),
                                  box.yMax());
        }
        for (Element* hit = Panel().Pick(box.center()); hit; hit = hit->parent()) {
            if (hit == button) return {};
        }
        return "covered";
    }
    // The safe area as the screen's SafeAreaContainer ("Safe") keeps it: its box less the insets.
    Engine::UI::Rect SafeBox() {
        Element* safe = E("Safe");
        const Engine::UI::Rect box = safe->worldBound();
        const auto& style = safe->resolvedStyle();
        return {box.x + style.borderLeftWidth, box.y + style.borderTopWidth,
                box.width - style.borderLeftWidth - style.borderRightWidth,
                box.height - style.borderTopWidth - style.borderBottomWidth};
    }
    std::string Text(std::string_view name) const {
        auto* label = dynamic_cast<Engine::UI::TextElement*>(E(name));
        return label ? label->text() : "<not a label>";
    }
    bool HasClass(std::string_view name, std::string_view className) const {
        Element* e = E(name);
        return e && e->ClassListContains(className);
    }
    // The `left` and `bottom` offsets the screen wrote on the element, "left, bottom" in panel
    // pixels ("-" for one it did not write).
    std::string Offsets(std::string_view name) const {
        Element* e = E(name);
        if (!e) return "none";
        auto text = [](const auto& field) {
            return field.IsSet() ? Engine::Format("{0}", field.value().value) : std::string("-");
        };
        return text(e->style().left) + ", " + text(e->style().bottom);
    }

    // A finger pressing the element's centre, held down.
    void Press(std::string_view name, int finger = 7) {
        Panel().Layout();
        Element* e = E(name);
        ASSERT_NE(e, nullptr);
        Panel().PointerDown(Engine::UI::PointerType::Touch, finger, e->worldBound().center());
    }
    void Release(std::string_view name, int finger = 7) {
        Element* e = E(name);
        ASSERT_NE(e, nullptr);
        Panel().PointerUp(Engine::UI::PointerType::Touch, finger, e->worldBound().center());
    }
    // A whole tap, as automation and a player's quick touch give it.
    void Tap(std::string_view name) {
        Panel().Layout();
        Element* e = E(name);
        ASSERT_NE(e, nullptr);
        ASSERT_NE(Panel().Tap(e), nullptr) << name << " cannot be tapped";
    }

    // Each shown label whose text is wider than its box, or whose box leaves its parent's (its
    // grandparent's for a label of one of `overParent`'s classes, which a document places over the
    // edge of its parent on purpose).
    std::vector<std::string> Overflowing(std::initializer_list<std::string_view> overParent = {}) {
        std::vector<std::string> found;
        for (Element* e : shown->Root()->Query()) {
            auto* label = dynamic_cast<Engine::UI::TextElement*>(e);
            if (!label || label->text().empty() || !label->IsVisibleInHierarchy()) continue;
            const std::string what = (e->name().empty() ? "'" + label->text() + "'" : e->name());
            const auto& style = label->resolvedStyle();
            const Engine::FontFace face =
                style.fontWeight == Engine::UI::FontWeight::Bold ? Engine::FontFace::Bold : Engine::FontFace::Regular;
            const Engine::UI::Rect box = label->contentRect();
            // A wrapping label must hold all its lines, a single-line one its whole width.
            const bool wraps = style.whiteSpace == Engine::UI::WhiteSpace::Normal;
            const auto text = Engine::Font::Default(face)->Layout(label->text(), style.fontSize,
                                                                  wraps ? box.width : std::nanf(""), wraps);
            if (text.width > box.width + 1.0f || text.height > box.height + 1.0f) {
                found.push_back(what + " needs " + Engine::Format("{0} x {1}", text.width, text.height) + " of " +
                                Engine::Format("{0} x {1}", box.width, box.height));
            }
            Element* card = e->parent();
            for (std::string_view name : overParent) {
                if (card && e->ClassListContains(name)) card = card->parent();
            }
            if (card && !Inside(e->worldBound(), card->worldBound())) {
                found.push_back(what + " leaves its card: " + Bounds(e->worldBound()));
            }
        }
        return found;
    }

    // The screen the helpers read and press.
    UI::UIComponent* shown = nullptr;

private:
    static bool Inside(const Engine::UI::Rect& box, const Engine::UI::Rect& area) {
        constexpr float SLACK = 0.5f;
        return box.xMin() >= area.xMin() - SLACK && box.yMin() >= area.yMin() - SLACK &&
               box.xMax() <= area.xMax() + SLACK && box.yMax() <= area.yMax() + SLACK;
    }
    static std::string Bounds(const Engine::UI::Rect& box) {
        return Engine::Format("{0}, {1} to {2}, {3}", box.xMin(), box.yMin(), box.xMax(), box.yMax());
    }

    Engine::GameObject* _controlled = nullptr;
};

class PlayScreenFixture : public ScreenFixture {
protected:
    // The screens as a scene builds them; `online` as the online scene's copy.
    void Build(bool online = false) {
        Engine::GameObject* screens = Content::BuildScreens({.playersEnabled = online});
        play = screens->GetComponentInChildren<UIComponents::PlayComponent>(true);
        ASSERT_NE(play, nullptr);
        shown = play;
    }
    // Builds the screens when not done yet and renders the in-run display, as entering Play does.
    void Show(bool online = false) {
        if (!play) Build(online);
        Render();
    }

    UIComponents::PlayComponent* play = nullptr;
};

}  // namespace Testing
