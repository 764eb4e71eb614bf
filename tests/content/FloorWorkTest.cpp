// A machine of a real floor, started as a ride starts it, worked to its finish through the interaction
// protocol as the character's interact trait works it, with the checks tapped as a player taps them:
// the yield reaches the run's unbanked oil, the finished count rises, only the worked machine's dial
// shows, and the world trace tells the whole interaction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "content/templates/FloorObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "game/core/Common/SpRunner.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Registries/AlteredRegistry.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/core/Registries/MachineRegistry.h"
#include "game/world/Interactable/Disc.h"
#include "game/world/Interactable/IInteractable.h"
#include "game/world/Interactable/ITVState.h"
#include "game/world/Interactable/ItemBox.h"
#include "game/world/Interactable/Switch.h"
#include "game/world/Interactable/TV.h"
#include "game/world/Level/DoubleReturnTrigger.h"
#include "game/world/Level/LevelController.h"
#include "game/world/Level/NextLevelTrigger.h"
#include "game/world/Level/ReturnTrigger.h"
#include "game/world/Machines/BarCheck.h"
#include "game/world/Machines/Machine.h"
#include "game/world/Pools/ItemsPool.h"
#include "game/world/Props/BulbLamp.h"
#include "game/world/RunItems/Alarm.h"
#include "game/world/RunItems/BananaPeel.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/GameHarness.h"

using Core::EventEmitter;
using Engine::GameObject;
using Types::CheckType;
using Types::State;

namespace {

// What the character's interact trait does with the interactable it holds: a press starts it and
// requests the state it names on the bus, remembering the state to go back to; a process is ticked
// on every simulation tick until it reports finished, then finished, granted and left.
class TraitStandIn : public Common::IRunnerBehavior {
public:
    Engine::Ref<Interactable::IInteractable> Target;

    Interactable::InteractParams Press(State current) {
        const Interactable::InteractParams params = Target->StartInteract();
        if (params.EmitNewState) {
            _prevState = current;
            EventEmitter::EmitStateChange(params.NewState);
        }
        _hasProcess = params.HasProcess;
        return params;
    }
    bool Working() const { return _hasProcess; }

    void RunnerUpdate(float deltaTime) override {
        if (!_hasProcess || !Target) return;
        if (!Target->IsProcessFinished()) {
            Target->InteractTick(deltaTime);
            return;
        }
        Target->FinishInteract();
        Target->FinishProcess();
        _hasProcess = false;
        EventEmitter::EmitStateChange(_prevState);
    }

private:
    bool _hasProcess = false;
    State _prevState = State::None;
};

// The machine overlay's check button: each check of a chain is tapped the first time the pointer
// comes within its planned offset of the target.
class CheckTapper {
public:
    explicit CheckTapper(std::vector<float> offsets) : _offsets(std::move(offsets)) {
        EventEmitter::OnCheckToggle.Add(Engine::ListenerId::Keyed(this, 0), [this](CheckType check, bool on) {
            if (check != CheckType::Bar) return;
            _check = on ? _check + 1 : 0;
            _tapped = false;
        });
    }
    ~CheckTapper() { EventEmitter::OnCheckToggle.Remove(Engine::ListenerId::Keyed(this, 0)); }
    CheckTapper(const CheckTapper&) = delete;
    CheckTapper& operator=(const CheckTapper&) = delete;

    void AfterFrame(Core::GameState& game) {
        if (_check < 1 || _check > static_cast<int>(_offsets.size()) || _tapped) return;
        if (std::abs(game.BarCheckProgres - game.BarCheckHit) <= _offsets[static_cast<size_t>(_check - 1)]) {
            Core::EventEmitter::EmitCheckTap();
            _tapped = true;
        }
    }

private:
    std::vector<float> _offsets;
    int _check = 0;
    bool _tapped = false;
};

class FloorWorkTest : public Testing::GameHarness {
protected:
    // Boots the game into a ride and waits for its first floor to stand.
    // The floor stands, with its altered characters sent away: these tests work its objects, and a
    // hunter's bite or theft would come between them and what they count.
    // `exp`: the profile's battle-pass experience as the floor is filled (from 100, level 2, it has the
    // light switch).
    void StartFloor(int exp = 0) {
        Boot("Floor");
        Game().SetExp(exp);
        ASSERT_TRUE(FramesUntil([] { return State() == State::Play && FloorStands(); }));
        if (Registries::AlteredRegistry::Current().IsAlive()) {
            // A copy: switched off, each one leaves the list.
            const auto altereds = Registries::AlteredRegistry::Current()->MainList;
            for (const auto& altered : altereds) {
                if (altered.IsAlive()) altered->SetActive(false);
            }
        }
    }

