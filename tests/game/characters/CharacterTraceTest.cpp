// The "character" trace: the controlled character's state access changes, falls and position,
// and nothing about the other characters.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "game/characters/Traits/CharacterTrace.h"
#include "game/core/Core/EventEmitter.h"
#include "tests/game/characters/CharacterFixture.h"

namespace {

// Runs the character trace against two spawned characters and checks that it reports only one of
// them. SetUp points the trace output at a lambda that parses each line as JSON into a list the
// tests read. A test advances fixed ticks, which make the trace write, then picks out the lines of
// one event and checks their number and content. Because spawning and earlier steps may write too,
// the list is cleared before each part that counts lines.
class CharacterTraceTest : public Testing::CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        Traits::RegisterCharacterTrace();
        Engine::Trace::Enable(Traits::CHARACTER_TRACE);
        Engine::Trace::SetOutput([this](std::string_view line) { lines.push_back(nlohmann::json::parse(line)); });
    }
    // The lines of `event` since the last call, as "field=value" for access lines.
    std::vector<nlohmann::json> Take(const std::string& event) {
        std::vector<nlohmann::json> taken;
        for (const nlohmann::json& line : lines) {
            if (line["event"] == event) taken.push_back(line);
        }
        // Lines of every event go, not just the one asked for, so a second Take for another event
        // would find nothing.
        lines.clear();
        return taken;
    }
    std::vector<nlohmann::json> lines;
};

TEST_F(CharacterTraceTest, TellsTheControlledCharactersChangesFallsAndWhereItIs) {
    Content::CharacterTraits traits = Spawn();
    Content::CharacterTraits other = Spawn(Types::CharacterName::Suk, {4, 0, 0});
    lines.clear();

    FixedSteps(50);
    std::vector<nlohmann::json> positions = Take("position");
    // Two characters stood through these 50 ticks, one second, so a single line shows that the
    // other one wrote none.
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_NEAR(positions[0]["x"].get<double>(), traits.State->transform().position().x, 0.05);
    EXPECT_NEAR(positions[0]["y"].get<double>(), traits.State->transform().position().y, 0.05);

    traits.State->SetHearts(1);
    other.State->SetHearts(1);  // the run's hearts, seen once through the controlled character
    Core::EventEmitter::EmitEarthquake();
    FixedSteps(1);
    std::vector<nlohmann::json> access;
    std::vector<nlohmann::json> falls;
    for (const nlohmann::json& line : lines) {
        if (line["event"] == "access") access.push_back(line);
        if (line["event"] == "fall") falls.push_back(line);
    }
    ASSERT_EQ(access.size(), 1u);
    EXPECT_EQ(access[0]["field"], "Hearts");
    EXPECT_EQ(access[0]["value"], 1);
    ASSERT_EQ(falls.size(), 1u);
    EXPECT_EQ(falls[0]["cause"], "earthquake");
    lines.clear();

    // With the tick above this makes 251 since the earthquake, just past the five seconds of a
    // fall at 50 ticks a second.
    FixedSteps(250);
    EXPECT_EQ(Take("get_up").size(), 1u);
}

}  // namespace
