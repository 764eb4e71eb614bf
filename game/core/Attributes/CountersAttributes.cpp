/*
 * Turns a counter's value into its caption by looking up the counter's row of text patterns,
 * choosing one by the limit and the value, and filling in the numbers. The wording lives in the
 * table, so the choice of pattern is the same for every counter.
 */
#include "game/core/Attributes/CountersAttributes.h"

#include "engine/core/Format.h"

#include <string_view>

namespace Attributes {
namespace {

using Types::Counter;

struct CounterTexts {
    std::string_view Plain;     // {0}: the value
    std::string_view Progress;  // {0}: the value, {1}: the limit
    std::string_view Done;      // {0}: the limit
    // The plain form for a value of one, where the plain form counts a plural noun ("1 A-grade").
    std::string_view PlainOne = {};
};

// Being constexpr, the table fails to compile if a counter is written twice. BallLevelComplete has
// no placeholders, so its captions show no number.
constexpr EnumMap<Counter, CounterTexts> TEXTS{
    {Counter::CompletedMachines,
     {"Completed machines {0}", "Completed machines {0}/{1}", "Completed machines {0}: DONE"}},
    {Counter::HorseMilkDrunk, {"Horse milk drunk {0}", "Horse milk drunk {0}/{1}", "Horse milk drunk {0}: DONE"}},
    {Counter::BananaSlip, {"Banana slip {0}", "Banana slip {0}/{1}", "Banana slip {0}: DONE"}},
    {Counter::PlaceAlarm, {"Place alarm {0}", "Place alarm {0}/{1}", "Place alarm {0}: DONE"}},
    {Counter::Evade, {"Evade {0}", "Evade {0}/{1}", "Evade {0}: DONE"}},
    {Counter::MaxFloorFinished,
     {"Max floor finished {0}", "Max floor finished {0}/{1}", "Max floor finished {0}: DONE"}},
    {Counter::FullTvWatch, {"Fully watch TV {0}", "Fully watch TV {0}/{1}", "Fully watch TV {0}: DONE"}},
    {Counter::AGrade, {"{0} A-grades", "Get {0}/{1} A-grades", "Get {0} A-grades: DONE", "{0} A-grade"}},
    {Counter::FGrade, {"{0} F-grades", "Get {0}/{1} F-grades", "Get {0} F-grades: DONE", "{0} F-grade"}},
    {Counter::Revive, {"Revives {0}", "Revives {0}/{1}", "Revives {0}: DONE"}},
    {Counter::RedFloppyDisk,
     {"Find red floppy disk {0}", "Find red floppy disk {0}/{1}", "Find red floppy disk {0}: DONE"}},
    {Counter::GreenFloppyDisk,
     {"Find green floppy disk {0}", "Find green floppy disk {0}/{1}", "Find green floppy disk {0}: DONE"}},
    {Counter::BlueFloppyDisk,
     {"Find blue floppy disk {0}", "Find blue floppy disk {0}/{1}", "Find blue floppy disk {0}: DONE"}},
    {Counter::BallLevelComplete,
     {"Zurezor challenge complete", "Zurezor challenge complete", "Zurezor challenge complete: DONE"}},
};

}  // namespace

std::string CountersAttributes::GetCounterText(Counter counter, int value, bool hasLimit, int limit) {
    const CounterTexts* texts = TEXTS.Find(counter);
    // A counter without a row gives an empty caption and, unlike a lookup with [], logs nothing.
    if (texts == nullptr) return {};
    // The limit is not read here. With AGrade, 1 gives "1 A-grade" and 2 gives "2 A-grades"; a
    // counter without a singular form uses the plain one for 1 too.
    if (!hasLimit)
        return Engine::Format(value == 1 && !texts->PlainOne.empty() ? texts->PlainOne : texts->Plain, value);
    // For AGrade with a limit of 30, 12 gives "Get 12/30 A-grades", while 30 and 31 both fall
    // through to "Get 30 A-grades: DONE".
    if (value < limit) return Engine::Format(texts->Progress, value, limit);
    return Engine::Format(texts->Done, limit);
}

}  // namespace Attributes
