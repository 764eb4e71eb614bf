// The room interactables as the character's interact trait meets them: their answers, the item box's
// content and break, the mind disc's gain and fly-off, the light switch's darkness and lever, and
// the TV's one programme with its pictures and warnings.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Attributes/TVAttributes.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Rabuba/RabubaController.h"
#include "game/world/Interactable/Disc.h"
#include "game/world/Interactable/ItemBox.h"
#include "game/world/Interactable/SpSwitchState.h"
#include "game/world/Interactable/SpTVState.h"
#include "game/world/Interactable/Switch.h"
#include "game/world/Interactable/TV.h"
#include "game/world/Interactable/Vending.h"
#include "game/world/Vexlos/DebuffController.h"
#include "tests/game/world/InteractTestSupport.h"
#include "tests/support/BusRecorder.h"

using Core::EventEmitter;
using Engine::GameObject;
using Engine::Material;
using Engine::MeshRenderer;
using Engine::Vector3;
using Interactable::InteractParams;
using Types::Debuff;
using Types::Items;
using Types::State;

namespace {

// The "world" trace lines written while `act` runs (the fixture's reset switches the trace off).
std::vector<std::string> WorldTrace(const std::function<void()>& act) {
    std::vector<std::string> lines;
    // Only this channel is switched on, so callers can count the lines exactly.
    Engine::Trace::Enable("world");
    Engine::Trace::SetOutput([&lines](std::string_view line) { lines.emplace_back(line); });
    act();
    Engine::Trace::DisableAll();
    // The output refers to the local vector, so it has to be removed before the function returns.
    Engine::Trace::SetOutput(nullptr);
    return lines;
}

class InteractablesTest : public Testing::InteractFixture {
protected:
    // An object built inactive, its component set up by `setup`, then switched on.
    template <class T>
    T* Make(const std::string& name, const std::function<void(T&)>& setup = nullptr) {
        // Starts inactive so that `setup` can fill in the fields first. The component then finds
        // its State, renderers and lists when the object is switched on.
        GameObject* go = GameObject::Create(name, nullptr, false);
        T* component = go->AddComponent<T>();
        if (setup) setup(*component);
        go->SetActive(true);
        return component;
    }
    static MeshRenderer* Renderer(const std::string& name, Engine::Transform* parent) {
        auto* renderer = GameObject::Create(name, parent)->AddComponent<MeshRenderer>();
        // A new material for each renderer, so that a change to one object's material cannot show
        // on another's.
        renderer->SetSharedMaterial(Material::Create("Unlit"));
        return renderer;
    }
    static GameObject* Hidden(const std::string& name, Engine::Transform* parent) {
        // Built and then switched off, as the effects are before use. A test can then tell from
        // activeSelf whether the object under test switched it on.
        GameObject* go = GameObject::Create(name, parent);
        go->SetActive(false);
        return go;
    }

    Interactable::ItemBox* MakeBox(const std::function<void(Interactable::ItemBox&)>& setup = nullptr) {
        return Make<Interactable::ItemBox>("Box", [&](Interactable::ItemBox& box) {
            // One item and one debuff, so whichever kind is drawn, its result is known: Alarm or
            // Slow.
            box.ItemsList = {Items::Alarm};
            box.DebuffList = {Debuff::Slow};
            box.BoxRenderer = Renderer("Crate", &box.transform());
            box.OutlineRenderer = Renderer("Outline", &box.transform());
            box.Effect = Hidden("Splinters", &box.transform());
            box.EffectRenderers = {Renderer("Splinter A", &box.Effect->transform()),
                                   Renderer("Splinter B", &box.Effect->transform())};
            // The caller's changes come last, so a test can replace or empty any of the defaults
            // above.
            if (setup) setup(box);
        });
    }
    Interactable::Disc* MakeDisc(const std::function<void(Interactable::Disc&)>& setup = nullptr) {
        return Make<Interactable::Disc>("Disc", [&](Interactable::Disc& disc) {
            disc.DickRenderer = Renderer("Disc Body", &disc.transform());
            disc.Effect = Hidden("Disc Flight", &disc.transform());
            // As with the box, the test's own settings run after the defaults and win over them.
            if (setup) setup(disc);
        });
    }

