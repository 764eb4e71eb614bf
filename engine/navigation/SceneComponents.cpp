/*
 * Gathers a build's components in one walk and then picks them out by kind. ComponentsUnder makes
 * the list, and OfKind filters it as often as needed, testing one bit of a mask that KindsOf
 * remembers for each class.
 */
#include "engine/navigation/internal/SceneComponents.h"

#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshBlock.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshIgnore.h"
#include "engine/navigation/NavMeshObstacleBox.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"

namespace Engine {
namespace {

// The kinds looked for; a kind's bit is 1 << its place in the list.
template <class... T>
struct KindList {
    template <class K>
    static constexpr uint8_t Bit() {
        // The comma fold runs left to right, so place counts the list: NavMeshGeometry is third,
        // giving 1 << 2 = 4. A type not listed gives 0. The byte has room for eight kinds.
        uint8_t bit = 0, place = 0;
        ((bit |= std::is_same_v<K, T> ? static_cast<uint8_t>(1u << place) : 0, ++place), ...);
        return bit;
    }
    // Derived classes match too, and one component can set several bits.
    static uint8_t Of(const Component& c) {
        uint8_t kinds = 0, place = 0;
        ((kinds |= dynamic_cast<const T*>(&c) ? static_cast<uint8_t>(1u << place) : 0, ++place), ...);
        return kinds;
    }
};
using Kinds = KindList<NavMeshIgnore, NavMeshBlock, NavMeshGeometry, NavMeshObstacleBox, BoxCollider, MeshCollider>;

// The kinds a component is, worked out by dynamic_cast once for each class met and remembered by
// its type. Builds collect on the main thread only.
uint8_t KindsOf(const Component& c) {
    static std::unordered_map<const std::type_info*, uint8_t> known;
    const std::type_info* type = &typeid(c);
    if (auto held = known.find(type); held != known.end()) return held->second;
    const uint8_t kinds = Kinds::Of(c);
    known.emplace(type, kinds);
    return kinds;
}

}  // namespace

// A null root means the whole current world.
std::vector<Component*> ComponentsUnder(const Transform* root) {
    return root ? root->gameObject().GetComponentsInChildren<Component>()
                : World::Current().FindObjectsOfType<Component>();
}

template <class T>
std::vector<T*> OfKind(const std::vector<Component*>& all) {
    static_assert(Kinds::Bit<T>() != 0, "a kind navigation builds look for");
    std::vector<T*> found;
    for (Component* c : all) {
        // The static_cast is sound because the bit was set by a successful dynamic_cast to T for
        // this same class. Order follows the input list.
        if (KindsOf(*c) & Kinds::Bit<T>()) found.push_back(static_cast<T*>(c));
    }
    return found;
}

// The template's body is visible only here, so other files link against these instantiations. A
// new kind needs a line here as well as a place in Kinds.
template std::vector<NavMeshIgnore*> OfKind<NavMeshIgnore>(const std::vector<Component*>&);
template std::vector<NavMeshBlock*> OfKind<NavMeshBlock>(const std::vector<Component*>&);
template std::vector<NavMeshGeometry*> OfKind<NavMeshGeometry>(const std::vector<Component*>&);
template std::vector<NavMeshObstacleBox*> OfKind<NavMeshObstacleBox>(const std::vector<Component*>&);
template std::vector<BoxCollider*> OfKind<BoxCollider>(const std::vector<Component*>&);
template std::vector<MeshCollider*> OfKind<MeshCollider>(const std::vector<Component*>&);

}  // namespace Engine
