/*
 * Supplies Unix time in whole seconds, UTC dates as YYYY-MM-DD text, and stopwatches over the
 * engine's clock. Wall-clock reads go through NowSeconds, which a fixed test clock can override;
 * the stopwatches ignore that override. All state sits in one static record without locking. Mark
 * and the keyless MarkStart and MarkEnd share one start time, so mixing them disturbs the
 * measurement.
 */
#include "game/core/Common/Timestamp.h"

#include <cstdio>
#include <map>

#include "engine/core/Time.h"

namespace Common {
namespace {

struct Marks {
    std::map<std::string, float> timerDict;
    float time = 0;
    bool hasStart = false;
    std::optional<int64_t> fixedClock;
};

Marks& M() {
    static Marks marks;
    return marks;
}

int64_t NowSeconds() {
    if (M().fixedClock) return *M().fixedClock;
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

int64_t Timestamp::Get() { return NowSeconds(); }

std::string Timestamp::FormatDate(std::chrono::year_month_day date) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return buffer;
}

std::string Timestamp::GetDateString() {
    using namespace std::chrono;
    // Rounds down to the UTC day even before 1970: second -1 gives 1969-12-31, where truncation
    // would give 1970-01-01.
    sys_days day = floor<days>(sys_seconds(seconds(NowSeconds())));
    return FormatDate(year_month_day(day));
}

std::optional<std::chrono::year_month_day> Timestamp::ParseDateString(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto digits = [&](size_t from, size_t count, int& out) {
        out = 0;
        for (size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int y, m, d;
    if (!digits(0, 4, y) || !digits(5, 2, m) || !digits(8, 2, d)) return std::nullopt;
    std::chrono::year_month_day date{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(m)),
                                     std::chrono::day(static_cast<unsigned>(d))};
    // The digit checks let 2023-02-29 through; this calendar check rejects it, while 2024-02-29
    // passes.
    if (!date.ok()) return std::nullopt;
    return date;
}

void Timestamp::MarkStart(const std::string& key) { M().timerDict[key] = Engine::Time::time(); }

float Timestamp::MarkEnd(const std::string& key) {
    auto it = M().timerDict.find(key);
    // An unknown key reads as 0; a known one keeps its start, so later calls measure from the same
    // point.
    if (it == M().timerDict.end()) return 0.0f;
    return Engine::Time::time() - it->second;
}

void Timestamp::MarkStart() { M().time = Engine::Time::time(); }

float Timestamp::MarkEnd() { return Engine::Time::time() - M().time; }

std::pair<bool, float> Timestamp::Mark() {
    auto& m = M();
    // Calls alternate: one at 10.0 returns {false, 0}, the next at 12.5 returns {true, 2.5}, and a
    // third starts anew.
    if (!m.hasStart) {
        m.time = Engine::Time::time();
        m.hasStart = true;
        return {false, 0.0f};
    }
    m.hasStart = false;
    return {true, Engine::Time::time() - m.time};
}

void Timestamp::ResetForTests() {
    // Carried over so that a reset keeps the clock set by SetClockForTests.
    auto clock = M().fixedClock;
    M() = Marks{};
    M().fixedClock = clock;
}

void Timestamp::SetClockForTests(std::optional<int64_t> unixSeconds) { M().fixedClock = unixSeconds; }

}  // namespace Common
