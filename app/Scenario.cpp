#include "app/Scenario.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/EnumNames.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Automation.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIDocument.h"
#include "engine/ui/VisualElement.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Types/State.h"
#include "game/core/Types/UIName.h"
#include "game/core/UI/UIComponent.h"
#include "game/core/UI/UIController.h"

namespace App {
namespace {

using nlohmann::json;

std::string NeedNumber(const json& step, const char* key, bool positive) {
    if (!step.contains(key) || !step[key].is_number()) return std::string("'") + key + "' must be a number";
    if (positive && step[key].get<double>() < 0) return std::string("'") + key + "' must not be negative";
    return {};
}

std::string CheckKey(const json& value, const char* what) {
    if (!value.is_string()) return std::string(what) + " must be a key name such as \"W\" or \"Space\"";
    if (Engine::KeyCodeFromName(value.get<std::string>()) == Engine::KeyCode::None) {
        return std::string("unknown key '") + value.get<std::string>() + "'";
    }
    return {};
}

// Waits until `seconds` of unscaled time have passed since the step began.
std::function<StepStatus()> WaitFor(double seconds, std::function<void()> atEnd = nullptr) {
    double end = Engine::Time::unscaledTime() + seconds;
    return [end, atEnd]() {
        if (Engine::Time::unscaledTime() + 1e-9 < end) return StepStatus::Running();
        if (atEnd) atEnd();
        return StepStatus::Done();
    };
}

}  // namespace

Scenario::Scenario() {
    Register("wait", {[](const json& s) { return NeedNumber(s, "wait", true); },
                      [](const json& s) { return WaitFor(s["wait"].get<double>()); }});
    Register("frames", {[](const json& s) {
                            if (!s["frames"].is_number_integer() || s["frames"].get<long>() < 0) {
                                return std::string("'frames' must be a whole number, 0 or more");
                            }
                            return std::string();
                        },
                        [](const json& s) {
                            int64_t end = Engine::Time::frameCount() + s["frames"].get<long>();
                            return std::function<StepStatus()>([end] {
                                return Engine::Time::frameCount() < end ? StepStatus::Running() : StepStatus::Done();
                            });
                        }});
    Register("key", {[](const json& s) {
                         std::string e = CheckKey(s["key"], "'key'");
                         if (!e.empty()) return e;
                         if (!s.contains("down") || !s["down"].is_boolean()) return std::string("'down' must be true or false");
                         return std::string();
                     },
                     [](const json& s) {
                         Engine::Input::QueueKey(Engine::KeyCodeFromName(s["key"].get<std::string>()), s["down"].get<bool>());
                         return std::function<StepStatus()>([] { return StepStatus::Done(); });
                     }});
    Register("hold", {[](const json& s) {
                          std::string e = CheckKey(s["hold"], "'hold'");
                          if (!e.empty()) return e;
                          return NeedNumber(s, "seconds", true);
                      },
                      [](const json& s) {
                          auto key = Engine::KeyCodeFromName(s["hold"].get<std::string>());
                          Engine::Input::QueueKey(key, true);
                          return WaitFor(s["seconds"].get<double>(), [key] { Engine::Input::QueueKey(key, false); });
                      }});
    Register("touch", {[](const json& s) {
                           const json& t = s["touch"];
                           if (!t.is_object()) return std::string("'touch' must be an object with id, x, y and phase");
                           if (!t.contains("id") || !t["id"].is_number_integer()) return std::string("touch 'id' must be a whole number");
                           if (!t.contains("x") || !t["x"].is_number() || !t.contains("y") || !t["y"].is_number()) {
                               return std::string("touch 'x' and 'y' must be numbers (pixels from the bottom-left)");
                           }
                           if (!t.contains("phase") || !t["phase"].is_string()) return std::string("touch 'phase' must be down, move or up");
                           std::string phase = t["phase"];
                           if (phase != "down" && phase != "move" && phase != "up") {
                               return "touch 'phase' must be down, move or up, not '" + phase + "'";
                           }
                           return std::string();
                       },
                       [](const json& s) {
                           const json& t = s["touch"];
                           std::string phase = t["phase"];
                           Engine::TouchPhase p = phase == "down" ? Engine::TouchPhase::Down
                                                  : phase == "move" ? Engine::TouchPhase::Move
                                                                    : Engine::TouchPhase::Up;
                           Engine::Input::QueueTouch(t["id"].get<int>(), {t["x"].get<float>(), t["y"].get<float>()}, p);
                           return std::function<StepStatus()>([] { return StepStatus::Done(); });
                       }});
    Register("pointer", {[](const json& s) {
                             const json& p = s["pointer"];
                             if (!p.is_object()) return std::string("'pointer' must be an object with x, y and pressed");
                             if (!p.contains("x") || !p["x"].is_number() || !p.contains("y") || !p["y"].is_number()) {
                                 return std::string("pointer 'x' and 'y' must be numbers (pixels from the bottom-left)");
                             }
                             if (!p.contains("pressed") || !p["pressed"].is_boolean()) {
                                 return std::string("pointer 'pressed' must be true or false");
                             }
                             return std::string();
                         },
                         [](const json& s) {
                             const json& p = s["pointer"];
                             Engine::Input::QueuePointer({p["x"].get<float>(), p["y"].get<float>()}, p["pressed"].get<bool>());
                             return std::function<StepStatus()>([] { return StepStatus::Done(); });
                         }});
}

void Scenario::Register(std::string name, StepKind kind) { _kinds[std::move(name)] = std::move(kind); }

std::string Scenario::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read scenario file '" + path + "'";
    std::stringstream buffer;
    buffer << in.rdbuf();
    return LoadText(buffer.str(), path);
}

