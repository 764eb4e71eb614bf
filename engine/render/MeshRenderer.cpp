#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/internal/RenderFrame.h"
#include "engine/render/internal/RenderMath.h"

namespace Engine {

const glm::mat4& MeshRenderer::Model() const {
    const uint64_t stamp = transform().poseStamp();
    if (stamp != _modelStamp) {
        _model = RenderMath::LocalToWorld(transform());
        _modelStamp = stamp;
    }
    return _model;
}

Bounds MeshRenderer::bounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return Renderer::bounds();
    return RenderMath::TransformBounds(filter->sharedMesh()->bounds(), Model());
}

void MeshRenderer::Collect(DrawCollector& collector) {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return;
    CollectMesh(collector, *filter->sharedMesh(), Model());
}

GameObject* CreatePrimitive(PrimitiveType type, std::string name, Transform* parent,
                            std::shared_ptr<Material> material) {
    auto mesh = Mesh::Primitive(type);
    GameObject* go = GameObject::Create(name.empty() ? mesh->name() : std::move(name), parent);
    go->AddComponent<MeshFilter>(mesh);
    go->AddComponent<MeshRenderer>(material ? std::move(material) : Material::Default());
    return go;
}

}  // namespace Engine
