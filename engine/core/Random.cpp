/*
 * Draws reproducible random numbers and decides which seed a default-made source gets. A seed is
 * expanded into four state words, NextUInt64 advances them, and the integer and floating-point
 * draws are all built on its output. Default seeds come from one mutex-guarded state holding an
 * optional base seed and a creation count; the environment is read into it on first need. Messages
 * about that read are carried out of the locked block and logged afterwards. The sources
 * themselves have no lock.
 */
#include "engine/core/Random.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace Engine {
namespace {

constexpr std::uint64_t GOLDEN_GAMMA = 0x9E3779B97F4A7C15ull;

// Every step can be undone (xor with a right shift, multiplication by an odd number), so different
// inputs give different outputs. With a fixed base seed, different counts therefore give different
// seeds.
std::uint64_t SplitMixFinish(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The n-th output (from 0) of SplitMix64 started at `start`.
std::uint64_t SplitMixAt(std::uint64_t start, std::uint64_t n) {
    return SplitMixFinish(start + (n + 1) * GOLDEN_GAMMA);
}

// k must stay within 1 to 63: at 0 the right shift would be by 64, which is undefined.
std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

struct SeedingState {
    std::mutex mutex;
    bool environmentRead = false;
    std::optional<std::uint64_t> baseSeed;
    std::uint64_t created = 0;
};

// Function-local so that sources made during static initialisation find it ready.
SeedingState& Seeding() {
    static SeedingState state;
    return state;
}

std::optional<std::uint64_t> ParseSeed(std::string_view text) {
    std::uint64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer must reach the end of the text, so "12x" is refused, as are a sign or a
    // leading space; a number too large for 64 bits fails through ec.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// Caller holds the mutex. Returns what to log once it is released (a log sink may well make a source).
std::pair<LogLevel, std::string> ReadEnvironment(SeedingState& state) {
    // Set before parsing, so that a malformed value also counts as read and is not reported again
    // by the next source.
    state.environmentRead = true;
    state.baseSeed.reset();
    state.created = 0;
    const char* text = std::getenv("HALVANE_SEED");
    if (text == nullptr) return {LogLevel::Info, {}};
    state.baseSeed = ParseSeed(text);
    if (state.baseSeed) {
        return {LogLevel::Info,
                "Random: HALVANE_SEED=" + std::to_string(*state.baseSeed) + " fixes the seeds of default-made sources"};
    }
    return {LogLevel::Warning, std::string("Random: HALVANE_SEED \"") + text +
                                   "\" is not an unsigned decimal integer; seeding from the clock"};
}

void Report(const std::pair<LogLevel, std::string>& message) {
    if (!message.second.empty()) Log::Write(message.first, message.second);
}

std::uint64_t NextDefaultSeed() {
    SeedingState& state = Seeding();
    std::pair<LogLevel, std::string> message;
    std::uint64_t seed;
    {
        std::lock_guard lock(state.mutex);
        if (!state.environmentRead) message = ReadEnvironment(state);
        // Counted under the lock and with either kind of seed, so no two sources share an n until
        // the count is restarted.
        const std::uint64_t n = state.created++;
        if (state.baseSeed) {
            seed = SplitMixAt(*state.baseSeed, n);
        } else {
            const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
            seed = SplitMixAt(static_cast<std::uint64_t>(now), n);
        }
    }
    Report(message);
    return seed;
}

}  // namespace

Random::Random() : Random(NextDefaultSeed()) {}

Random::Random(std::uint64_t seed) : _seed(seed) {
    for (std::uint64_t i = 0; i < 4; ++i) _state[i] = SplitMixAt(seed, i);
    // The one state xoshiro cannot leave; SplitMix64 practically never gives it, but make sure.
    if ((_state[0] | _state[1] | _state[2] | _state[3]) == 0) _state[0] = GOLDEN_GAMMA;
}

std::uint64_t Random::NextUInt64() {
    const std::uint64_t result = RotateLeft(_state[1] * 5, 7) * 9;
    const std::uint64_t t = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = RotateLeft(_state[3], 45);
    return result;
}

std::uint64_t Random::Below(std::uint64_t bound) {
    // Lemire's multiply-and-shift on 32 random bits, rejecting the few low products that would make
    // some results more likely than others.
    std::uint64_t product = (NextUInt64() >> 32) * bound;
    std::uint64_t low = product & 0xFFFFFFFFull;
    if (low < bound) {
        // This is 2^32 mod bound, and the division is reached only when low < bound, since the
        // threshold is always smaller than bound. For bound 6 it is 4: products whose low half is
        // 0 to 3 are redrawn, which leaves each result exactly 715827882 of the 2^32 inputs. For
        // bound 2^32 it is 0 and nothing is redrawn.
        const std::uint64_t threshold = ((std::uint64_t{1} << 32) - bound) % bound;
        while (low < threshold) {
            product = (NextUInt64() >> 32) * bound;
            low = product & 0xFFFFFFFFull;
        }
    }
    return product >> 32;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Subtracted in 64 bits because the width may not fit an int: from -2^31 to 2^31 - 1 it is
    // 2^32 - 1, still within what Below accepts.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(Below(span)));
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    // In double so that the width of a range as wide as the float limits stays finite.
    const double low = minInclusive;
    const double high = maxInclusive;
    double result = low + (high - low) * static_cast<double>(Value());
    // Also catches NaN bounds, which compare false.
    if (!(result >= low)) result = low;
    // Guards the inclusive upper bound against rounding in the sum. Both bounds are floats, so the
    // final narrowing cannot step outside them.
    if (result > high) result = high;
    return static_cast<float>(result);
}

float Random::Value() {
    constexpr float STEPS = 16777215.0f;  // 2^24 - 1: every k / STEPS for k in 0..2^24-1, 1 included
    // The shift leaves the top 24 bits, which a float holds exactly.
    return static_cast<float>(NextUInt64() >> 40) / STEPS;
}

// The bound itself is excluded, so the largest result is 2^31 - 2.
int Random::Next() { return static_cast<int>(Below(0x7FFFFFFFull)); }

int Random::Next(int maxExclusive) {
    return maxExclusive <= 0 ? 0 : static_cast<int>(Below(static_cast<std::uint64_t>(maxExclusive)));
}

// The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53 and never rounds up to
// 1.
double Random::NextDouble() { return static_cast<double>(NextUInt64() >> 11) * 0x1.0p-53; }

void Random::SetBaseSeed(std::optional<std::uint64_t> seed) {
    SeedingState& state = Seeding();
    std::lock_guard lock(state.mutex);
    // Marks the environment as read even if it never was; otherwise the next default-made source
    // would read it and overwrite the seed set here.
    state.environmentRead = true;
    state.baseSeed = seed;
    state.created = 0;
}

// May trigger the first environment read, but leaves the creation count alone, so asking does not
// shift later seeds.
std::optional<std::uint64_t> Random::BaseSeed() {
    SeedingState& state = Seeding();
    std::pair<LogLevel, std::string> message;
    std::optional<std::uint64_t> seed;
    {
        std::lock_guard lock(state.mutex);
        if (!state.environmentRead) message = ReadEnvironment(state);
        seed = state.baseSeed;
    }
    Report(message);
    return seed;
}

// Reads unconditionally, so it also replaces a seed given through SetBaseSeed.
void Random::ReloadEnvironmentSeed() {
    SeedingState& state = Seeding();
    std::pair<LogLevel, std::string> message;
    {
        std::lock_guard lock(state.mutex);
        message = ReadEnvironment(state);
    }
    Report(message);
}

}  // namespace Engine
