// A seedable source of random numbers whose sequences are the same on every platform and compiler.
//
// The generator is xoshiro256** seeded through SplitMix64, and every distribution is our own arithmetic,
// so a seed means the same draws everywhere (the standard library's distributions differ between
// implementations).
//
// Seeding. Random(seed) is fully determined by the seed. Random() takes its seed from the clock, mixed
// with a process-wide count so that sources made in the same clock tick still differ. When the
// environment variable HALVANE_SEED holds an unsigned decimal integer, default-made sources are
// reproducible instead: the n-th one made in the process (n = 0, 1, 2, ...) gets the n-th output of
// SplitMix64 started from HALVANE_SEED. Two runs with the same HALVANE_SEED therefore draw the same
// numbers as long as they make their sources in the same order (on the main thread; sources made by
// worker threads take their place in the count in whatever order the threads reach it). A value that
// is not such an integer is reported once as a warning and the clock is used.
//
// A source is not shared between threads; make one per user.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <ranges>
#include <utility>

namespace Engine {

class Random {
public:
    // Seeded from the clock, or from HALVANE_SEED and the creation order (see above).
    Random();
    explicit Random(std::uint64_t seed);

    // The seed this source was made with; logging it is enough to replay a clock-seeded source.
    std::uint64_t Seed() const { return _seed; }

    // An integer in [minInclusive, maxExclusive). An empty range (max <= min) returns minInclusive.
    int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive]; the bounds may come in either order.
    float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1], both ends included.
    float Value();
    // A non-negative integer below 2^31 - 1.
    int Next();
    // An integer in [0, maxExclusive); 0 when maxExclusive <= 0.
    int Next(int maxExclusive);
    // An integer in [minInclusive, maxExclusive), as Range.
    int Next(int minInclusive, int maxExclusive) { return Range(minInclusive, maxExclusive); }
    // A double in [0, 1), a multiple of 2^-53.
    double NextDouble();
    // All 64 bits of the next draw.
    std::uint64_t NextUInt64();

    // Puts the elements in a uniformly random order (Fisher-Yates, from the back).
    template <std::ranges::random_access_range R>
    void Shuffle(R&& range) {
        auto first = std::ranges::begin(range);
        auto count = std::ranges::distance(range);
        for (auto i = count - 1; i > 0; --i) {
            const auto j = static_cast<decltype(i)>(Below(static_cast<std::uint64_t>(i) + 1));
            if (j != i) std::ranges::iter_swap(first + i, first + j);
        }
    }

    // A uniformly chosen element, or null for an empty range.
    template <std::ranges::random_access_range R>
    auto Choose(R&& range) -> decltype(&*std::ranges::begin(range)) {
        const auto count = std::ranges::distance(range);
        if (count <= 0) return nullptr;
        return &*(std::ranges::begin(range) + static_cast<decltype(count)>(Below(static_cast<std::uint64_t>(count))));
    }

    // The process-wide base seed for default-made sources: a value fixes it (as HALVANE_SEED does),
    // nullopt returns to the clock. Either way the creation count starts again from 0. For tests and
    // tools that replay a run; the game itself only reads the environment.
    static void SetBaseSeed(std::optional<std::uint64_t> seed);
    static std::optional<std::uint64_t> BaseSeed();
    // Reads HALVANE_SEED again and restarts the creation count (it is otherwise read once, when the
    // first default-made source appears).
    static void ReloadEnvironmentSeed();

private:
    // Uniform in [0, bound) for 0 < bound <= 2^32, without modulo bias.
    std::uint64_t Below(std::uint64_t bound);

    std::uint64_t _seed = 0;
    std::uint64_t _state[4] = {};
};

}  // namespace Engine
