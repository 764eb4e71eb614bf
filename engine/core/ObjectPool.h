// A pool that keeps released objects for reuse, so hot paths (effects, projectiles) stop creating them.
//
// T is a cheap handle to the object (a pointer, an id, a unique_ptr); the pool moves handles in and
// out and never looks behind them. The actions decide what "create", "activate", "deactivate" and
// "destroy" mean for the object:
//   Get()       hands out the most recently released object (last in, first out) or, when none is kept,
//               a new one from the create action; then runs the get action on it.
//   Release(o)  runs the release action, then keeps the object while fewer than maxSize are kept and
//               otherwise runs the destroy action on it.
//   Clear()     runs the destroy action on every kept object and forgets them; objects handed out stay
//               the caller's. The destructor clears too.
// With the collection check on, Release of an object that is already kept logs an error and does
// nothing else (no release action, not stored twice), so the pool never hands one object out twice.
// The check is a linear scan of the kept objects; pools of thousands may turn it off once their users
// are trusted. Main thread only: the pool has no lock.
#pragma once

#include <algorithm>
#include <concepts>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

template <typename T>
requires std::movable<T> && std::default_initializable<T> && std::equality_comparable<T>
class ObjectPool {
public:
    using CreateAction = std::function<T()>;
    using ObjectAction = std::function<void(T&)>;

    static constexpr int DEFAULT_CAPACITY = 10;
    static constexpr int DEFAULT_MAX_SIZE = 10000;

    // defaultCapacity only reserves room for kept objects; nothing is created in advance.
    // maxSize is the most objects kept at once (0 keeps none); negative values are taken as 0.
    explicit ObjectPool(CreateAction create, ObjectAction onGet = {}, ObjectAction onRelease = {},
                        ObjectAction onDestroy = {}, bool collectionCheck = true,
                        int defaultCapacity = DEFAULT_CAPACITY, int maxSize = DEFAULT_MAX_SIZE)
        : _create(std::move(create)),
          _onGet(std::move(onGet)),
          _onRelease(std::move(onRelease)),
          _onDestroy(std::move(onDestroy)),
          _collectionCheck(collectionCheck),
          _maxSize(std::max(maxSize, 0)) {
        if (!_create) Log::Error("ObjectPool: made without a create action; Get will hand out empty objects");
        _inactive.reserve(static_cast<std::size_t>(std::clamp(defaultCapacity, 0, _maxSize)));
    }

    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    ~ObjectPool() { Clear(); }

    T Get() {
        T element{};
        if (_inactive.empty()) {
            if (_create) element = _create();
            ++_countAll;
        } else {
            element = std::move(_inactive.back());
            _inactive.pop_back();
        }
        if (_onGet) _onGet(element);
        return element;
    }

    void Release(T element) {
        if (_collectionCheck && std::find(_inactive.begin(), _inactive.end(), element) != _inactive.end()) {
            Log::Error("ObjectPool: released an object that is already in the pool; the release is ignored");
            return;
        }
        if (_onRelease) _onRelease(element);
        if (static_cast<int>(_inactive.size()) < _maxSize) {
            _inactive.push_back(std::move(element));
        } else {
            --_countAll;
            if (_onDestroy) _onDestroy(element);
        }
    }

    void Clear() {
        // Taken out first so that a destroy action that touches the pool sees it already empty.
        std::vector<T> kept = std::move(_inactive);
        _inactive.clear();
        _countAll -= static_cast<int>(kept.size());
        if (_onDestroy) {
            for (T& element : kept) _onDestroy(element);
        }
    }

    // Objects made by this pool and not destroyed by it: handed out plus kept.
    int CountAll() const { return _countAll; }
    int CountActive() const { return _countAll - CountInactive(); }
    int CountInactive() const { return static_cast<int>(_inactive.size()); }

private:
    CreateAction _create;
    ObjectAction _onGet;
    ObjectAction _onRelease;
    ObjectAction _onDestroy;
    bool _collectionCheck;
    int _maxSize;
    int _countAll = 0;
    std::vector<T> _inactive;
};

}  // namespace Engine
