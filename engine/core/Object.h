// Base of every engine object (game objects and their components): an instance id, a name, and
// the generational slot that lets weak handles (`Ref<T>`) find out whether it still exists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Unique for the life of the process; never reused.
    int GetInstanceID() const { return _instanceId; }

    // True from the Destroy call on this very object until it is freed at the end of the frame.
    bool IsDestroying() const { return _destroying; }
    // Also true when what it belongs to is going: a component's object, an object's parent.
    virtual bool IsBeingDestroyed() const { return _destroying; }

    uint32_t Slot() const { return _slot; }
    uint32_t Generation() const { return _generation; }

protected:
    Object();

private:
    friend class World;
    friend class GameObject;
    int _instanceId;
    uint32_t _slot;
    uint32_t _generation;
    bool _destroying = false;
};

// The slot table behind weak handles. A freed slot's generation moves on, so a handle made
// before the free can never resolve to whatever object takes the slot next.
class ObjectDB {
public:
    static Object* Resolve(uint32_t slot, uint32_t generation);
    static size_t LiveCount();

private:
    friend class Object;
    struct Entry {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static void Add(Object* object, uint32_t& slot, uint32_t& generation);
    static void Remove(uint32_t slot);
    static std::vector<Entry>& Entries();
    static std::vector<uint32_t>& FreeSlots();
};

// A weak handle to an engine object. Tests false once the object has been freed; never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            _slot = object->Slot();
            _generation = object->Generation();
        }
    }
    template <class U>
    Ref(const Ref<U>& other) requires std::is_convertible_v<U*, T*> : Ref(static_cast<T*>(other.Get())) {}

    // The object, or null once it is gone.
    T* Get() const {
        if (_generation == 0) return nullptr;
        return static_cast<T*>(ObjectDB::Resolve(_slot, _generation));
    }
    // Alive, and neither it nor what it belongs to is marked for destruction this frame.
    bool IsAlive() const {
        T* object = Get();
        return object && !object->IsBeingDestroyed();
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool operator==(const Ref& other) const { return _slot == other._slot && _generation == other._generation; }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() {
        _slot = 0;
        _generation = 0;
    }

private:
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

}  // namespace Engine
