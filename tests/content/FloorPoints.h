// Where walkers stand at a floor's objects, for the tests of the floors' navigation.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"

namespace Testing {

// Horizontal distance from `p` to the nearest solid box collider of `object` (its turned rectangle).
inline float DistanceToSolid(const Engine::GameObject& object, Engine::Vector3 p) {
    float nearest = INFINITY;
    for (Engine::BoxCollider* box : object.GetComponentsInChildren<Engine::BoxCollider>()) {
        if (box->isTrigger()) continue;
        const Engine::Transform& t = box->transform();
        const Engine::Vector3 local = Engine::Quaternion::Inverse(t.rotation()) * (p - t.TransformPoint(box->center()));
        const Engine::Vector3 half = Engine::Vector3::Scale(box->size(), t.lossyScale()) * 0.5f;
        const float dx = std::max(std::fabs(local.x) - std::fabs(half.x), 0.0f);
        const float dz = std::max(std::fabs(local.z) - std::fabs(half.z), 0.0f);
        nearest = std::min(nearest, std::hypot(dx, dz));
    }
    return nearest;
}

// The spot in front of `object` (along its forward) where a walker of `radius` stands at it.
inline Engine::Vector3 FrontOf(const Engine::GameObject& object, float radius) {
    const Engine::Transform& t = object.transform();
    Engine::Vector3 spot = t.position();
    for (int step = 0; step < 100 && DistanceToSolid(object, spot) < radius + 0.05f; ++step)
        spot += t.forward() * 0.05f;
    return spot;
}

}  // namespace Testing
