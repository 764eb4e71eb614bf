// Days to pin the wall clock to for the daily task's tests.
#pragma once

#include <chrono>
#include <cstdint>

namespace Testing {

// Unix seconds of `y`-`m`-`d` at `seconds` past midnight UTC.
inline std::int64_t UnixSeconds(int y, unsigned m, unsigned d, std::int64_t seconds = 0) {
    namespace c = std::chrono;
    const c::sys_days date{c::year_month_day{c::year(y), c::month(m), c::day(d)}};
    return c::duration_cast<c::seconds>(date.time_since_epoch()).count() + seconds;
}

}  // namespace Testing
