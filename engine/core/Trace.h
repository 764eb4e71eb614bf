// Machine-readable trace of what happens in the game, one JSON object per line.
//
// Code that owns a kind of happening registers a category ("log", "state", "bus", ...) and emits
// records under it; nothing is formatted unless the category was switched on (the app's
// --trace option). Every line carries the frame number and the scaled time:
//   {"frame":12,"time":0.2,"cat":"state","event":"enter","to":"Menu"}
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

// Unsigned 64-bit values (seeds) keep their own alternative, so they print as themselves.
using TraceValue = std::variant<int64_t, uint64_t, double, bool, std::string>;
using TraceField = std::pair<std::string, TraceValue>;

class Trace {
public:
    static void Register(std::string category, std::string description);
    // Registered categories with their descriptions, sorted by name.
    static std::vector<std::pair<std::string, std::string>> Categories();
    static bool IsRegistered(std::string_view category);

    // Switches categories on; "all" switches every registered one on.
    static void Enable(std::string_view category);
    static void DisableAll();
    static bool Enabled(std::string_view category);

    static void Emit(std::string_view category, std::string_view event, std::vector<TraceField> fields = {});

    // Where lines go; standard output by default.
    static void SetOutput(std::function<void(std::string_view line)> output);

    // JSON text for one value, strings escaped.
    static std::string ToJson(const TraceValue& value);
    static std::string Escape(std::string_view text);
};

// A field with an integer value (any integral type); an unsigned 64-bit one is written unsigned.
template <class T>
TraceField Field(std::string key, T value) requires std::is_integral_v<T> &&(!std::is_same_v<T, bool>) {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(uint64_t)) {
        return {std::move(key), TraceValue{static_cast<uint64_t>(value)}};
    } else {
        return {std::move(key), TraceValue{static_cast<int64_t>(value)}};
    }
}
inline TraceField Field(std::string key, bool value) { return {std::move(key), TraceValue{value}}; }
inline TraceField Field(std::string key, double value) { return {std::move(key), TraceValue{value}}; }
inline TraceField Field(std::string key, float value) {
    return {std::move(key), TraceValue{static_cast<double>(value)}};
}
inline TraceField Field(std::string key, std::string value) { return {std::move(key), TraceValue{std::move(value)}}; }
inline TraceField Field(std::string key, std::string_view value) {
    return {std::move(key), TraceValue{std::string(value)}};
}
inline TraceField Field(std::string key, const char* value) { return {std::move(key), TraceValue{std::string(value)}}; }

}  // namespace Engine
