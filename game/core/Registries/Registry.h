// A scene-wide list of objects of one kind that register themselves, reached through the
// registry's static Current. Registrations made while no registry of the kind is awake are held
// and handed over when one wakes, so the wake order of a fresh scene does not matter.
//
// T is the concrete registry itself (class CameraRegistry : public Registry<CameraRegistry>), so
// each kind has its own Current, held list and OnModify event.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace Registries {

template <class T>
class Registry : public Engine::Component {
public:
    using List = std::vector<Engine::Ref<Engine::GameObject>>;

    // The registry that woke last; never cleared (it reads as absent once destroyed).
    static Engine::Ref<T>& Current() {
        static Engine::Ref<T> current;
        return current;
    }
    // Registrations made while no registry is present.
    static List& TempList() {
        static List list;
        return list;
    }
    // Raised with the new count after every Add and Remove.
    static Engine::Event<int>& OnModify() {
        static Engine::Event<int> event;
        return event;
    }

    List MainList;

    static void Add(Engine::GameObject* object) {
        List& list = ListInUse();
        list.emplace_back(object);
        if (OnModify().HasListeners()) OnModify().Raise(static_cast<int>(list.size()));
    }

    // Removes the first occurrence; the count is reported even when nothing was removed.
    static void Remove(Engine::GameObject* object) {
        List& list = ListInUse();
        EraseFirst(list, object);
        if (OnModify().HasListeners()) OnModify().Raise(static_cast<int>(list.size()));
    }

    static bool HasElements() {
        T* current = Present();
        return current && !current->MainList.empty();
    }

    // The first object listed, or null when no registry is awake, nothing is listed or the first
    // one is being destroyed (for the controlled character: null while no character is played).
    static Engine::GameObject* First() {
        T* current = Present();
        if (!current || current->MainList.empty()) return nullptr;
        const Engine::Ref<Engine::GameObject>& first = current->MainList.front();
        return first.IsAlive() ? first.Get() : nullptr;
    }
    // Whether `object` (may be null) is listed in the awake registry.
    static bool Contains(const Engine::GameObject* object) {
        T* current = Present();
        if (!current || !object) return false;
        const List& list = current->MainList;
        return std::any_of(list.begin(), list.end(), [object](const auto& ref) { return ref.Get() == object; });
    }

    // Leaving without a count event: how most registrants take themselves out. Before a registry
    // wakes this takes the object out of the held list, so one that has left is not handed over.
    static void RemoveDirect(Engine::GameObject* object) { EraseFirst(ListInUse(), object); }

    // Tests: forget the held registrations and the current registry.
    static void ResetForTests() {
        Current().Reset();
        TempList().clear();
        OnModify().Clear();
    }

protected:
    void Awake() override {
        Current() = static_cast<T*>(this);
        List& held = TempList();
        // A registrant destroyed while it waited is not handed over.
        for (auto& object : held) {
            if (object.IsAlive()) MainList.push_back(object);
        }
        held.clear();
    }

private:
    static T* Present() {
        Engine::Ref<T>& current = Current();
        return current.IsAlive() ? current.Get() : nullptr;
    }
    static List& ListInUse() {
        T* current = Present();
        return current ? current->MainList : TempList();
    }
    static void EraseFirst(List& list, Engine::GameObject* object) {
        auto it = std::find(list.begin(), list.end(), Engine::Ref<Engine::GameObject>(object));
        if (it != list.end()) list.erase(it);
    }
};

}  // namespace Registries
