// A curve authored as keys with tangents, evaluated with cubic Hermite interpolation.
#pragma once

#include <vector>

namespace Engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per unit of time) arriving at and leaving the key. An infinite tangent on
    // either side of a segment holds the segment's first value until the next key (a step).
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; of keys with the same time the first is kept.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // An S from (timeStart, valueStart) to (timeEnd, valueEnd), flat at both ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // Inserts in time order and returns the key's index, or -1 (nothing added) when a key with
    // that time exists or the key is not finite in time.
    int AddKey(Keyframe key);

    // The value at `time`. Before the first key it is the first key's value, after the last the
    // last's (clamped, not extrapolated); 0 for a curve without keys. NaN reads as the first key.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return _keys; }
    int length() const { return static_cast<int>(_keys.size()); }

private:
    std::vector<Keyframe> _keys;  // sorted by time, times distinct
};

}  // namespace Engine
