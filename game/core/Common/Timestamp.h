// Wall-clock time (Unix seconds, UTC date text) and marks of elapsed engine time.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Common {

class Timestamp {
public:
    // Now, in whole Unix seconds (UTC); 64-bit so it does not run out in 2038.
    static int64_t Get();
    // Today's UTC date as "yyyy-MM-dd".
    static std::string GetDateString();
    // The date written exactly as "yyyy-MM-dd"; none for any other text or an impossible date.
    static std::optional<std::chrono::year_month_day> ParseDateString(std::string_view text);
    static std::string FormatDate(std::chrono::year_month_day date);

    // Stores the scaled engine time under `key` (adding or overwriting).
    static void MarkStart(const std::string& key);
    // Engine time now minus the time stored under `key`; 0 (and nothing stored) when never marked.
    static float MarkEnd(const std::string& key);
    static void MarkStart();
    static float MarkEnd();
    // A toggle sharing the keyless slot: (false, 0) and a stored start, then (true, elapsed).
    static std::pair<bool, float> Mark();

    // Tests: forget every mark.
    static void ResetForTests();
    // Tests: pin the wall clock (seconds since the epoch); none restores the real clock.
    static void SetClockForTests(std::optional<int64_t> unixSeconds);
};

}  // namespace Common
