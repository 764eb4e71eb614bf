// A value or the reason there is none: what engine and game calls return for ordinary failures.
//
// Marked [[nodiscard]] so that a failed save or open cannot be dropped without a look. A failure
// always carries a message meant for the log; success carries none.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace Engine {

namespace ResultDetail {

inline std::string NonEmpty(std::string message) {
    return message.empty() ? std::string("unspecified failure") : std::move(message);
}

}  // namespace ResultDetail

template <typename T>
class [[nodiscard]] Result {
public:
    static Result Success(T value) { return Result(std::optional<T>(std::move(value)), std::string()); }
    static Result Failure(std::string message) {
        return Result(std::nullopt, ResultDetail::NonEmpty(std::move(message)));
    }

    bool IsOk() const { return _value.has_value(); }

    // Reading the value of a failure is a programmer error; it throws std::bad_optional_access.
    const T& Value() const& { return _value.value(); }
    T& Value() & { return _value.value(); }
    T&& Value() && { return std::move(_value).value(); }

    T ValueOr(T fallback) const& { return _value.has_value() ? *_value : std::move(fallback); }

    // Empty on success.
    const std::string& Error() const { return _error; }

private:
    Result(std::optional<T> value, std::string error) : _value(std::move(value)), _error(std::move(error)) {}

    std::optional<T> _value;
    std::string _error;
};

template <>
class [[nodiscard]] Result<void> {
public:
    static Result Success() { return Result(std::string()); }
    static Result Failure(std::string message) { return Result(ResultDetail::NonEmpty(std::move(message))); }

    bool IsOk() const { return _error.empty(); }

    // Empty on success.
    const std::string& Error() const { return _error; }

private:
    explicit Result(std::string error) : _error(std::move(error)) {}

    std::string _error;
};

// The outcome of an operation that gives back nothing but success or a reason.
using Status = Result<void>;

}  // namespace Engine
