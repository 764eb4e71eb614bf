// Helpers for templates built from primitives: a plain lit paint and one placed part of a model.
#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace Engine {
class GameObject;
class Material;
}  // namespace Engine

namespace Content {

// A new "Lit" material of `color`.
std::shared_ptr<Engine::Material> Paint(Engine::Color color);

// A primitive under `parent` at a local position, scale (the primitive is 1 m, the cylinder and
// capsule 2 m tall along y) and Euler rotation in degrees.
Engine::GameObject* Part(Engine::GameObject& parent, Engine::PrimitiveType type, const char* name,
                         const std::shared_ptr<Engine::Material>& paint, Engine::Vector3 position,
                         Engine::Vector3 scale, Engine::Vector3 euler = Engine::Vector3::Zero());

}  // namespace Content