    static long Count(const std::vector<std::string>& names, const std::string& name) {
        return std::count(names.begin(), names.end(), name);
    }
    // The id as it appears in the recorded event texts. It is read on each call, since a test may
    // replace `player`.
    std::string PlayerId() const { return std::to_string(player->GetInstanceID()); }
};

// Only the vending machine asks for a new state. The disc reports an unfinished process but also
// says in its answer that it has none, so the trait must go by the answer and never tick it.
TEST_F(InteractablesTest, EachObjectAnswersTheProtocolAsItActs) {
    struct Case {
        const char* object;
        std::function<Interactable::IInteractable*()> make;
        InteractParams answer;
        bool processFinished;
    };
    const Case cases[] = {
        {"item box", [&] { return MakeBox(); }, {}, true},
        {"disc", [&] { return MakeDisc(); }, {}, false},
        {"switch",
         [&] {
             return Make<Interactable::Switch>("Switch", [](Interactable::Switch& s) {
                 s.State = s.gameObject().AddComponent<Interactable::SpSwitchState>();
             });
         },
         {},
         true},
        {"tv",
         [&] {
             return Make<Interactable::TV>("TV", [](Interactable::TV& tv) {
                 tv.State = tv.gameObject().AddComponent<Interactable::SpTVState>();
             });
         },
         {},
         true},
        {"vending", [&] { return Make<Interactable::Vending>("Vending"); }, {true, State::Vending, false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        Interactable::IInteractable* object = c.make();
        // Puts the trait in front of the object in the runner's list, and makes the object the one
        // that Press acts on.
        Drive(object);
        EXPECT_EQ(trait->Press(), c.answer);
        EXPECT_EQ(object->IsProcessFinished(), c.processFinished);
        // None of them has a process: the trait never ticks them.
        Frames(3);
        // The trait's counter runs on from case to case, so one tick in any of them would fail the
        // rest too.
        EXPECT_EQ(trait->Ticks(), 0);
        EXPECT_EQ(game->state, c.answer.EmitNewState ? c.answer.NewState : State::Play);
        // The vending case leaves its own state behind. With no process the trait never reaches
        // the step that puts the old state back.
        game->state = State::Play;
    }
}

TEST_F(InteractablesTest, AFixedBoxGivesItsItemOrElseItsDebuffAndLogsNothing) {
    struct Case {
        const char* what;
        bool fixedItem, fixedDebuff;
        std::vector<std::string> events;
        int beans;
    };
    // The debuff is aimed at the controlled character, so the event must carry that character's
    // id.
    const std::string debuffed = "OnDebuff(Slow, " + PlayerId() + ")";
    const Case cases[] = {
        {"fixed item", true, false, {"OnItemsUpdate()", "OnRestrictInteract(Box)"}, 1},
        {"the item wins over the debuff", true, true, {"OnItemsUpdate()", "OnRestrictInteract(Box)"}, 1},
        {"fixed debuff", false, true, {debuffed, "OnRestrictInteract(Box)"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one game state, so the count starts again from zero.
        game->ItemsCount[Items::Beans] = 0;
        // The collected-item counter is listened to although no case expects it. A drawn item
        // raises that event and a fixed one must not.
        Testing::BusRecorder bus(EventEmitter::OnItemsUpdate, EventEmitter::OnDebuff, EventEmitter::OnRestrictInteract,
                                 EventEmitter::OnTryIncItemCollectedCounter);
        Interactable::ItemBox* box = MakeBox([&](Interactable::ItemBox& b) {
            b.HasFixedItem = c.fixedItem;
            b.FixedItem = Items::Beans;
            b.HasFixedDebuff = c.fixedDebuff;
        });
        EXPECT_EQ(box->StartInteract(), InteractParams{});
        EXPECT_EQ(bus.Texts(), c.events);
        EXPECT_EQ(game->ItemsCount[Items::Beans], c.beans);
        EXPECT_TRUE(Analytics().empty());
        Engine::Destroy(&box->gameObject());
        // Lets the destroyed box go before the next case makes another of the same name.
        Frames(1);
    }
}

// With no character played (no registry, an empty one, or its character going away) a box's debuff
// has nobody to reach: it says so and gives nothing, and the debuff controller ignores any id.
TEST_F(InteractablesTest, ADebuffWithNoControlledCharacterReachesNobody) {
    // With a real debuff controller present, a debuff that reached somebody would show as
    // OnDebuffEffect and as an active slow effect.
    GameObject::Create("Debuffs")->AddComponent<Vexlos::DebuffController>();
    struct Case {
        const char* what;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"the character is going away", [this] { Engine::Destroy(player); }},
        {"the registry is empty", [this] { Registries::ControlledCharacterRegistry::RemoveDirect(player); }},
        {"there is no registry",
         [] { Engine::Destroy(&Registries::ControlledCharacterRegistry::Current()->gameObject()); }},
    };
    ExpectLogError("no controlled character to give the debuff to");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before the character leaves, as the first case destroys it.
        const int id = player->GetInstanceID();
        c.leave();
        Testing::BusRecorder bus(EventEmitter::OnDebuff, EventEmitter::OnDebuffEffect);
        Interactable::ItemBox* box = MakeBox([](Interactable::ItemBox& b) { b.HasFixedDebuff = true; });
        box->StartInteract();
        // Raised by hand with the old id, to test the controller apart from the box, which should
        // have raised nothing itself.
        EventEmitter::EmitDebuff(Types::Debuff::Slow, id);
        EXPECT_EQ(bus.Texts(), std::vector<std::string>{"OnDebuff(Slow, " + std::to_string(id) + ")"})
            << "only the raise made here";
        EXPECT_EQ(game->SlowDebuffActive, 0);
        // The log is not cleared between cases, so the expected count grows with the case's index:
        // one error after the first, two after the second, three after the third.
        EXPECT_EQ(Logged().Count("no controlled character", Engine::LogLevel::Error), 1 + static_cast<int>(&c - cases));
        // Lets what was destroyed disappear before the registry is looked up again.
        Frames(2);
        // Back to a played character for the next case.
        if (!Registries::ControlledCharacterRegistry::Current().IsAlive()) {
            GameObject::Create("Controlled")->AddComponent<Registries::ControlledCharacterRegistry>();
        }
        // A new character for every case, because the old one is either gone or no longer
        // registered.
        player = GameObject::Create("Player");
        Registries::ControlledCharacterRegistry::Add(player);
    }
}

TEST_F(InteractablesTest, ABoxBreaksOverFourFramesThenAsksToBeDespawnedAndGivesNothingAgain) {
    Interactable::ItemBox* box = MakeBox([](Interactable::ItemBox& b) {
        b.HasFixedItem = true;
        b.FixedItem = Items::HorseMilk;
    });
    // Held from before the break, to compare later. The animation must run on the renderer's own
    // material, or it would show on whatever else uses the shared one.
    auto shared = box->EffectRenderers[0]->sharedMaterial();
    Testing::BusRecorder bus(EventEmitter::OnSound, EventEmitter::OnDespawn, EventEmitter::OnRestrictInteract);
    box->StartInteract();
    // The box first withdraws itself from interaction and only then makes its sound. The item
    // event is not recorded here.
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnRestrictInteract(Box)", "OnSound(Crack)"}));
    EXPECT_FALSE(box->BoxRenderer->enabled());
    EXPECT_FALSE(box->OutlineRenderer->enabled());
    EXPECT_TRUE(box->Effect->activeSelf());

    // A second start, as from another character in reach, while it breaks.
    EXPECT_EQ(box->StartInteract(), InteractParams{});
    // Still one bottle, so the first start alone counted. The second gets the ordinary empty
    // answer and not an error.
    EXPECT_EQ(game->ItemsCount[Items::HorseMilk], 1);

    for (int frame = 0; frame < Interactable::ItemBox::BREAK_FRAMES; ++frame) {
        SCOPED_TRACE(frame);
        // Frame 0 is already set by StartInteract, before any frame has run. After that each
        // engine frame moves both splinter renderers on by one.
        for (const auto& renderer : box->EffectRenderers) EXPECT_EQ(renderer->material()->GetInt("_Frame"), frame);
        EXPECT_EQ(bus.Names().back(), "OnSound") << "despawned before its last frame";
        Frames(1);
    }
    // The request comes on the step that would show the frame after the last one. The box only
    // asks here and does not remove itself.
    EXPECT_EQ(bus.Texts().back(), "OnDespawn(Box)");
    EXPECT_EQ(Count(bus.Names(), "OnDespawn"), 1);
    EXPECT_EQ(shared->GetInt("_Frame"), 0) << "the shared effect material must stay untouched";
}

// The weights are 0.2 for a debuff, 0.8 for an item and 0.05 for a companion. With a companion
// possible the total is 1.05, so r is measured against shares of that and the first two shrink a
// little.
TEST_F(InteractablesTest, TheDrawTriesDebuffThenItemThenCompanionByTheirWeights) {
    using Content = Interactable::ItemBox::Content;
    struct Case {
        float r;
        bool companion;
        Content content;
    };
    // The values sit on both sides of each border. With a companion, 0.19 * 1.05 = 0.1995 is still
    // a debuff and 0.191 * 1.05 = 0.2006 is an item. A value right on the border, such as 0.2
    // without one, belongs to the next kind.
    const Case cases[] = {
        {0.0f, false, Content::Debuff},      {0.199f, false, Content::Debuff},
        {0.2f, false, Content::Item},        {0.9999f, false, Content::Item},
        {0.19f, true, Content::Debuff},      {0.191f, true, Content::Item},        // 0.2 / 1.05 = 0.1905
        {0.952f, true, Content::Item},       {0.9525f, true, Content::Companion},  // 1 / 1.05 = 0.95238
        {0.9999f, true, Content::Companion},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Interactable::ItemBox::Draw(c.r, c.companion), c.content)
            << "r " << c.r << " companion " << c.companion;
    }
}

TEST_F(InteractablesTest, DrawnBoxesGiveDebuffsItemsAndCompanionsAtTheirRates) {
    struct Case {
        const char* what;
        int exp;             // battle-pass experience: enough for the companion mechanic or none
        bool allCompanions;  // every companion already unlocked
        double companionShare;
    };
    const Case cases[] = {
        {"companion mechanic locked", 0, false, 0},
        {"every companion unlocked", 1000000, true, 0},
        {"companions to unlock", 1000000, false, 0.05 / 1.05},
    };
    // Enough for the tolerances below: about 120 debuffs are expected and up to 30 more or fewer
    // pass. With companions about 29 of them are expected, give or take 18.
    constexpr int BOXES = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fixed seed at the start of each case makes the counts the same on every run, so a rate
        // check cannot fail by chance now and then.
        Engine::Random::SetBaseSeed(7);
        game->SetExp(c.exp);
        game->UnlockedRabubas.clear();
        if (c.allCompanions) {
            // Unlocks what the controller can hand out, by name. With nothing left to unlock the
            // draw must drop its companion entry, however much experience there is.
            for (Types::Rabuba r : Rabuba::RabubaController::GetToUnlockList()) {
                game->UnlockedRabubas[std::string(Engine::ToString(r))] = true;
            }
        }
        game->SetUnlockedRabubas(game->UnlockedRabubas);
        std::map<std::string, int> picked;
        for (int i = 0; i < BOXES; ++i) {
            // Companions handed out come back, so that the draw keeps its companion entry.
            if (!c.allCompanions) game->UnlockedRabubas.clear();
            // Remembered so that a box that logs twice, or not at all, is caught on the spot and
            // not hidden in the totals.
            const size_t before = logs->Events().size();
            Interactable::ItemBox* box = MakeBox([](Interactable::ItemBox& b) {
                b.ItemsList = {Items::Beans, Items::Banana};
            });
            box->StartInteract();
            ASSERT_EQ(logs->Events().size(), before + 1);
            const auto& event = logs->Events().back();
            ASSERT_EQ(event.name + " " + event.param, "item_box picked");
            ++picked[event.value];
            // Destroyed before any frame runs, so none of the 600 boxes gets to play its break.
            Engine::Destroy(&box->gameObject());
        }
        Frames(1);
        // The companion's weight enlarges the total only when it can be drawn: 0.2 / 1.05 is about
        // 0.19, against 0.2 without it.
        const double debuffShare = 0.2 / (1 + (c.companionShare > 0 ? 0.05 : 0));
        EXPECT_NEAR(picked["debuff"] / double(BOXES), debuffShare, 0.05);
        EXPECT_NEAR(picked["rabuba"] / double(BOXES), c.companionShare, 0.03);
        // The tolerance of 0.03 would let up to 18 stray companions through, so a share of zero is
        // checked exactly.
        if (c.companionShare == 0) {
            EXPECT_EQ(picked["rabuba"], 0);
        }
        EXPECT_EQ(picked["debuff"] + picked["item"] + picked["rabuba"], BOXES);
        // Ties the log to the effect: each box logged as an item must have added one to one of the
        // two counts.
        EXPECT_EQ(game->ItemsCount[Items::Beans] + game->ItemsCount[Items::Banana], picked["item"]);
        game->ItemsCount[Items::Beans] = game->ItemsCount[Items::Banana] = 0;
    }
}

TEST_F(InteractablesTest, EachDrawnContentTakesEffect) {
    // Enough experience for the companion mechanic, without which the third kind would never be
    // drawn.
    game->SetExp(1000000);
    Testing::BusRecorder bus(EventEmitter::OnDebuff, EventEmitter::OnItemsUpdate, EventEmitter::OnRabubaUnlock,
                             EventEmitter::OnTryIncItemCollectedCounter);
    std::map<std::string, std::vector<std::string>> seen;
    // Opens boxes until the three kinds have come up. A companion is the rarest, about one box in
    // 21, so the limit of 400 leaves ample room.
    for (int i = 0; i < 400 && seen.size() < 3; ++i) {
        bus.Clear();
        // Emptied for every box, so that companions do not run out and exactly one is unlocked
        // when one is drawn.
        game->UnlockedRabubas.clear();
        Interactable::ItemBox* box = MakeBox();
        box->StartInteract();
        const std::string picked = logs->Events().back().value;
        if (picked == "rabuba") {
            ASSERT_EQ(game->UnlockedRabubas.size(), 1u);
            // Saved at once.
            const std::string saved = Raw().GetString("UnlockedRabubas", "");
            EXPECT_NE(saved.find(game->UnlockedRabubas.begin()->first), std::string::npos) << saved;
        }
        // emplace keeps the first entry of a kind, so later boxes of the same kind change nothing.
        seen.emplace(picked, bus.Texts());
        Engine::Destroy(&box->gameObject());
    }
    Frames(1);
    // A kind that never came up would give an empty list here and fail the comparison, so the
    // loop's limit cannot hide it.
    EXPECT_EQ(seen["debuff"], (std::vector<std::string>{"OnDebuff(Slow, " + PlayerId() + ")"}));
    // A drawn item also raises the collected-item counter, before the update. A fixed item raises
    // the update alone.
    EXPECT_EQ(seen["item"], (std::vector<std::string>{"OnTryIncItemCollectedCounter(Alarm)", "OnItemsUpdate()"}));
    EXPECT_EQ(seen["rabuba"], (std::vector<std::string>{"OnRabubaUnlock()"}));
}

TEST_F(InteractablesTest, ABoxWithAnEmptyListSaysSoAndGivesNothing) {
    ExpectLogError("ItemsList is empty");
    ExpectLogError("DebuffList is empty");
    // Which list a box turns to is random, and about one box in five goes for the debuffs. Sixty
    // boxes make it all but certain that both errors are met.
    for (int i = 0; i < 60; ++i) {
        Interactable::ItemBox* box = MakeBox([](Interactable::ItemBox& b) {
            b.ItemsList.clear();
            b.DebuffList.clear();
        });
        // The character still gets a normal answer, so an empty list cannot leave the trait
        // waiting for a process.
        EXPECT_EQ(box->StartInteract(), InteractParams{});
        Engine::Destroy(&box->gameObject());
    }
    Frames(1);
    EXPECT_EQ(game->ItemsCount[Items::Alarm], 0);
    // Nothing was handed out, so nothing may be logged as picked either.
    EXPECT_TRUE(Analytics().empty());
}

TEST_F(InteractablesTest, ADiscGivesMindOnceSavedAtOnceThenFliesOffAndAsksToBeDespawned) {
    Testing::BusRecorder bus(EventEmitter::OnPickup, EventEmitter::OnReach, EventEmitter::OnRestrictInteract,
                             EventEmitter::OnSound, EventEmitter::OnDespawn);
    // Starts from a value other than zero, so that adding to the mind can be told from overwriting
    // it.
    game->SetMind(100);
    Interactable::Disc* disc = MakeDisc();
    disc->StartInteract();
    const int gained = game->Mind() - 100;
    EXPECT_GE(gained, 10);
    EXPECT_LE(gained, 24);
    // Read from the stored profile with no frame in between: the gain has to be written out within
    // StartInteract, not at some later save.
    EXPECT_EQ(Raw().GetInt("Mind", 0), game->Mind());
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnPickup(Mind, " + std::to_string(gained) + ")", "OnReach(false)",
                                                     "OnRestrictInteract(Disc)", "OnSound(Disc)"}));
    EXPECT_FALSE(disc->DickRenderer->enabled());
    EXPECT_TRUE(disc->Effect->activeSelf());

    // Touched again (another press, a suction) while it flies: nothing more.
    disc->StartInteract();
    EventEmitter::EmitTrySuckItem(player, disc->gameObject().GetInstanceID());
    // The total is unchanged, so the disc has to remember that it was taken. Its object is still
    // there during the flight and still hears the suction event.
    EXPECT_EQ(game->Mind(), 100 + gained);

    // Up over half a second, growing to full size at the top of the arc.
    float highest = 0, largest = 0;
    int frames = 0;
    // Runs until the disc asks to be despawned. The limit of 100 frames, two seconds at 0.02,
    // keeps a disc that never asks from hanging the test.
    while (bus.Names().back() != "OnDespawn" && frames < 100) {
        Frames(1);
        ++frames;
        const Engine::Transform& flight = disc->Effect->transform();
        // Keeps the largest values seen and not the last ones, because the peak may come before
        // the final frame.
        highest = std::max(highest, flight.localPosition().y);
        largest = std::max(largest, flight.localScale().x);
    }
    // The flight is counted in whole frames, so a margin of 0.1 s, five frames, is allowed.
    EXPECT_NEAR(frames * STEP, Interactable::Disc::FLY_TIME, 0.1);
    EXPECT_GT(highest, 19.0f);
    EXPECT_GT(largest, 0.99f);
    EXPECT_EQ(Count(bus.Names(), "OnDespawn"), 1);
}

