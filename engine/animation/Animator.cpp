/*
 * Runs the state machine of each layer. Enabled animators sit in one process-wide list, and a
 * single frame hook shared by them all calls StepAll, which calls Advance on each. Advance reads
 * what the setters left in `_parameters`, so a value set between two steps is first tested in the
 * next one. Transitions and the current state refer to states by index in the layer's vector;
 * nothing here removes a state, which keeps those indices valid. A layer must exist before states
 * are added to it, and both states before a transition names them.
 */
#include "engine/animation/Animator.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
// Raw pointers, added by OnEnable and erased by both OnDisable and the destructor, so none
// outlives its animator.
std::vector<Animator*>& Animators() {
    static std::vector<Animator*> animators;
    return animators;
}
Subscription animatorHook;

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}
}  // namespace

float AnimatorStateInfo::Phase() const {
    // floor rather than truncation keeps loops played backwards in range: 2.25 gives 0.25, and
    // -0.25 gives -0.25 - (-1) = 0.75.
    if (loop) return normalizedTime - std::floor(normalizedTime);
    return std::clamp(normalizedTime, 0.0f, 1.0f);
}

Animator::Animator() { _layers.emplace_back(); }

Animator::~Animator() { std::erase(Animators(), this); }

void Animator::OnEnable() {
    Animators().push_back(this);
    if (!animatorHook.IsActive())
        animatorHook = World::Current().OnPhase(FramePhase::Update, [] { StepAll(Time::deltaTime()); });
}

void Animator::OnDisable() {
    std::erase(Animators(), this);
    if (Animators().empty()) animatorHook.Reset();
}

void Animator::StepAll(float deltaSeconds) {
    // Frozen time holds animators whole: no time passes and no transition is taken.
    if (deltaSeconds == 0.0f) return;
    // A copy of weak handles, so that the walk survives an animator enabled, disabled or freed
    // while it runs.
    std::vector<Ref<Animator>> animators(Animators().begin(), Animators().end());
    for (auto& ref : animators) {
        if (Animator* a = ref.Get(); a && a->isActiveAndEnabled()) a->Advance(deltaSeconds);
    }
}

int Animator::AddLayer() {
    _layers.emplace_back();
    return static_cast<int>(_layers.size()) - 1;
}

bool Animator::ValidLayer(int layer, const char* caller) const {
    if (layer >= 0 && layer < layerCount()) return true;
    Log::Error(Format("Animator.{0} on '{1}': there is no layer {2} (it has {3}); add layers with AddLayer", caller,
                      name(), layer, layerCount()));
    return false;
}

