// An RGBA colour: what materials, lights, cameras, the scene settings and the UI take.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"

namespace Engine {

// Straight (not premultiplied) colour, each channel nominally 0..1 (lights may go above 1).
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    // From 8-bit channels.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                static_cast<float>(a) / 255.0f};
    }
    // From 0xRRGGBBAA.
    static constexpr Color FromRgba32(uint32_t rgba) {
        return FromBytes(static_cast<int>(rgba >> 24), static_cast<int>((rgba >> 16) & 0xFF),
                         static_cast<int>((rgba >> 8) & 0xFF), static_cast<int>(rgba & 0xFF));
    }
    // 0xRRGGBBAA, each channel clamped to 0..1 first (the 2D overlay's vertex colour).
    uint32_t ToRgba32() const {
        auto byte = [](float v) { return static_cast<uint32_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
        return (byte(r) << 24) | (byte(g) << 16) | (byte(b) << 8) | byte(a);
    }
    uint32_t Packed() const { return ToRgba32(); }
    // Straight blend; `t` is clamped to 0..1.
    static Color Lerp(Color from, Color to, float t) { return LerpUnclamped(from, to, Mathf::Clamp01(t)); }
    // The same past the ends, for easings that overshoot.
    static constexpr Color LerpUnclamped(Color from, Color to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    bool operator==(const Color& o) const = default;
};

}  // namespace Engine