    // The world trace lines by their event, from Record on.
    std::map<std::string, std::vector<std::string>, std::less<>> traced;

    void Record() {
        Engine::Trace::Enable("world");
        Engine::Trace::SetOutput([this](std::string_view line) {
            constexpr std::string_view KEY = "\"event\":\"";
            const size_t from = line.find(KEY);
            if (from == std::string_view::npos) return;
            const size_t begin = from + KEY.size();
            traced[std::string(line.substr(begin, line.find('"', begin) - begin))].emplace_back(line);
        });
    }
    std::vector<std::string> Traced(std::string_view event) const {
        const auto found = traced.find(event);
        return found == traced.end() ? std::vector<std::string>{} : found->second;
    }
};

TEST_F(FloorWorkTest, AMachineOfAStartedFloorIsWorkedToItsFinishAndYieldsItsOilToTheRun) {
    StartFloor();
    const std::vector<Engine::Ref<GameObject>> machines = Registries::MachineRegistry::Current()->MainList;
    ASSERT_GE(machines.size(), 2u) << "a floor of several machines, so that the others' dials can be watched";
    EXPECT_EQ(static_cast<size_t>(Game().TotalMachines), machines.size());
    EXPECT_EQ(Game().FinishedMachines, 0);
    const int unbanked = Game().UnsafeOil;

    auto* machine = machines[0]->GetComponent<Machines::Machine>();
    ASSERT_NE(machine, nullptr);
    std::vector<GameObject*> otherDials;
    for (size_t i = 1; i < machines.size(); ++i) {
        otherDials.push_back(machines[i]->GetComponentInChildren<Machines::BarCheck>()->Scene.Get());
    }
    GameObject* dial = machine->GetComponentInChildren<Machines::BarCheck>()->Scene.Get();

    Record();
    GameObject* hands = GameObject::Create("Hands");
    auto* trait = hands->AddComponent<TraitStandIn>();
    trait->Target = machine;
    hands->AddComponent<Common::SpRunner>()->Behaviors = {trait};
    Testing::BusRecorder bus(EventEmitter::OnCheckGrade, EventEmitter::OnMachineFinish);

    const Interactable::InteractParams params = trait->Press(State());
    ASSERT_TRUE(params.EmitNewState && params.HasProcess);
    Frames(1);
    EXPECT_EQ(State(), State::Machine);
    EXPECT_EQ(ShownName(), "Machine");

    // Perfect, near, perfect: every chain sums 2.5, a B.
    CheckTapper tapper({0.03f, 0.08f, 0.03f});
    bool dialShown = false;
    for (int frame = 0; frame < 60 * 120 && trait->Working(); ++frame) {
        Frames(1);
        tapper.AfterFrame(Game());
        dialShown = dialShown || dial->activeSelf();
        for (GameObject* other : otherDials) ASSERT_FALSE(other->activeSelf()) << "frame " << frame;
    }
    ASSERT_FALSE(trait->Working()) << "the machine never finished";
    Frames(1);

    const size_t checks = Traced("check_end").size();
    ASSERT_GE(checks, 1u) << "a machine worked from empty opens at least one check";
    EXPECT_TRUE(dialShown);
    std::vector<std::string> expected;
    for (size_t i = 0; i < checks; ++i) {
        for (const char* grade : {"OnCheckGrade(1, 7, 200)", "OnCheckGrade(1, 7, 200)", "OnCheckGrade(2, 15, 500)"}) {
            expected.push_back(grade);
        }
    }
    expected.push_back("OnMachineFinish()");
    EXPECT_EQ(bus.Texts(), expected);

    // The machine's oil and 15 percent of it for each B, rounded up once.
    const int oil = machine->GetMachineOil();
    const int yield = oil + static_cast<int>((static_cast<int>(checks) * 15 * oil + 99) / 100);
    EXPECT_EQ(Game().UnsafeOil, unbanked + yield);
    EXPECT_EQ(Game().FinishedMachines, 1);
    EXPECT_EQ(State(), State::Play);
    EXPECT_FALSE(machine->StartInteract().EmitNewState) << "a finished machine refuses";

    // The trace tells the interaction from the start to the yield.
    ASSERT_GE(Traced("interact_start").size(), 1u);
    EXPECT_NE(Traced("interact_start")[0].find("\"accepted\":true"), std::string::npos);
    EXPECT_EQ(Traced("check_start").size(), checks);
    EXPECT_EQ(Traced("check_tap").size(), 3 * checks);
    EXPECT_EQ(Traced("interact_finish").size(), 1u);
    const std::vector<std::string> yields = Traced("yield");
    ASSERT_EQ(yields.size(), 1u);
    EXPECT_NE(yields[0].find("\"oil\":" + std::to_string(yield)), std::string::npos) << yields[0];
}

// The other interactables of the floor act on a press as they are wired: the box and the disc grant
// their content and go, the switch darkens the floor with its lever turned on the wall, and the
// runner each brings counts the darkness and a TV's programme down.
TEST_F(FloorWorkTest, TheFloorsBoxesDiscsSwitchAndATVActOnAPressAndTickOnTheirOwn) {
    StartFloor(100);
    Engine::World& world = Engine::World::Current();
    GameObject* hands = GameObject::Create("Hands");
    // The box's draw may give a debuff, which goes to the controlled character.
    if (!Registries::ControlledCharacterRegistry::Current().IsAlive()) {
        GameObject::Create("Controlled")->AddComponent<Registries::ControlledCharacterRegistry>();
    }
    Registries::ControlledCharacterRegistry::Add(hands);
    auto* trait = hands->AddComponent<TraitStandIn>();
    hands->AddComponent<Common::SpRunner>()->Behaviors = {trait};
    auto press = [&](Interactable::IInteractable* target) {
        trait->Target = target;
        const Interactable::InteractParams params = trait->Press(State());
        EXPECT_FALSE(params.EmitNewState || params.HasProcess) << target->name() << " acts at once";
    };

    auto* box = world.FindObjectOfType<Interactable::ItemBox>();
    auto* disc = world.FindObjectOfType<Interactable::Disc>();
    auto* lightSwitch = world.FindObjectOfType<Interactable::Switch>();
    ASSERT_TRUE(box && disc && lightSwitch);
    const Engine::Ref<GameObject> boxObject = &box->gameObject(), discObject = &disc->gameObject();
    // The character a drawn debuff is laid on.
    Registries::ControlledCharacterRegistry::Add(GameObject::Create("Player"));
    Testing::BusRecorder bus(EventEmitter::OnItemsUpdate, EventEmitter::OnDebuff, EventEmitter::OnRabubaUnlock);
    Record();
    press(box);
    EXPECT_EQ(bus.Entries().size(), 1u) << "an item, a debuff or a companion";
    const int mind = Game().Mind();
    press(disc);
    EXPECT_GE(Game().Mind() - mind, 10);
    EXPECT_LT(Game().Mind() - mind, 25);
    // Used up, neither holds on to the reach of a character standing by.
    for (GameObject* used : {boxObject.Get(), discObject.Get()}) {
        const auto* reach = used->GetComponent<Engine::BoxCollider>();
        ASSERT_TRUE(reach && reach->isTrigger()) << used->name();
        EXPECT_FALSE(reach->enabled()) << used->name();
    }
    const auto* bulb = lightSwitch->gameObject().GetComponent<Props::BulbLamp>();
    ASSERT_NE(bulb, nullptr) << "the switch's bulb follows the lights";
    auto lit = [bulb] { return bulb->Renderer->sharedMaterialAt(0) == bulb->LightOnMaterial; };
    EXPECT_TRUE(lit());
    press(lightSwitch);
    EXPECT_FALSE(Game().IsLightOn);
    EXPECT_LT(Engine::Quaternion::Angle(lightSwitch->Handle->transform().localRotation(),
                                        Engine::Quaternion::Euler(lightSwitch->LightOffAngles)),
              0.1f);
    EXPECT_FALSE(lit());
    EXPECT_EQ(bulb->Renderer->sharedMaterialAt(0), bulb->LightOffMaterial);
    Frames(60);
    EXPECT_FALSE(boxObject.IsAlive() || discObject.IsAlive()) << "used up, both are despawned";
    EXPECT_EQ(Traced("pickup").size(), 2u) << "the box's content and the disc's mind";
    EXPECT_EQ(Traced("despawn").size(), 2u);

    // A TV put on the floor plays on its own runner.
    GameObject* set = Engine::Templates::Instantiate(Content::TV_TEMPLATE, {4, 0, 4}, Engine::Quaternion::Identity());
    auto* tv = set->GetComponent<Interactable::TV>();
    press(tv);
    Frames(6);
    EXPECT_TRUE(tv->MindEmitterObj->activeSelf());
    const float left = tv->State->GetEnableTime();
    Frames(60);
    EXPECT_NEAR(left - tv->State->GetEnableTime(), 1.0f, 0.05f);
    ASSERT_TRUE(FramesUntil([] { return Game().IsLightOn; }, 60 * 16)) << "the darkness runs out";
    EXPECT_TRUE(lit());
}

// The exits stand in the ride's elevator: closed on an unfinished floor (the return offers its early
// way home), open once every machine is finished, and the return banks the run for the character
// this player controls.
TEST_F(FloorWorkTest, TheElevatorsExitsOpenOnAFinishedFloorAndTheReturnBanksTheRun) {
    StartFloor();
    Engine::World& world = Engine::World::Current();
    auto* next = world.FindObjectOfType<Level::NextLevelTrigger>();
    auto* back = world.FindObjectOfType<Level::ReturnTrigger>();
    auto* twice = world.FindObjectOfType<Level::DoubleReturnTrigger>();
    ASSERT_TRUE(next && back && twice) << "the elevator carries the three exits";
    Game().UnsafeOil = 15;
    Game().SetOil(100);
    auto shown = [](const Engine::Ref<GameObject>& display, const Engine::Ref<Engine::TextLabel>& label) {
        return display->activeSelf() ? label->text() : std::string("hidden");
    };
    EventEmitter::EmitMachineFinish();
    EXPECT_EQ(shown(next->Display, next->Text), "hidden");
    EXPECT_EQ(shown(back->ReturnDisplay, back->ReturnText), "hidden");
    EXPECT_EQ(shown(back->EarlyReturnDisplay, back->EarlyReturnText), "Save 15");
    EXPECT_EQ(shown(twice->FloorDisplay, twice->FloorText), "Floor 1");

    // The character stands in the car, clear of the pads, while the floor is finished.
    GameObject* player = GameObject::Create("Player");
    player->SetTag("Player");
    player->AddComponent<Engine::BoxCollider>(Engine::Vector3{0.5f, 1.3f, 0.5f}, Engine::Vector3{0, 0.65f, 0});
    player->transform().SetPosition(Content::ELEVATOR_START);
    Registries::ControlledCharacterRegistry::Add(player);
    Frames(2);
    Game().FinishedMachines = Game().TotalMachines;
    EventEmitter::EmitFinishedMachinesSet();
    EXPECT_EQ(shown(next->Display, next->Text), "Go to floor 2");
    EXPECT_EQ(shown(back->ReturnDisplay, back->ReturnText), "Save 15");
    EXPECT_EQ(shown(back->EarlyReturnDisplay, back->EarlyReturnText), "hidden");
    EXPECT_EQ(shown(twice->ReturnDisplay, twice->ReturnText), "Save 30");
    EXPECT_EQ(Game().Oil(), 100) << "nothing is banked from the car's front half";

    Record();
    player->transform().SetPosition(back->transform().position());
    ASSERT_TRUE(FramesUntil([] { return State() == State::SaveOil; }, 60));
    EXPECT_EQ(Game().Oil(), 115);
    ASSERT_EQ(Traced("exit_entry").size(), 1u);
    EXPECT_NE(Traced("exit_entry")[0].find("\"exit\":\"ReturnTrigger\""), std::string::npos);
    EXPECT_EQ(Traced("bank").size(), 1u);
    const std::vector<std::string> analytics = Analytics();
    EXPECT_NE(std::find(analytics.begin(), analytics.end(), "win_return room=1"), analytics.end());
}

// A peel and an alarm laid on the first floor go back to their pools as the ride moves on: the second
// floor has none standing or ringing, and the pools hand them out afresh there.
TEST_F(FloorWorkTest, PeelsAndAlarmsLaidOnAFloorGoBackToTheirPoolsWhenTheRideMovesOn) {
    StartFloor();
    Pools::ItemsPool* items = Pools::ItemsPool::Current();
    ASSERT_NE(items, nullptr);
    const Engine::Vector3 spot = Content::ELEVATOR_START + Engine::Vector3(0, 0, 2);
    const Engine::Ref<GameObject> peel = items->Get(Types::Items::Banana, spot);
    const Engine::Ref<GameObject> alarm = items->Get(Types::Items::Alarm, spot + Engine::Vector3(1, 0, 0));
    ASSERT_TRUE(peel.IsAlive() && alarm.IsAlive());
    Frames(2);
    ASSERT_TRUE(peel->activeInHierarchy() && alarm->activeInHierarchy());

    EventEmitter::EmitStateChange(State::NextRoom);
    ASSERT_TRUE(FramesUntil([] { return State() == State::Play && Game().RoomIndex == 1 && FloorStands(); }));
    Engine::World& world = Engine::World::Current();
    EXPECT_TRUE(world.FindObjectsOfType<RunItems::BananaPeel>().empty()) << "no peel lies on the second floor";
    EXPECT_TRUE(world.FindObjectsOfType<RunItems::Alarm>().empty()) << "no alarm rings on the second floor";
    EXPECT_TRUE(items->Live(Types::Items::Banana).empty());
    EXPECT_TRUE(items->Live(Types::Items::Alarm).empty());
    // Back in the pool, a peel is laid again from there.
    GameObject* again = items->Get(Types::Items::Banana, spot);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(items->Live(Types::Items::Banana).size(), 1u);
}

}  // namespace
