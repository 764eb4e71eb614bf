/*
 * Places one unit quad per sprite: bounds() gives a region for it, and Collect() picks a rotation
 * from the billboard mode, folds size into the scale and hands mesh and matrix to CollectMesh.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/internal/RenderFrame.h"
#include "engine/render/internal/RenderMath.h"

namespace Engine {

SpriteRenderer::SpriteRenderer() { SetSharedMaterial(Material::Create(Shader::Get(Shader::Id::SpriteSheet))); }

Bounds SpriteRenderer::bounds() const {
    Vector3 scale = transform().lossyScale();
    // Half the scaled diagonal, which no rotation changes: size 3 by 4 at scale 1 gives 2.5.
    // Squaring makes mirrored (negative) scales harmless.
    float radius = 0.5f * std::sqrt(size.x * size.x * scale.x * scale.x + size.y * size.y * scale.y * scale.y);
    return Bounds(transform().position(), Vector3::One() * (radius * 2.0f));
}

void SpriteRenderer::Collect(DrawCollector& collector) {
    Quaternion rotation = transform().rotation();
    if (billboard == BillboardMode::Full) {
        rotation = collector.cameraRotation();
    } else if (billboard == BillboardMode::Vertical) {
        Vector3 toCamera = collector.cameraPosition() - transform().position();
        // Both arguments are negated because the visible side is -z: a camera towards +x gives -90
        // degrees.
        float yaw = std::atan2(-toCamera.x, -toCamera.z) * Mathf::RAD2DEG;
        rotation = Quaternion::Euler(0, yaw, 0);
    }
    Vector3 scale = transform().lossyScale();
    glm::mat4 model = RenderMath::TRS(transform().position(), rotation, {scale.x * size.x, scale.y * size.y, scale.z});
    CollectMesh(collector, *Mesh::Primitive(PrimitiveType::Quad), model);
}

}  // namespace Engine
