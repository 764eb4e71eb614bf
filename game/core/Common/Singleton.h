// The static Current through which the rest of the game reaches a component it holds no reference to.
//
// Two lifetimes. A scene singleton becomes Current when it wakes, so Current names the one in the
// scene loaded last, and it goes with its scene. A kept singleton is the first of its kind: it
// becomes Current and its object is kept across scene loads, while a later copy, made while the kept
// one lives, destroys its own object at once and does nothing else; so copies placed in other scenes
// never replace it or its state. Either way Current reads as null from the moment the instance it
// names (or its object) is destroyed, not only once it is freed at the end of the frame, so nobody
// reaches a component that is going away and the next one made takes its place.
//
// Use: derive from Engine::Component (or a base of it) and from SceneSingleton<T> or KeptSingleton<T>,
// and open Awake with `if (!BecomeCurrent()) return;`. A kept singleton's object must be a root
// object, as only those are kept across loads. Main thread only.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace Common {

enum class SingletonLifetime { Scene, KeptAcrossLoads };

template <class T, SingletonLifetime LIFETIME>
class Singleton {
public:
    // The live instance, or null before the first one wakes and once it is being destroyed.
    static T* Current() {
        const Engine::Ref<T>& held = Held();
        return held.IsAlive() ? held.Get() : nullptr;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

    // Call first in Awake. False for a copy of a kept singleton, which has then destroyed its own
    // object: its Awake must stop there.
    bool BecomeCurrent() {
        T* self = static_cast<T*>(this);
        if constexpr (LIFETIME == SingletonLifetime::KeptAcrossLoads) {
            T* current = Current();
            if (current && current != self) {
                Engine::Destroy(&self->gameObject());
                return false;
            }
            Held() = self;
            Engine::DontDestroyOnLoad(&self->gameObject());
        } else {
            Held() = self;
        }
        return true;
    }

private:
    // A weak handle: once the instance is freed it can never resolve to whatever takes its slot.
    static Engine::Ref<T>& Held() {
        static Engine::Ref<T> held;
        return held;
    }
};

template <class T>
using SceneSingleton = Singleton<T, SingletonLifetime::Scene>;
template <class T>
using KeptSingleton = Singleton<T, SingletonLifetime::KeptAcrossLoads>;

}  // namespace Common
