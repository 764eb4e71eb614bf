// The test support every fixture stands on: the reset that gives each test a fresh process, and the
// log watch that fails a test on an error it did not declare.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Panel.h"
#include "game/core/Common/Jobs.h"
#include "game/core/Common/Timestamp.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/PersistenceController.h"
#include "game/core/Metrics/FPSController.h"
#include "game/core/Registries/AudioListenerRegistry.h"
#include "game/online/External/ReviewController.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/RecordingAudioBackend.h"
#include "tests/support/ResetAll.h"

using Engine::Log;

namespace {

// Named functions that do nothing, used as listeners. Their parameters have to match the events
// they are added to: a clip for the sound bus, a count for the registry.
void Ignore(Types::SClip) {}
void IgnoreCount(int) {}

// Turns a flag into text, because the reset cases compare every kind of state as a string.
std::string Yes(bool b) { return b ? "yes" : "no"; }

// Has no behaviour of its own. It exists because a routine is started on a component.
struct Host : Engine::Component {};

// Complains as it is destroyed, which the final reset of a test does.
struct Complainer : Engine::Component {
    void OnDestroy() override { Log::Error("complained on the way out"); }
};

// A test of its own, run by hand inside another, so that what its tear-down reports can be seen.
class Probe : public Testing::EngineFixture {
public:
    // Required because the base class leaves TestBody pure virtual. It stays empty: callers run
    // SetUp and TearDown themselves, which the using lines below make public.
    void TestBody() override {}
    using EngineFixture::ExpectLogError;
    using EngineFixture::SetUp;
    using EngineFixture::TearDown;
};

}  // namespace

TEST(LogRecorderTest, AnErrorFailsTheTestUnlessDeclaredAndADeclaredErrorMustCome) {
    // The macro catches the failure raised inside the block and passes only if there was exactly
    // one and its text contains the given string. An error that went unreported would fail this
    // test.
    EXPECT_NONFATAL_FAILURE(
        {
            Testing::LogRecorder log;
            Log::Error("stray error");
            log.Check();
        },
        "unexpected log error: stray error");
    EXPECT_NONFATAL_FAILURE(
        {
            Testing::LogRecorder log;
            log.ExpectError("never written");
            log.Check();
        },
        "expected a log error containing \"never written\"");

    // Created after the two blocks above, so their errors are not among its lines.
    Testing::LogRecorder log;
    // A declaration matches by part of the text: "disk full" covers both "save: disk full" and
    // "load: disk full".
    log.ExpectError("disk full");
    Log::Error("save: disk full");
    Log::Error("load: disk full");  // one declaration covers every line it matches
    Log::Warning("slow frame");     // warnings and information never fail
    Log::Info("started");
    // The information line "started" is not recorded, while the warning is recorded but does not
    // fail the check.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"save: disk full", "load: disk full", "slow frame"}));
    EXPECT_EQ(log.Count("disk full", Engine::LogLevel::Error), 2);
    // Passes, since both errors are covered and the one declaration was met.
    log.Check();
    Log::Error("after the check");
    // Exactly one failure is allowed here. If the first check had kept its declaration or its
    // lines, "disk full" could be reported as well and the macro would fail.
    EXPECT_NONFATAL_FAILURE(log.Check(), "after the check");  // a check starts afresh
}

TEST(LogRecorderTest, EveryFixtureFailsOnAnUndeclaredErrorEvenOneLoggedWhileTearingDown) {
    EXPECT_NONFATAL_FAILURE(
        {
            Probe probe;
            probe.SetUp();
            Log::Error("undeclared");
            probe.TearDown();
        },
        "unexpected log error: undeclared");
    EXPECT_NONFATAL_FAILURE(
        {
            Probe probe;
            probe.SetUp();
            Engine::GameObject::Create("Complainer")->AddComponent<Complainer>();
            probe.TearDown();
        },
        "complained on the way out");

    // Run outside the macro, so a failure would count against this test: a declared error has to
    // pass through tear-down quietly.
    Probe probe;
    probe.SetUp();
    probe.ExpectLogError("declared");
    Log::Error("a declared error");
    probe.TearDown();
}