std::string Scenario::LoadText(const std::string& text, const std::string& origin) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return origin + ": not valid JSON";
    if (!doc.is_array()) return origin + ": a scenario is a JSON array of steps";
    std::vector<Parsed> steps;
    for (size_t i = 0; i < doc.size(); ++i) {
        const json& step = doc[i];
        std::string where = origin + ": step " + std::to_string(i);
        if (!step.is_object()) return where + " is not an object";
        std::string kind;
        for (auto& [key, value] : step.items()) {
            if (_kinds.count(key)) {
                if (!kind.empty()) return where + " has two step kinds ('" + kind + "' and '" + key + "')";
                kind = key;
            }
        }
        if (kind.empty()) {
            std::string known;
            for (auto& [name, k] : _kinds) known += (known.empty() ? "" : ", ") + name;
            return where + " has no known step kind (one of: " + known + ")";
        }
        std::string error = _kinds[kind].validate(step);
        if (!error.empty()) return where + " ('" + kind + "'): " + error;
        steps.push_back({kind, step});
    }
    _steps = std::move(steps);
    _next = 0;
    _current = nullptr;
    _failed = false;
    return {};
}

void Scenario::Report(size_t index, const Parsed& step, const StepStatus& status) {
    json line = {{"step", index},
                 {"kind", step.kind},
                 {"ok", status.kind == StepStatus::Kind::Done},
                 {"frame", Engine::Time::frameCount()},
                 {"time", Engine::Time::timeAsDouble()}};
    if (status.kind == StepStatus::Kind::Failed) line["error"] = status.error;
    if (!status.details.empty()) line["details"] = status.details;
    std::string text = line.dump();
    if (_output) {
        _output(text);
    } else {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}

bool Scenario::Advance() {
    // Instant steps run back to back; a timed step holds the rest until a later frame.
    for (;;) {
        if (!_current) {
            if (_next >= _steps.size()) return false;
            _currentIndex = _next++;
            _current = _kinds[_steps[_currentIndex].kind].begin(_steps[_currentIndex].json);
        }
        StepStatus status = _current();
        if (status.kind == StepStatus::Kind::Running) return true;
        if (status.kind == StepStatus::Kind::Failed) _failed = true;
        Report(_currentIndex, _steps[_currentIndex], status);
        _current = nullptr;
    }
}

}  // namespace App

// --- The game's steps ---------------------------------------------------------------------------

