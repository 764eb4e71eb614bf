// One of the run's screens (machine overlay, death, floor cleared, vending) as the scene's own copy
// shows it, with the scene's analytics funnel and rewarded ads (an ad pays only when the test
// completes it), and a recorder of the states the screen requests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/scenes/SceneParts.h"
#include "engine/core/GameObject.h"
#include "game/core/Core/EventEmitter.h"
#include "game/online/External/AdsController.h"
#include "game/online/External/LogsController.h"
#include "tests/game/screens/PlayScreenSupport.h"
#include "tests/support/Analytics.h"
#include "tests/support/BusRecorder.h"

namespace Testing {

template <class Screen>
class RunScreenFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        Engine::GameObject* services = Engine::GameObject::Create("Services");
        Testing::AddAnalytics(*services);
        auto* ads = services->AddComponent<External::AdsController>();
        ads->RewardAtOnce = false;
        ads->Init();
        // After the engine's reset, which empties the bus.
        _requests = std::make_unique<BusRecorder>(Core::EventEmitter::OnStateChange);
    }
    void TearDown() override {
        _requests.reset();
        ScreenFixture::TearDown();
    }

    // The screens as a scene builds them, once; `settings` as that scene's copy.
    void Build(const Content::ScreenSettings& settings = {}) {
        Engine::GameObject* screens = Content::BuildScreens(settings);
        screen = screens->GetComponentInChildren<Screen>(true);
        ASSERT_NE(screen, nullptr);
        shown = screen;
    }
    void Show(const Content::ScreenSettings& settings = {}) {
        if (!screen) Build(settings);
        Render();
    }

    // The analytics sent so far: "name" or "name(param=value)".
    static std::vector<std::string> Analytics() {
        std::vector<std::string> texts;
        for (const auto& e : External::LogsController::Current()->Events()) {
            texts.push_back(e.param.empty() ? e.name : e.name + "(" + e.param + "=" + e.value + ")");
        }
        return texts;
    }
    // The service reports the end of the ad shown last.
    static void FinishAd(bool rewarded) { External::AdsController::Current()->CompleteRewardedAd(rewarded); }

    // The states requested since the screen was built.
    std::vector<std::string> Requests() const {
        std::vector<std::string> texts;
        for (const auto& entry : _requests->Entries()) texts.push_back(entry.args.at(0));
        return texts;
    }

    Screen* screen = nullptr;

private:
    std::unique_ptr<BusRecorder> _requests;
};

}  // namespace Testing