TEST(ResetAllTest, PutsEveryProcessWideStateBackAsAFreshProcessHasIt) {
    // The process id in the name keeps test processes running side by side from opening the same
    // file.
    const std::filesystem::path profile =
        std::filesystem::temp_directory_path() / ("halvane-reset-" + std::to_string(::getpid()) + ".db");
    // One piece of process-wide state for each case. A new static that ResetAll has to restore
    // belongs in the table below, or nothing here will notice when it is left out.
    struct Case {
        const char* name;
        std::function<void()> dirty;
        // Returns text so that sizes, flags and numbers go through the same comparison. The value
        // set by dirty must read differently from the fresh one; a seed that is not set, for
        // example, reads as 0 against 77.
        std::function<std::string()> read;  // what a test would see of that state
    };
    const Case cases[] = {
        {"objects", [] { Engine::GameObject::Create("Left over"); },
         [] { return std::to_string(Engine::World::Current().Objects().size()); }},
        {"scenes", [] { Engine::SceneManager::Register("Left over", [] {}); },
         [] { return Yes(Engine::SceneManager::Exists("Left over")); }},
        {"templates", [] { Engine::Templates::Register("Left over", [](Engine::GameObject&) {}); },
         [] { return Yes(Engine::Templates::Exists("Left over")); }},
        {"time scale", [] { Engine::Time::SetTimeScale(3); },
         [] { return Engine::Format("{0}", Engine::Time::timeScale()); }},
        {"input", [] { Engine::Input::SetScreenSize(12, 34); },
         [] {
             return std::to_string(Engine::Input::ScreenWidth()) + "x" + std::to_string(Engine::Input::ScreenHeight());
         }},
        {"audio backend",
         [] {
             // The recorded calls are of no interest here, so the list is made on the spot. Only
             // the backend's name is read back.
             Engine::Audio::UseBackend(
                 std::make_unique<Testing::RecordingAudioBackend>(std::make_shared<Testing::AudioCalls>()));
         },
         [] { return std::string(Engine::Audio::BackendName()); }},
        {"trace", [] { Engine::Trace::Enable("bus"); }, [] { return Yes(Engine::Trace::Enabled("bus")); }},
        {"render settings", [] { Engine::RenderSettings::SetFog(false); },
         [] { return Yes(Engine::RenderSettings::fog()); }},
        {"safe area",
         [] {
             // The read function looks at y alone, so the 100 is the part of the rectangle that
             // matters to this case.
             Engine::UI::Panel::SetSafeArea({0, 100, 50, 50});
         },
         [] { return Engine::Format("{0}", Engine::UI::Panel::SafeArea().y); }},
        {"random seed", [] { Engine::Random::SetBaseSeed(77); },
         [] { return std::to_string(Engine::Random::BaseSeed().value_or(0)); }},
        {"job queue", [] { Common::Jobs::Add([] {}); }, [] { return std::to_string(Common::Jobs::Pending()); }},
        {"clock", [] { Common::Timestamp::SetClockForTests(5); }, [] { return Yes(Common::Timestamp::Get() == 5); }},
        {"frame-rate meter", [] { Metrics::FPSController::FPS = 30; },
         [] { return Engine::Format("{0}", Metrics::FPSController::FPS); }},
        {"held registrations", [] { Registries::AudioListenerRegistry::Add(Engine::GameObject::Create("Ear")); },
         [] { return std::to_string(Registries::AudioListenerRegistry::TempList().size()); }},
        {"registry count listeners", [] { Registries::AudioListenerRegistry::OnModify().Add({}, IgnoreCount); },
         [] { return Yes(Registries::AudioListenerRegistry::OnModify().HasListeners()); }},
        {"bus listeners", [] { Core::EventEmitter::OnSound.Add(Ignore); },
         [] { return Yes(Core::EventEmitter::OnSound.HasListeners()); }},
        {"review requests",
         [] {
             // The request is a routine, so it needs a live component to run on.
             auto* host = Engine::GameObject::Create("Host")->AddComponent<Host>();
             host->StartRoutine(External::ReviewController::RequestReview());
             // Runs one frame so that the routine can get past a wait before the count is read.
             Engine::World::Current().RunFrame(1.0 / 60);
         },
         [] { return std::to_string(External::ReviewController::Requests()); }},
        {"saved profile", [&] { ASSERT_TRUE(Core::PersistenceController::Open(profile).IsOk()); },
         [] { return Yes(Core::PersistenceController::IsOpen()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a reset, so the value taken as fresh is not coloured by an earlier case or
        // test.
        Testing::ResetAll();
        const std::string fresh = c.read();
        c.dirty();
        // Guards the table itself. If dirty left the reading unchanged, the comparison after the
        // reset would pass without proving anything.
        ASSERT_NE(c.read(), fresh) << "the case changes nothing it reads";
        Testing::ResetAll();
        // Compared with the reading taken above instead of a written constant, so a changed
        // default needs no edit here. For input, "12x34" has to turn back into whatever size was
        // read first.
        EXPECT_EQ(c.read(), fresh);
    }
    // Done after the loop, when the last reset has closed the profile. ResetAll closes the file
    // but the test has to delete it.
    std::filesystem::remove(profile);
}