namespace App {
namespace {

using nlohmann::json;

template <class E>
std::string CheckName(const json& value, const char* what) {
    if (!value.is_string()) return std::string(what) + " must be a name in quotes";
    if (!Engine::Parse<E>(value.get<std::string>())) {
        return std::string(what) + " '" + value.get<std::string>() + "' is not a known name";
    }
    return {};
}

UI::UIComponent* ShownScreen() {
    UI::UIController* screens = UI::UIController::Current();
    return screens ? screens->Shown() : nullptr;
}

std::string ShownName() {
    UI::UIComponent* shown = ShownScreen();
    return shown ? std::string(Engine::ToString(shown->UIName)) : std::string("none");
}

// What differs from the expectation, or empty text when everything holds.
std::string Mismatch(const json& expect) {
    std::string mismatch;
    if (expect.contains("state")) {
        std::string want = expect["state"];
        const Core::GameState* game = Core::GameState::Current();
        std::string have = game ? std::string(Engine::ToString(game->state)) : std::string("none (no GameState)");
        if (have != want) mismatch += "state is " + have + ", not " + want;
    }
    if (expect.contains("screen")) {
        std::string want = expect["screen"];
        std::string have = ShownName();
        if (have != want) mismatch += (mismatch.empty() ? "" : "; ") + std::string("screen is ") + have + ", not " + want;
    }
    return mismatch;
}

}  // namespace

void RegisterGameSteps(Scenario& scenario) {
    scenario.Register(
        "expect", {[](const json& s) {
                       const json& e = s["expect"];
                       if (!e.is_object() || e.empty()) return std::string("'expect' must be an object with 'state' and/or 'screen'");
                       for (auto& [key, value] : e.items()) {
                           if (key != "state" && key != "screen") return "'expect' has no check named '" + key + "'";
                       }
                       if (e.contains("state")) {
                           if (auto error = CheckName<Types::State>(e["state"], "state"); !error.empty()) return error;
                       }
                       if (e.contains("screen")) {
                           if (auto error = CheckName<Types::UIName>(e["screen"], "screen"); !error.empty()) return error;
                       }
                       if (s.contains("within")) return NeedNumber(s, "within", true);
                       return std::string();
                   },
                   [](const json& s) {
                       json expect = s["expect"];
                       double end = Engine::Time::unscaledTime() + (s.contains("within") ? s["within"].get<double>() : 0.0);
                       return std::function<StepStatus()>([expect, end] {
                           std::string mismatch = Mismatch(expect);
                           if (mismatch.empty()) return StepStatus::Done();
                           if (Engine::Time::unscaledTime() + 1e-9 < end) return StepStatus::Running();
                           return StepStatus::Failed(mismatch);
                       });
                   }});
    scenario.Register("request", {[](const json& s) { return CheckName<Types::State>(s["request"], "'request'"); },
                                  [](const json& s) {
                                      Types::State state = *Engine::Parse<Types::State>(s["request"].get<std::string>());
                                      return std::function<StepStatus()>([state] {
                                          Core::EventEmitter::EmitStateChange(state);
                                          return StepStatus::Done();
                                      });
                                  }});
    scenario.Register(
        "tap", {[](const json& s) {
                    if (!s["tap"].is_string() || s["tap"].get<std::string>().empty()) {
                        return std::string("'tap' must be the name of an element");
                    }
                    return std::string();
                },
                [](const json& s) {
                    std::string name = s["tap"];
                    return std::function<StepStatus()>([name] {
                        UI::UIComponent* shown = ShownScreen();
                        if (!shown) return StepStatus::Failed("no screen is shown to tap '" + name + "' on");
                        Engine::UI::VisualElement* root = shown->Root();
                        Engine::UI::VisualElement* element = root ? Engine::UI::FindVisible(root, name) : nullptr;
                        Engine::UI::Panel* panel = shown->document ? shown->document->panel() : nullptr;
                        if (!element || !panel) {
                            std::string names;
                            if (root) {
                                for (const std::string& visible : Engine::UI::VisibleNames(root)) {
                                    names += (names.empty() ? "" : ", ") + visible;
                                }
                            }
                            return StepStatus::Failed("no visible element '" + name + "' on the " + ShownName() +
                                                      " screen (visible: " + (names.empty() ? "none" : names) + ")");
                        }
                        Engine::UI::VisualElement* hit = panel->Tap(element);
                        json details = {{"screen", ShownName()}};
                        if (hit != element) details["hit"] = hit ? hit->name() : std::string("nothing");
                        return StepStatus::Done(details);
                    });
                }});
}

}  // namespace App