int Animator::StateIndex(const Layer& layer, const std::string& stateName) const {
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

bool Animator::AddState(const std::string& stateName, float lengthSeconds, bool loop, int layer) {
    if (!ValidLayer(layer, "AddState")) return false;
    Layer& l = _layers[static_cast<size_t>(layer)];
    // Written as a negated test so that NaN is refused as well. Advance divides by this length, so
    // it must never be 0.
    if (!(lengthSeconds > 0.0f) || !std::isfinite(lengthSeconds)) {
        Log::Error(Format("Animator.AddState on '{0}': state '{1}' needs a length above 0 seconds, not {2}", name(),
                          stateName, lengthSeconds));
        return false;
    }
    if (StateIndex(l, stateName) >= 0) {
        Log::Error(Format("Animator.AddState on '{0}': layer {1} already has a state '{2}'", name(), layer, stateName));
        return false;
    }
    l.states.push_back({stateName, lengthSeconds, loop});
    if (l.current < 0) {
        l.current = 0;
        l.normalizedTime = 0.0f;
    }
    return true;
}

bool Animator::AddTransition(const std::string& from, const std::string& to, std::vector<AnimatorCondition> conditions,
                             int layer, float exitTime) {
    if (!ValidLayer(layer, "AddTransition")) return false;
    Layer& l = _layers[static_cast<size_t>(layer)];
    // -1 stands for any state here but is also StateIndex's answer for an unknown name, so the
    // check below tests `from.empty()` to tell the two apart. If both names are unknown, the log
    // names `to`.
    int fromIndex = from.empty() ? -1 : StateIndex(l, from);
    int toIndex = StateIndex(l, to);
    if ((!from.empty() && fromIndex < 0) || toIndex < 0) {
        Log::Error(Format("Animator.AddTransition on '{0}': layer {1} has no state '{2}'", name(), layer,
                          toIndex < 0 ? to : from));
        return false;
    }
    // A NaN or infinite exit time is stored as -1, which Advance treats as no wait.
    l.transitions.push_back({fromIndex, toIndex, std::move(conditions), std::isfinite(exitTime) ? exitTime : -1.0f});
    return true;
}

Animator::Parameter* Animator::Find(const std::string& parameter, AnimatorParameterType type, const char* caller) {
    // try_emplace leaves an existing entry untouched; a new one starts with zero values and this
    // type. The returned pointer is into the map, and the setters write through it at once.
    auto [it, added] = _parameters.try_emplace(parameter, Parameter{type});
    if (!added && it->second.type != type) {
        Log::Error(Format("Animator.{0} on '{1}': parameter '{2}' is of type {3}, not {4}; the value is ignored",
                          caller, name(), parameter, TypeName(it->second.type), TypeName(type)));
        return nullptr;
    }
    return &it->second;
}

void Animator::SetBool(const std::string& parameter, bool value) {
    if (Parameter* p = Find(parameter, AnimatorParameterType::Bool, "SetBool")) p->b = value;
}
void Animator::SetFloat(const std::string& parameter, float value) {
    if (Parameter* p = Find(parameter, AnimatorParameterType::Float, "SetFloat")) p->f = value;
}
void Animator::SetInteger(const std::string& parameter, int value) {
    if (Parameter* p = Find(parameter, AnimatorParameterType::Int, "SetInteger")) p->i = value;
}
void Animator::SetTrigger(const std::string& parameter) {
    if (Parameter* p = Find(parameter, AnimatorParameterType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(const std::string& parameter) {
    if (Parameter* p = Find(parameter, AnimatorParameterType::Trigger, "ResetTrigger")) p->b = false;
}

bool Animator::GetBool(const std::string& parameter) const {
    auto it = _parameters.find(parameter);
    // A name stored with another type reads as false, so a raised trigger is seen by GetTrigger
    // and not here. The lookup uses find, so reading never creates a parameter.
    return it != _parameters.end() && it->second.type == AnimatorParameterType::Bool && it->second.b;
}
bool Animator::GetTrigger(const std::string& parameter) const {
    auto it = _parameters.find(parameter);
    return it != _parameters.end() && it->second.type == AnimatorParameterType::Trigger && it->second.b;
}
float Animator::GetFloat(const std::string& parameter) const {
    auto it = _parameters.find(parameter);
    return it != _parameters.end() && it->second.type == AnimatorParameterType::Float ? it->second.f : 0.0f;
}
int Animator::GetInteger(const std::string& parameter) const {
    auto it = _parameters.find(parameter);
    return it != _parameters.end() && it->second.type == AnimatorParameterType::Int ? it->second.i : 0;
}
bool Animator::HasParameter(const std::string& parameter) const { return _parameters.contains(parameter); }

bool Animator::Holds(const AnimatorCondition& condition) const {
    auto it = _parameters.find(condition.parameter);
    // This comes before the mode is looked at, so even IfNot fails for a bool that was never set;
    // a transition that relies on it needs a SetBool with false first.
    if (it == _parameters.end()) return false;
    const Parameter& p = it->second;
    const bool flag = p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger;
    // Ints are compared as floats, so a fractional threshold works for Greater and Less: an int of
    // 3 is greater than 2.5.
    const float number = p.type == AnimatorParameterType::Int ? static_cast<float>(p.i) : p.f;
    switch (condition.mode) {
        case AnimatorConditionMode::If:
            return flag && p.b;
        case AnimatorConditionMode::IfNot:
            return flag && !p.b;
        case AnimatorConditionMode::Greater:
            return !flag && number > condition.threshold;
        case AnimatorConditionMode::Less:
            return !flag && number < condition.threshold;
        case AnimatorConditionMode::Equals:
            return p.type == AnimatorParameterType::Int && number == condition.threshold;
        case AnimatorConditionMode::NotEqual:
            return p.type == AnimatorParameterType::Int && number != condition.threshold;
    }
    return false;
}

bool Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (layer < 0 || layer >= layerCount()) {
        Log::Warning(Format("Animator.Play on '{0}': there is no layer {1}", name(), layer));
        return false;
    }
    Layer& l = _layers[static_cast<size_t>(layer)];
    int index = StateIndex(l, stateName);
    if (index < 0) {
        Log::Warning(Format("Animator.Play on '{0}': layer {1} has no state '{2}'", name(), layer, stateName));
        return false;
    }
    // Conditions and triggers are neither tested nor changed, and playing the current state again
    // moves it to the given time.
    l.current = index;
    l.normalizedTime = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
    return true;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= layerCount()) return info;
    const Layer& l = _layers[static_cast<size_t>(layer)];
    if (l.current < 0) return info;
    const State& s = l.states[static_cast<size_t>(l.current)];
    info.name = s.name;
    info.normalizedTime = l.normalizedTime;
    info.length = s.length;
    info.loop = s.loop;
    return info;
}

void Animator::SetSpeed(float factor) {
    if (!std::isfinite(factor)) {
        Log::Error(
            Format("Animator.SetSpeed on '{0}': {1} is not finite; the speed stays {2}", name(), factor, _speed));
        return;
    }
    // A negative factor is accepted and runs states backwards; Advance then stops one-shots at 0
    // while loops go below it.
    _speed = factor;
}

void Animator::Advance(float deltaSeconds) {
    for (Layer& l : _layers) {
        if (l.current < 0) continue;
        const State& state = l.states[static_cast<size_t>(l.current)];
        // Speed and length turn seconds into a share of the state: 0.5 s at speed 2 in a 4 s state
        // adds 0.25.
        l.normalizedTime += deltaSeconds * _speed / state.length;
        // A one-shot played backwards rests at its start.
        if (!state.loop && l.normalizedTime < 0.0f) l.normalizedTime = 0.0f;

        const Transition* taken = nullptr;
        // Pass 0 tries the transitions from any state and skips those into the current one, which
        // would otherwise restart it every frame while their conditions hold. Pass 1 runs only if
        // none was taken and tries those from the current state; there a transition back to the
        // same state is allowed.
        for (int pass = 0; pass < 2 && !taken; ++pass) {
            for (const Transition& t : l.transitions) {
                if (pass == 0 ? (t.from != -1 || t.to == l.current) : t.from != l.current) continue;
                // Normalised time is not wrapped for loops, so an exit time of 1.5 means halfway
                // through the second loop, and in forward play it stays reached from then on.
                if (t.exitTime >= 0.0f && l.normalizedTime < t.exitTime) continue;
                bool holds = true;
                // With no conditions `holds` stays true, so such a transition is taken as soon as
                // its exit time allows.
                for (const AnimatorCondition& c : t.conditions) holds = holds && Holds(c);
                if (holds) {
                    taken = &t;
                    break;
                }
            }
        }
        if (!taken) continue;
        // Lowered before the next layer is handled, so when two layers test the same trigger, a
        // transition taken in the lower one hides it from the higher one.
        for (const AnimatorCondition& c : taken->conditions) {
            auto it = _parameters.find(c.parameter);
            if (it != _parameters.end() && it->second.type == AnimatorParameterType::Trigger) it->second.b = false;
        }
        l.current = taken->to;
        l.normalizedTime = 0.0f;
    }
}

}  // namespace Engine
