#include "engine/navigation/internal/SceneComponents.h"

#include <cstdint>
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

enum Kind : uint8_t {
    IGNORE = 1,
    BLOCK = 2,
    GEOMETRY = 4,
    OBSTACLE = 8,
    BOX = 16,
    MESH = 32,
};

template <class T>
constexpr uint8_t KindOf();
template <>
constexpr uint8_t KindOf<NavMeshIgnore>() {
    return IGNORE;
}
template <>
constexpr uint8_t KindOf<NavMeshBlock>() {
    return BLOCK;
}
template <>
constexpr uint8_t KindOf<NavMeshGeometry>() {
    return GEOMETRY;
}
template <>
constexpr uint8_t KindOf<NavMeshObstacleBox>() {
    return OBSTACLE;
}
template <>
constexpr uint8_t KindOf<BoxCollider>() {
    return BOX;
}
template <>
constexpr uint8_t KindOf<MeshCollider>() {
    return MESH;
}

// The kinds a component is, worked out by dynamic_cast once for each class met and remembered by
// its type. Builds collect on the main thread only.
uint8_t KindsOf(const Component& c) {
    static std::unordered_map<const std::type_info*, uint8_t> known;
    const std::type_info* type = &typeid(c);
    if (auto held = known.find(type); held != known.end()) return held->second;
    const uint8_t kinds =
        (dynamic_cast<const NavMeshIgnore*>(&c) ? IGNORE : 0) | (dynamic_cast<const NavMeshBlock*>(&c) ? BLOCK : 0) |
        (dynamic_cast<const NavMeshGeometry*>(&c) ? GEOMETRY : 0) |
        (dynamic_cast<const NavMeshObstacleBox*>(&c) ? OBSTACLE : 0) |
        (dynamic_cast<const BoxCollider*>(&c) ? BOX : 0) | (dynamic_cast<const MeshCollider*>(&c) ? MESH : 0);
    known.emplace(type, kinds);
    return kinds;
}

}  // namespace

std::vector<Component*> ComponentsUnder(const Transform* root) {
    return root ? root->gameObject().GetComponentsInChildren<Component>()
                : World::Current().FindObjectsOfType<Component>();
}

template <class T>
std::vector<T*> OfKind(const std::vector<Component*>& all) {
    std::vector<T*> found;
    for (Component* c : all) {
        if (KindsOf(*c) & KindOf<T>()) found.push_back(static_cast<T*>(c));
    }
    return found;
}

template std::vector<NavMeshIgnore*> OfKind<NavMeshIgnore>(const std::vector<Component*>&);
template std::vector<NavMeshBlock*> OfKind<NavMeshBlock>(const std::vector<Component*>&);
template std::vector<NavMeshGeometry*> OfKind<NavMeshGeometry>(const std::vector<Component*>&);
template std::vector<NavMeshObstacleBox*> OfKind<NavMeshObstacleBox>(const std::vector<Component*>&);
template std::vector<BoxCollider*> OfKind<BoxCollider>(const std::vector<Component*>&);
template std::vector<MeshCollider*> OfKind<MeshCollider>(const std::vector<Component*>&);

}  // namespace Engine
