// Trace values as JSON: numbers as a reader writes them, and each still reads back as itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/core/Trace.h"

namespace {

TEST(TraceTest, NumbersPrintPlainlyAndReadBackAsTheSameValue) {
    const std::pair<double, const char*> cases[] = {
        {-10, "-10"},        {100, "100"}, {1234567, "1234567"}, {-0.0, "0"},
        {12.5, "12.5"},      {0.1, "0.1"}, {-0.35, "-0.35"},     {static_cast<double>(0.5f), "0.5"},
        {1e20, "1e+20"},  // beyond whole numbers written out in full
        {2.5e-7, "2.5e-07"},
    };
    for (auto [value, text] : cases) {
        SCOPED_TRACE(text);
        const std::string json = Engine::Trace::ToJson(Engine::TraceValue{value});
        EXPECT_EQ(json, text);
        EXPECT_EQ(std::strtod(json.c_str(), nullptr), value);
    }
    EXPECT_EQ(Engine::Trace::ToJson(Engine::TraceValue{std::numeric_limits<double>::quiet_NaN()}), "null");
    EXPECT_EQ(Engine::Trace::ToJson(Engine::TraceValue{std::int64_t{-10}}), "-10");
    // A seed as the unsigned value it is, also above the largest signed one.
    EXPECT_EQ(Engine::Trace::ToJson(Engine::Field("seed", std::numeric_limits<std::uint64_t>::max()).second),
              "18446744073709551615");
    EXPECT_EQ(Engine::Trace::ToJson(Engine::Field("depth", -3).second), "-3");
}

}  // namespace
