// The fields of one scenario step, read with their types and bounds by the step's reader.
//
// A read records the first fault and gives back a harmless value, so a reader reads every field it
// uses and the scenario checks once at the end; the end also faults on any field that no read asked
// for, so a misspelt key never passes unnoticed. Readers copy what they read out: nothing of the
// step's JSON is kept once the file is loaded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace App {

// The ranges steps accept: wide enough for any real run, narrow enough that no sum overflows.
inline constexpr double MAX_SECONDS = 24 * 60 * 60;  // waits and holds: a day
inline constexpr int64_t MAX_FRAMES = 10'000'000;    // about two days at 60 frames a second
inline constexpr double MAX_PIXELS = 100'000;        // positions, either side of the screen
inline constexpr int64_t MAX_FINGER_ID = 99;

class StepFields {
public:
    bool Has(std::string_view key) const;
    // A number within [min, max].
    double Number(std::string_view key, double min, double max);
    // A whole number within [min, max].
    int64_t Integer(std::string_view key, int64_t min, int64_t max);
    bool Flag(std::string_view key);
    // Text that is not empty.
    std::string Text(std::string_view key);
    // A member object, read the same way; its fields count towards Finish too.
    StepFields Object(std::string_view key);

    // A fault a reader finds itself ("unknown key 'Ctrl'"); only the first one is kept.
    void Fault(std::string message);
    // The first fault, or the first field that no read asked for.
    Engine::Status Finish() const;

private:
    friend class Scenario;
    struct Record;
    // `object` is the step's JSON object (an nlohmann::json), kept alive by the caller until Finish.
    static StepFields Of(const void* object);
    StepFields(std::shared_ptr<Record> record, size_t node) : _record(std::move(record)), _node(node) {}
    // The field as messages quote it: 'touch.x'.
    std::string Name(std::string_view key) const;
    const void* Member(std::string_view key, const char* wanted);

    std::shared_ptr<Record> _record;
    size_t _node = 0;
};

}  // namespace App
