// A clean engine world, input and UI state per test, with helpers to show small documents on a
// panel of a known size.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/ui/UI.h"
#include "tests/support/EngineFixture.h"

namespace Testing {

class UIFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Input::Install();
    }

public:
    // A panel of exactly `width` x `height` units, one screen pixel each.
    static std::shared_ptr<Engine::UI::Panel> MakePanel(float width = 800, float height = 600) {
        Engine::UI::PanelSettings settings;
        settings.screenSize = Engine::Vector2{width, height};
        return Engine::UI::Panel::Create(settings);
    }

    // `body` goes inside <Document>; `css` into a <style> of its own. Any problem fails the test.
    static std::shared_ptr<const Engine::UI::DocumentAsset> Parse(std::string_view body, std::string_view css = {}) {
        std::string xml = "<Document>";
        if (!css.empty()) xml += "<style>" + std::string(css) + "</style>";
        xml += std::string(body) + "</Document>";
        Engine::UI::Diagnostics diagnostics;
        auto asset = Engine::UI::DocumentAsset::Parse(xml, "test.xml", "", diagnostics);
        for (const auto& d : diagnostics) ADD_FAILURE() << d.ToString();
        return asset;
    }

    // Builds the document on `panel` and lays it out; the tree stays on the panel.
    static Engine::UI::VisualElement* Show(Engine::UI::Panel& panel, std::string_view body, std::string_view css = {},
                                           float sortingOrder = 0) {
        auto asset = Parse(body, css);
        if (!asset) return nullptr;
        auto root = asset->Instantiate();
        Engine::UI::VisualElement* raw = root.get();
        panel.AddDocumentRoot(std::move(root), sortingOrder);
        panel.Layout();
        return raw;
    }

    // Fills a square of `side` units at the local origin in `color`.
    static void FillSquare(Engine::UI::Painter2D& p, float side, Engine::Color color) {
        p.fillColor = color;
        p.BeginPath();
        p.MoveTo({0, 0});
        p.LineTo({side, 0});
        p.LineTo({side, side});
        p.LineTo({0, side});
        p.ClosePath();
        p.Fill();
    }
};

}  // namespace Testing