TEST_F(InteractablesTest, AUsedBoxOrDiscSwitchesItsReachOffAndKeepsItsBody) {
    const std::pair<const char*, std::function<Interactable::IInteractable*()>> cases[] = {
        {"box", [&] { return MakeBox(); }},
        {"disc", [&] { return MakeDisc(); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        Interactable::IInteractable* object = make();
        // The trigger sits on the object itself and the solid body on a child. A used object may
        // switch off only the first: it can no longer be reached but can still be bumped into.
        auto* reach = object->gameObject().AddComponent<Engine::BoxCollider>(Vector3{1, 1, 1}, Vector3{0, 0.5f, 0});
        reach->SetIsTrigger(true);
        auto* body = GameObject::Create("Body", &object->transform())->AddComponent<Engine::BoxCollider>();
        ASSERT_TRUE(reach->enabled());
        object->StartInteract();
        EXPECT_FALSE(reach->enabled());
        EXPECT_TRUE(body->enabled());
        Engine::Destroy(&object->gameObject());
        Frames(1);
    }
}

// The upper bound is left out: 10 and 25 give 10 to 24, and 5 and 6 always give 5. Equal bounds
// leave no range at all, and 3 and 3 must still give 3.
TEST_F(InteractablesTest, DiscValuesSpanMinToMaxLessOne) {
    struct Case {
        int min, max;
    };
    for (const Case c : {Case{10, 25}, Case{5, 6}, Case{3, 3}}) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        // Both start beyond any value a disc can give, so the first disc replaces them.
        int low = 1000, high = -1000;
        // With 15 possible values, 300 discs are enough to expect both the lowest and the highest
        // to turn up.
        for (int i = 0; i < 300; ++i) {
            const int before = game->Mind();
            Interactable::Disc* disc = MakeDisc([&](Interactable::Disc& d) {
                d.MinValue = c.min;
                d.MaxValue = c.max;
            });
            disc->StartInteract();
            low = std::min(low, game->Mind() - before);
            high = std::max(high, game->Mind() - before);
            Engine::Destroy(&disc->gameObject());
        }
        Frames(1);
        EXPECT_EQ(low, c.min);
        // The maximum covers the equal bounds, where the highest value less one would fall below
        // the lowest: max(3, 3 - 1) = 3.
        EXPECT_EQ(high, std::max(c.min, c.max - 1));
    }
}

TEST_F(InteractablesTest, ASuctionTakesOnlyTheDiscItNames) {
    Interactable::Disc* disc = MakeDisc();
    Interactable::Disc* other = MakeDisc();
    // Both discs hear this event, and only the one whose id it carries may react.
    EventEmitter::EmitTrySuckItem(player, other->gameObject().GetInstanceID());
    const int afterOther = game->Mind();
    EXPECT_GT(afterOther, 0);
    // The first disc's renderer is still on, so the gain came from the other one alone.
    EXPECT_TRUE(disc->DickRenderer->enabled());
    EventEmitter::EmitTrySuckItem(player, disc->gameObject().GetInstanceID());
    EXPECT_GT(game->Mind(), afterOther);
    EXPECT_FALSE(disc->DickRenderer->enabled());
}

class SwitchTest : public InteractablesTest {
protected:
    void SetUp() override {
        InteractablesTest::SetUp();
        // Stands free and not under the switch, so its world angles equal its local ones in most
        // of these tests. The test of a turned switch puts it under the switch itself.
        lever = GameObject::Create("Lever");
        lightSwitch = Make<Interactable::Switch>("Switch", [&](Interactable::Switch& s) {
            // Added while the switch is still inactive, and kept so that the tests can read and
            // write the remaining time directly.
            state = s.gameObject().AddComponent<Interactable::SpSwitchState>();
            s.State = state;
            s.Handle = lever;
            s.LightOnAngles = {0, 0, 30};
            s.LightOffAngles = {0, 0, 330};
        });
        Drive(lightSwitch);
    }

    GameObject* lever = nullptr;
    Interactable::Switch* lightSwitch = nullptr;
    Interactable::SpSwitchState* state = nullptr;
};

TEST_F(SwitchTest, TheLightsGoOffForFifteenSecondsAndComeBackExactlyWhenTheTimeRunsOut) {
    Testing::BusRecorder bus(EventEmitter::OnLightToggle, EventEmitter::OnSound);
    trait->Press();
    EXPECT_FALSE(game->IsLightOn);
    // Compared exactly, because no tick has run since the press.
    EXPECT_EQ(state->GetLightsOffTime(), Interactable::Switch::LIGHT_OFF_TIME);
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnLightToggle()", "OnSound(LightsOff)"}));
    EXPECT_EQ(Analytics(), std::vector<std::string>{"lights_off"});
    EXPECT_NEAR(lever->transform().eulerAngles().z, 330, 0.01);

    // A press in the dark neither lengthens the darkness nor logs.
    Frames(100);
    // 100 ticks are 2 s, so about 13 s are left. A press that started the time again would put it
    // back to the full 15.
    const float left = state->GetLightsOffTime();
    trait->Press();
    EXPECT_EQ(state->GetLightsOffTime(), left);
    EXPECT_EQ(Analytics().size(), 1u);

    // Goes on from the 100 ticks already run, so that the final count covers the whole darkness.
    int ticks = 100;
    while (state->GetLightsOffTime() > 0 && ticks < 1000) {
        // Time left and light must agree on every tick: a light that came back early would be
        // caught with its tick number.
        ASSERT_FALSE(game->IsLightOn) << "on at tick " << ticks << " with " << state->GetLightsOffTime() << " s left";
        Frames(1);
        ++ticks;
    }
    EXPECT_TRUE(game->IsLightOn) << "still off on the tick the time ran out";
    // 15 s at 0.02 s a tick are 750 ticks. The margin allows one tick of rounding either way.
    EXPECT_NEAR(ticks * STEP, 15, 0.03);
    EXPECT_NEAR(lever->transform().eulerAngles().z, 30, 0.01);
    Frames(50);
    // The light coming back raises the toggle without a sound, and a further second of light
    // raises nothing more.
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnLightToggle()", "OnSound(LightsOff)", "OnLightToggle()"}));

    // Light again: the next press darkens the floor anew.
    trait->Press();
    EXPECT_FALSE(game->IsLightOn);
    EXPECT_EQ(Analytics().size(), 2u);
}

// A switch stands on a wall turned any way: the lever keeps its angles in the switch's own frame.
// The world trace shows each press: the darkness it starts, or why it starts none.
TEST_F(SwitchTest, TheWorldTraceShowsEachPressAndItsAnswer) {
    const std::vector<std::string> lines = WorldTrace([&] {
        trait->Press();
        // 60 ticks are 1.2 s, so some 13.8 s remain. That is why the check below looks only for a
        // number starting with 1.
        Frames(60);
        trait->Press();
    });
    ASSERT_EQ(lines.size(), 2u);
    // The closing brace is part of the text looked for, so a field added after the seconds would
    // fail here.
    EXPECT_NE(lines[0].find(R"("event":"lights_off","object":"Switch","seconds":15})"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(R"("event":"interact_refused","object":"Switch","reason":"dark","left":1)"),
              std::string::npos)
        << lines[1];
}

TEST_F(SwitchTest, TheLeverTurnsInTheFrameOfTheSwitchItIsPartOf) {
    lightSwitch->transform().SetRotation(Engine::Quaternion::Euler(0, 180, 0));
    // false keeps the lever's local values and not its place in the world, so it takes on the
    // switch's half turn.
    lever->transform().SetParent(&lightSwitch->transform(), false);
    trait->Press();
    // The angles are read in the switch's frame. Had the switch written world angles, the half
    // turn about y would show up here.
    const Engine::Vector3 off = lever->transform().localEulerAngles();
    EXPECT_NEAR(off.x, 0, 0.01);
    EXPECT_NEAR(off.y, 0, 0.01);
    EXPECT_NEAR(off.z, 330, 0.01);
    // Turned with its switch: the lever tips toward world -x where an unturned one tips toward +x.
    EXPECT_LT(lever->transform().up().x, -0.4f);
}

TEST_F(SwitchTest, TheSharedStateSwitchesOnlyAtItsEdges) {
    struct Write {
        float value;
        bool lightOn;
        std::vector<std::string> events;
    };
    // The rows run in order on one state, so each expected result depends on the row before. Only
    // a change between above zero and not above zero may raise anything.
    const Write writes[] = {
        {-1, true, {}},                                         // already on
        {3, false, {"OnLightToggle()", "OnSound(LightsOff)"}},  // on -> off
        {2, false, {}},                                         // still off
        {0, true, {"OnLightToggle()"}},                         // off -> on at zero
        {-0.5f, true, {}},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.value);
        // A new recorder for every write, so the texts belong to that write alone.
        Testing::BusRecorder bus(EventEmitter::OnLightToggle, EventEmitter::OnSound);
        state->SetLightsOffTime(w.value);
        EXPECT_EQ(game->IsLightOn, w.lightOn);
        EXPECT_EQ(bus.Texts(), w.events);
    }
}

class TVTest : public InteractablesTest {
protected:
    void SetUp() override {
        InteractablesTest::SetUp();
        // Eight separate materials. The tests compare pointers, so a screen's picture can be told
        // from the authored, broken or marker material although all share one shader name.
        for (int i = 0; i < 8; ++i) pictures.push_back(Material::Create("Unlit"));
        tv = Make<Interactable::TV>("TV", [&](Interactable::TV& t) {
            state = t.gameObject().AddComponent<Interactable::SpTVState>();
            t.State = state;
            for (const char* screen : {"Screen A", "Screen B"}) {
                MeshRenderer* renderer = Renderer(screen, &t.transform());
                // The TV's picture goes in the second material slot. The first one comes from
                // Renderer and is not looked at.
                renderer->SetSharedMaterialAt(1, authored);
                t.RendererList.push_back(renderer);
            }
            t.MaterialList = pictures;
            t.BrokenMaterial = broken;
            t.MindEmitterObj = Hidden("Mind Emitter", &t.transform());
            t.Sound = Hidden("TV Sound", &t.transform());
        });
        // Moved away from the origin, because the warnings carry the TV's position and a default
        // one would prove nothing.
        tv->transform().SetPosition({4, 0, -2});
        Drive(tv);
    }

    std::shared_ptr<Material> Screen(int i) const {
        return tv->RendererList[static_cast<size_t>(i)]->sharedMaterialAt(1);
    }
    bool ShowsPicture(int i) const { return std::count(pictures.begin(), pictures.end(), Screen(i)) == 1; }

    Interactable::TV* tv = nullptr;
    Interactable::SpTVState* state = nullptr;
    std::vector<std::shared_ptr<Material>> pictures;
    std::shared_ptr<Material> authored = Material::Create("Unlit");
    std::shared_ptr<Material> broken = Material::Create("Unlit");
};

TEST_F(TVTest, TheWorldTraceShowsEachPressAndItsAnswer) {
    const std::vector<std::string> lines = WorldTrace([&] {
        trait->Press();
        // Only 0.1 s of the 30 have passed, so the second press is refused while the programme is
        // still running. Having been switched on once is what counts, not having finished.
        Frames(5);
        trait->Press();
    });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(R"("event":"tv_on","object":"TV","seconds":30})"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(R"("event":"interact_refused","object":"TV","reason":"shown"})"), std::string::npos)
        << lines[1];
}

TEST_F(TVTest, ATVNeverSwitchedOnKeepsItsLookAndWarnsNobody) {
    Testing::BusRecorder bus(EventEmitter::OnWarning);
    // 200 ticks are 4 s, longer than the 2.5 s between warnings, so a TV that warned without being
    // switched on would be caught.
    Frames(200);
    EXPECT_EQ(Screen(0), authored);
    EXPECT_FALSE(tv->MindEmitterObj->activeSelf());
    EXPECT_TRUE(bus.Texts().empty());
}

TEST_F(TVTest, ItPlaysItsProgrammeOnceWithPicturesAndWarningsThenShowsTheBrokenPicture) {
    Testing::BusRecorder bus(EventEmitter::OnWarning);
    trait->Press();
    EXPECT_EQ(state->GetEnableTime(), Attributes::TVAttributes::ENABLE_TIME);
    EXPECT_EQ(Analytics(), std::vector<std::string>{"tv_enable"});
    // The press only starts the time. The emitter, the sound, the pictures and the first warning
    // are checked after the tick that follows.
    Frames(1);
    EXPECT_TRUE(tv->MindEmitterObj->activeSelf());
    EXPECT_TRUE(tv->Sound->activeSelf());
    EXPECT_TRUE(ShowsPicture(0));
    EXPECT_TRUE(ShowsPicture(1));
    EXPECT_EQ(bus.Texts(), std::vector<std::string>{"OnWarning((4, 0, -2))"}) << "the first warning comes at once";

    // The pictures change each second: a mark put on the screens is painted over on the tick due.
    std::vector<int> pictureTicks, warningTicks;
    bool screensDiffered = false;
    // Not one of the eight pictures, so a screen that no longer shows it must have been painted on
    // that tick. Comparing pictures alone would miss a draw that picked the same one again.
    const auto mark = Material::Create("Unlit");
    for (int tick = 1; state->GetEnableTime() > 0; ++tick) {
        for (auto& renderer : tv->RendererList) renderer->SetSharedMaterialAt(1, mark);
        const size_t warnings = bus.Texts().size();
        Frames(1);
        // The tick that ends the programme is left out of both lists, so its changes do not
        // disturb the intervals.
        if (state->GetEnableTime() <= 0) break;
        if (Screen(0) != mark) {
            pictureTicks.push_back(tick);
            EXPECT_TRUE(ShowsPicture(0) && ShowsPicture(1));
            // Two screens may draw the same picture by chance, so it is enough that they differ
            // once during the programme.
            screensDiffered |= Screen(0) != Screen(1);
        }
        if (bus.Texts().size() > warnings) warningTicks.push_back(tick);
        // The programme takes about 1500 ticks, so 2000 is a stop for one whose time never runs
        // out.
        ASSERT_LT(tick, 2000);
    }
    // 30 s hold about 30 changes. The first came before the loop and the last may fall on the tick
    // left out, which leaves at least 28.
    ASSERT_GE(pictureTicks.size(), 28u);
    for (size_t i = 1; i < pictureTicks.size(); ++i) {
        EXPECT_NEAR((pictureTicks[i] - pictureTicks[i - 1]) * STEP, 1, 0.03);
    }
    // 30 / 2.5 = 12 warnings, and the first was raised before the loop.
    ASSERT_GE(warningTicks.size(), 11u);
    // Every 2.5 s and the tick on which the next one is raised.
    for (size_t i = 1; i < warningTicks.size(); ++i) {
        EXPECT_NEAR((warningTicks[i] - warningTicks[i - 1]) * STEP, 2.5, 0.05);
    }
    EXPECT_TRUE(screensDiffered) << "each screen draws its own picture";

    // Gives the TV one more tick after its time has run out, and then looks for the broken picture
    // and the switched-off effects.
    Frames(1);
    EXPECT_EQ(Screen(0), broken);
    EXPECT_EQ(Screen(1), broken);
    EXPECT_FALSE(tv->MindEmitterObj->activeSelf());
    EXPECT_FALSE(tv->Sound->activeSelf());

    // Played once: a later use does nothing and logs nothing.
    const size_t warnings = bus.Texts().size();
    trait->Press();
    // 4 s, longer than both the picture and the warning interval, so anything started again by the
    // press would show.
    Frames(200);
    EXPECT_TRUE(state->GetHasBeenEnabled());
    EXPECT_LE(state->GetEnableTime(), 0);
    EXPECT_EQ(Analytics().size(), 1u);
    EXPECT_EQ(bus.Texts().size(), warnings);
    EXPECT_EQ(Screen(0), broken);
}

TEST_F(TVTest, TheProgrammeWaitsOutsidePlayButThePicturesAndWarningsGoOn) {
    Testing::BusRecorder bus(EventEmitter::OnWarning);
    trait->Press();
    Frames(50);
    const float left = state->GetEnableTime();
    // 50 ticks are 1 s of the 30.
    EXPECT_NEAR(left, 29, 0.01);

    game->state = State::Machine;
    const auto mark = Material::Create("Unlit");
    // Marks one screen, to see that it is painted over while the programme's time stands still.
    tv->RendererList[0]->SetSharedMaterialAt(1, mark);
    const size_t warnings = bus.Texts().size();
    Frames(500);
    // Compared exactly: outside Play not even one tick may be taken off.
    EXPECT_EQ(state->GetEnableTime(), left);
    EXPECT_TRUE(ShowsPicture(0));
    // 500 ticks are 10 s, which hold 10 / 2.5 = 4 warnings.
    EXPECT_EQ(bus.Texts().size(), warnings + 4);

    game->state = State::Play;
    Frames(50);
    // Back in Play the time goes on from where it stopped. The 10 s spent in the other state are
    // not taken off afterwards.
    EXPECT_NEAR(state->GetEnableTime(), left - 1, 0.01);
}

}  // namespace
