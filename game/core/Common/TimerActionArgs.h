// The record that registers one named countdown timer.
#pragma once

#include <functional>
#include <string>

namespace Common {

struct TimerActionArgs {
    std::string id;
    float time = 0;
    bool loop = false;
    std::function<void()> StartAction;
    std::function<void(float)> MiddleAction;
    std::function<void()> FinalAction;
    std::function<bool()> Condition;
};

}  // namespace Common
