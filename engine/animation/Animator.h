// Named parameters and a small state machine per layer whose current state and normalised time
// the game's renderers read to pose their models.
//
// Each layer holds states (a name, a length in seconds, looping or not) and transitions between
// them guarded by parameter conditions. Once per frame, after every Update and before LateUpdate,
// an enabled animator advances each layer's current state by the frame's scaled delta times
// `speed` over the state's length, then takes the first transition of that layer whose
// conditions hold (transitions from any state first, then those from the current state, each in
// the order added); the new state starts at normalised time 0. One transition per layer a frame.
// While the time scale is 0 nothing happens at all, transitions included. A disabled animator
// keeps its parameters, states and times as they are and goes on from them when enabled again.
//
// Triggers: SetTrigger raises one; it stays raised until a transition that tests it is taken
// (which lowers every trigger that transition tests) or until ResetTrigger. A trigger that no
// transition tests stays raised.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

enum class AnimatorConditionMode {
    If,        // bool or trigger is true
    IfNot,     // bool is false
    Greater,   // float or int above threshold
    Less,      // float or int below threshold
    Equals,    // int equal to threshold
    NotEqual,  // int not equal to threshold
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorStateInfo {
    // Empty when the layer has no states.
    std::string name;
    // Time in the state over its length: 0 at entry, 1 after one length; keeps growing (the
    // whole part counts completed loops, or how long a one-shot has been over).
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds
    bool loop = false;

    bool IsName(std::string_view stateName) const { return name == stateName; }
    // Where the pose is, 0..1: the fraction of the current loop, or a one-shot held at 1 at its end.
    float Phase() const;
};

class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    // Layer 0 exists from the start; returns the new layer's index.
    int AddLayer();
    int layerCount() const { return static_cast<int>(_layers.size()); }
    // Adds a state of `lengthSeconds` (> 0, finite) to `layer`; the first state of a layer is its
    // default and starts at once. False, with a log error, for a bad length or layer or a name the
    // layer already has.
    bool AddState(const std::string& name, float lengthSeconds, bool loop = true, int layer = 0);
    // `from` empty means from any state (never into the state the layer is already in). With an
    // `exitTime` of 0 or more the transition also waits until the state's normalised time
    // reaches it. A condition on a parameter never set, or of the wrong type for its mode, does
    // not hold. False, with a log error, when a state or the layer does not exist.
    bool AddTransition(const std::string& from, const std::string& to, std::vector<AnimatorCondition> conditions,
                       int layer = 0, float exitTime = -1.0f);

    // Parameters are made by their first Set, with that setter's type; a Set of another type on
    // the same name is refused with a log error. Gets of unknown names read false or 0.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    // Whether the trigger is raised (not yet consumed).
    bool GetTrigger(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // Switches `layer` to `stateName` now, at `normalizedTime` (0 = its start). False, with a log
    // warning, for an unknown state or layer.
    bool Play(const std::string& stateName, int layer = 0, float normalizedTime = 0.0f);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

    // Playback factor for every layer: 1 normal, 0 holds, values above 1 speed up; finite only.
    float speed() const { return _speed; }
    void SetSpeed(float factor);

    // Advances by `deltaSeconds` of game time and takes transitions, as the frame does; for
    // driving an animator by hand (previews, tools). Runs even while disabled.
    void Advance(float deltaSeconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Parameter {
        AnimatorParameterType type;
        float f = 0.0f;
        int i = 0;
        bool b = false;  // bool and trigger
    };
    struct State {
        std::string name;
        float length;
        bool loop;
    };
    struct Transition {
        int from;  // -1: any state
        int to;
        std::vector<AnimatorCondition> conditions;
        float exitTime;
    };
    struct Layer {
        std::vector<State> states;
        std::vector<Transition> transitions;
        int current = -1;
        float normalizedTime = 0.0f;
    };

    static void StepAll(float deltaSeconds);
    Parameter* Find(const std::string& name, AnimatorParameterType type, const char* caller);
    bool Holds(const AnimatorCondition& condition) const;
    int StateIndex(const Layer& layer, const std::string& name) const;
    bool ValidLayer(int layer, const char* caller) const;

    std::unordered_map<std::string, Parameter> _parameters;
    std::vector<Layer> _layers;
    float _speed = 1.0f;
};

}  // namespace Engine
