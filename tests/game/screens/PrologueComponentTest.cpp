// The prologue's in-run display, as its level builds it: the in-run display without the stick
// hint, the room announcement, the companion pop-up and anchor and Snap, its Interact still in
// variant 44, and its hit and dash flashes plain, the hit's picture drawn anew each time.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/scenes/StoryParts.h"
#include "engine/core/GameObject.h"
#include "game/core/Core/EventEmitter.h"
#include "game/screens/UIComponents/PrologueComponent.h"
#include "tests/game/screens/PlayScreenSupport.h"

using Core::EventEmitter;

namespace {

// Keeps one prologue display for the whole test and points the base fixture's `shown` at it, so
// the element checks read this display's tree.
class PrologueComponentTest : public Testing::ScreenFixture {
protected:
    // Builds the display on the first call only. Later calls switch the same object off and on, so
    // it goes through hiding and showing again and meets whatever Game() holds by then; the first
    // test relies on this when it shows the display a second time.
    void Show() {
        if (!display) {
            display = Content::BuildPrologueDisplay(nullptr);
            prologue = display->GetComponent<UIComponents::PrologueComponent>();
            shown = prologue;
        }
        display->SetActive(false);
        display->SetActive(true);
        Panel().Layout();
    }
    // Turns seconds into whole frames of 0.02 s. The added 0.5 rounds to the nearest frame, so a
    // quotient a hair under a whole number loses none: 0.06 gives 3 frames, 0.12 gives 6.
    static void Seconds(double seconds) { Step(static_cast<int>(seconds / 0.02 + 0.5), 0.02); }

    Engine::GameObject* display = nullptr;
    UIComponents::PrologueComponent* prologue = nullptr;
};

TEST_F(PrologueComponentTest, WhatTheRunsDisplayHasAndThePrologueDoesNotIsLeftOut) {
    Show();
    Element* root = prologue->Root();
    ASSERT_NE(root, nullptr);
    for (const char* name : {"JoystickFade", "Snap", "RabubaUnlock", "RoomAnnouncement", "RabubuPoint"}) {
        EXPECT_EQ(root->Q(name), nullptr) << name;
    }
    // A missing element alone would not show that its handler is gone too, so the bus itself is
    // asked.
    EXPECT_FALSE(EventEmitter::OnJoystickFade.HasListeners());
    EXPECT_FALSE(EventEmitter::OnAnnounceRoom.HasListeners());
    EXPECT_FALSE(EventEmitter::OnRabubaUnlock.HasListeners());
    EXPECT_TRUE(EventEmitter::OnAttackEffect.HasListeners()) << "the rest of the run's display follows the bus";
    bool anchored = false;
    // The lambda holds a reference to a local, so the listener has to come off before the test
    // returns; the same key finds it again for Remove.
    EventEmitter::OnRabubuSpawnPoint.Add(Engine::ListenerId::Keyed(this, 0),
                                         [&anchored](Engine::Vector2) { anchored = true; });
    Step(2);
    EventEmitter::OnRabubuSpawnPoint.Remove(Engine::ListenerId::Keyed(this, 0));
    EXPECT_FALSE(anchored) << "no companion anchor is raised";

    Game().SetVar(44);
    Game().Character = Types::CharacterName::Snappy;
    Game().IsSnapAvailable = true;
    Show();
    EXPECT_FALSE(HasClass("Interact", "shiver"));
    EventEmitter::EmitSpecialAvailableSet();  // nothing to show or hide for Snappy
}

TEST_F(PrologueComponentTest, AHitShowsOneOfItsPicturesForATenthOfASecondWhileTheHeartsShake) {
    Show();
    ASSERT_EQ(prologue->Attacks.size(), 3u);
    for (const auto& picture : prologue->Attacks) ASSERT_NE(picture, nullptr);
    std::set<const void*> drawn;
    // Twelve hits make a false alarm rare: with an even draw from three pictures, all twelve match
    // about once in 177147 runs (3 to the 11th).
    for (int hit = 0; hit < 12; ++hit) {
        EventEmitter::EmitAttackEffect();
        EXPECT_TRUE(Displayed("Attack"));
        EXPECT_FALSE(HasClass("Attack", "from")) << "a plain flash";
        EXPECT_TRUE(HasClass("Hearts", "shake"));
        const auto picture = E("Attack")->style().backgroundImage.value();
        EXPECT_NE(std::find(prologue->Attacks.begin(), prologue->Attacks.end(), picture), prologue->Attacks.end());
        drawn.insert(picture.get());
        // Three frames in, the flash is still up; three more reach 0.12 s, just past its tenth of
        // a second. The full second after that separates one hit from the next.
        Seconds(0.06);
        EXPECT_TRUE(Displayed("Attack"));
        Seconds(0.06);
        EXPECT_FALSE(Displayed("Attack"));
        Seconds(1);
    }
    EXPECT_GT(drawn.size(), 1u) << "each hit draws its picture anew";
}

TEST_F(PrologueComponentTest, ADashOfTheControlledCharacterFlashesPlainlyForATenthOfASecond) {
    Show();
    // An id one off the controlled character's stands for somebody else's dash, which must not
    // flash.
    EventEmitter::EmitDashEffect(Controlled()->GetInstanceID() + 1);
    EXPECT_FALSE(Displayed("DashEffect"));
    EventEmitter::EmitDashEffect(Controlled()->GetInstanceID());
    EXPECT_TRUE(Displayed("DashEffect"));
    EXPECT_FALSE(HasClass("DashEffect", "from"));
    Seconds(0.12);
    EXPECT_FALSE(Displayed("DashEffect"));
}

}  // namespace
