/*
 * Makes a lit material of one colour and places primitives under a parent object; one material
 * from Paint can be passed to several parts.
 */
#include "content/templates/ModelParts.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace Content {

std::shared_ptr<Engine::Material> Paint(Engine::Color color) {
    auto material = Engine::Material::Create("Lit");
    material->SetColor(color);
    return material;
}

Engine::GameObject* Part(Engine::GameObject& parent, Engine::PrimitiveType type, const char* name,
                         const std::shared_ptr<Engine::Material>& paint, Engine::Vector3 position,
                         Engine::Vector3 scale, Engine::Vector3 euler) {
    // The parent is given at creation, so the pose set below is in its space: position (0, 1, 0)
    // lies one unit along the parent's own y axis.
    Engine::GameObject* part = Engine::CreatePrimitive(type, name, &parent.transform(), paint);
    part->transform().SetLocalPosition(position);
    part->transform().SetLocalRotation(Engine::Quaternion::Euler(euler));
    part->transform().SetLocalScale(scale);
    return part;
}

}  // namespace Content
