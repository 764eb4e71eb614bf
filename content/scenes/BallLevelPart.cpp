#include "content/scenes/BallLevelPart.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/templates/Modeling.h"
#include "content/templates/characters/CameraRig.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/BallLevel/BallMoveBehavior.h"
#include "game/world/BallLevel/BallLevelCheckpoint.h"
#include "game/world/BallLevel/BallLevelFallTrigger.h"
#include "game/world/BallLevel/BallLevelLauncher.h"
#include "game/world/BallLevel/BallLevelSpawner.h"
#include "game/world/BallLevel/BallLevelStart.h"
#include "game/world/BallLevel/BallSpawnBehavior.h"
#include "game/world/BallLevel/GoalSound.h"
#include "game/world/PathTool/RoadMeshGenerator.h"
#include "game/world/PathTool/SymmetricHandleController.h"

namespace Content {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector3;
using Types::ZurezorLevelStage;

// The camera rig's rays stop at the floors' layer, so the view comes in before the road's edge.
constexpr int STRUCTURE_LAYER = 8;

struct PathPoint {
    Vector3 at;
    float halfWidth;
};

// Gently downhill, so the ball keeps rolling; the first road ends at the launcher, the second
// picks the ball up beyond the gap and winds back to the goal. It starts along -z, the way the
// camera rig first looks.
const std::vector<PathPoint> FIRST_ROAD = {
    {{0, 0, 0}, 2.5f}, {{0, -1, -25}, 2.2f}, {{12, -2, -45}, 2.0f}, {{30, -3, -52}, 1.8f}, {{48, -4, -52}, 1.8f},
};
const std::vector<PathPoint> SECOND_ROAD = {
    {{57, -5, -52}, 3.0f}, {{80, -6, -52}, 2.2f}, {{95, -7, -35}, 1.7f},
    {{95, -8, -10}, 1.7f}, {{80, -9, 5}, 2.0f},   {{60, -10, 5}, 2.5f},
};
// Thrown along the first road's last leg, over the 9 m gap onto the wide start of the second.
const Vector3 LAUNCH_FORCE{11, 6, 0};
const Vector3 LAUNCHER_AT{46, -3.5f, -52};

// The way a road runs through its point `i`.
Vector3 Heading(const std::vector<PathPoint>& road, size_t i) {
    const Vector3 from = road[i == 0 ? 0 : i - 1].at;
    const Vector3 to = road[i + 1 < road.size() ? i + 1 : i].at;
    return (to - from).Normalized();
}

// A point of the curve between road points `k` and `k + 1`, as the road tool lays it.
Vector3 OnRoad(const std::vector<PathPoint>& road, size_t k, float t) {
    const float reachA = Vector3::Distance(road[k].at, road[k + 1].at) / 3;
    const Vector3 a = road[k].at, b = road[k + 1].at;
    return PathTool::RoadMeshGenerator::Bezier(a, a + Heading(road, k) * reachA, b - Heading(road, k + 1) * reachA, b,
                                               t);
}

// The handle reach at point `i`: a third of its shorter leg, the same both ways so the handles
// stay mirrored.
float Reach(const std::vector<PathPoint>& road, size_t i) {
    float shortest = 1e9f;
    if (i > 0) shortest = std::min(shortest, Vector3::Distance(road[i - 1].at, road[i].at));
    if (i + 1 < road.size()) shortest = std::min(shortest, Vector3::Distance(road[i].at, road[i + 1].at));
    return shortest / 3;
}

std::shared_ptr<Engine::Material> RoadMaterial() {
    // Tiles like the floors': one per quad of the road, light with a darker rim.
    Modeling::Canvas tile(16, 16, Color(0.93f, 0.78f, 0.42f));
    tile.Rect(0, 0, 16, 1, Color(0.62f, 0.45f, 0.22f));
    tile.Rect(0, 0, 1, 16, Color(0.62f, 0.45f, 0.22f));
    auto material = Engine::Material::Create("Lit");
    material->SetMainTexture(tile.ToTexture());
    return material;
}

// Lays the road from its path points once the scene is up (the points take part only once they are
// active), then makes it solid and gives it the course's tiles.
class RoadBuilder : public Engine::Component {
public:
    std::shared_ptr<Engine::Material> Material;

protected:
    void Start() override {
        auto* generator = GetComponent<PathTool::RoadMeshGenerator>();
        generator->GenerateRoadMesh();
        if (!generator->generatedMesh) return;
        GameObject* built = &transform().Find("GeneratedRoad")->gameObject();
        built->SetLayer(STRUCTURE_LAYER);
        built->GetComponent<Engine::MeshRenderer>()->SetSharedMaterial(Material);
        const Engine::Mesh& mesh = *generator->generatedMesh;
        std::vector<int32_t> indices(mesh.triangles().begin(), mesh.triangles().end());
        built->AddComponent<Engine::MeshCollider>(mesh.vertices(), std::move(indices));
    }
};

void BuildRoad(const char* name, const std::vector<PathPoint>& road,
               const std::shared_ptr<Engine::Material>& material) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<PathTool::RoadMeshGenerator>()->Segments = 8;
    root->AddComponent<RoadBuilder>()->Material = material;
    for (size_t i = 0; i < road.size(); ++i) {
        GameObject* point = GameObject::Create("Point" + std::to_string(i), &root->transform());
        point->transform().SetPosition(road[i].at);
        const Vector3 heading = Heading(road, i);
        const float reach = Reach(road, i);
        auto handle = [&](const char* handleName, Vector3 local) {
            Engine::Transform& t = GameObject::Create(handleName, &point->transform())->transform();
            t.SetLocalPosition(local);
            return Engine::Ref<Engine::Transform>(&t);
        };
        auto* controller = point->AddComponent<PathTool::SymmetricHandleController>();
        controller->point.anchor = Engine::Ref<Engine::Transform>(&point->transform());
        controller->point.handle1 = handle("Handle1", heading * -reach);
        controller->point.handle2 = handle("Handle2", heading * reach);
        // To the right of the way the road runs: the slab's thickness then lies below its surface.
        const Vector3 side = Vector3::Cross(Vector3::Up(), Vector3(heading.x, 0, heading.z)).Normalized();
        controller->point.handle3 = handle("Handle3", side * road[i].halfWidth);
        controller->lastHandle1Pos = controller->point.handle1->position();
        controller->lastHandle2Pos = controller->point.handle2->position();
    }
}

void RegisterBallTemplate() {
    if (Engine::Templates::Exists(BALL_TEMPLATE)) return;
    Engine::Templates::Register(BALL_TEMPLATE, [](GameObject& root) {
        root.SetTag("Player");
        root.AddComponent<Engine::SphereCollider>(0.5f);
        auto* body = root.AddComponent<Engine::Rigidbody>();
        body->SetMass(1);
        body->SetAngularDrag(0.5f);
        root.AddComponent<BallLevel::BallSpawnBehavior>();
        Modeling::Canvas stripes(8, 8, Color(0.2f, 0.55f, 0.95f));
        stripes.Rect(0, 3, 8, 2, Color(1, 1, 1));
        auto paint = Engine::Material::Create("Lit");
        paint->SetMainTexture(stripes.ToTexture());
        GameObject* look =
            Modeling::Part(root, Engine::PrimitiveType::Sphere, "Look", paint, Vector3::Zero(), Vector3::One());
        auto* move = root.AddComponent<BallLevel::BallMoveBehavior>();
        move->Rigidbody = Engine::Ref<Engine::Rigidbody>(body);
        move->Speed = 8;
        move->Acceleration = 0.25f;
        move->BrakeSpeed = 0.3f;
        CameraRigSettings rig;
        rig.Distance = 5;
        rig.Offset = 0.8f;
        move->CameraBehavior = Engine::Ref<Traits::CameraBehavior>(
            AddCameraRig(root, nullptr, {look->GetComponent<Engine::MeshRenderer>()}, rig));
    });
}

GameObject* Volume(const char* name, Vector3 at, Quaternion rotation, Vector3 size) {
    GameObject* go = GameObject::Create(name, nullptr, false);
    go->transform().SetPositionAndRotation(at, rotation);
    go->AddComponent<Engine::BoxCollider>(size)->SetIsTrigger(true);
    return go;
}

}  // namespace

std::array<Vector3, 16> BallCourseCheckpoints() {
    std::array<Vector3, 16> at;
    size_t n = 0;
    // Each point and each middle of the first road up to the launcher, then the second road's from
    // beyond the landing to the goal.
    for (size_t k = 0; k + 1 < FIRST_ROAD.size(); ++k) {
        at[n++] = OnRoad(FIRST_ROAD, k, 0);
        at[n++] = OnRoad(FIRST_ROAD, k, 0.5f);
    }
    for (size_t k = 0; k + 2 < SECOND_ROAD.size(); ++k) {
        if (k > 0) at[n++] = OnRoad(SECOND_ROAD, k, 0);
        at[n++] = OnRoad(SECOND_ROAD, k, 0.5f);
    }
    at[n++] = SECOND_ROAD.back().at;
    return at;
}

void BuildBallCourse() {
    RegisterBallTemplate();
    auto material = RoadMaterial();
    BuildRoad("FirstRoad", FIRST_ROAD, material);
    BuildRoad("SecondRoad", SECOND_ROAD, material);

    // Checkpoints stand across the road, a little above it, so the ball put back on one drops onto it.
    const std::array<Vector3, 16> checkpoints = BallCourseCheckpoints();
    for (size_t s = 0; s < checkpoints.size(); ++s) {
        const auto stage = static_cast<ZurezorLevelStage>(s);
        const Vector3 next = s + 1 < checkpoints.size() ? checkpoints[s + 1] : checkpoints[s] + Vector3{-1, 0, 0};
        const Vector3 along = Vector3(next.x - checkpoints[s].x, 0, next.z - checkpoints[s].z).Normalized();
        GameObject* go = Volume(("Checkpoint" + std::string(Engine::ToString(stage))).c_str(),
                                checkpoints[s] + Vector3{0, 1, 0}, Quaternion::LookRotation(along), {7, 3, 1.5f});
        go->AddComponent<BallLevel::BallLevelCheckpoint>()->Stage = stage;
        go->SetActive(true);
    }

    GameObject* launcher = Volume("Launcher", LAUNCHER_AT, Quaternion::Identity(), {2, 2, 5});
    launcher->AddComponent<BallLevel::BallLevelLauncher>()->Force = LAUNCH_FORCE;
    launcher->SetActive(true);
    // A ramp that shows where the throw is.
    Modeling::Part(*GameObject::Create("LauncherPad"), Engine::PrimitiveType::Box, "Pad",
                   Modeling::Glow(Color(1, 0.4f, 0.2f), Color(0.8f, 0.25f, 0.1f)), LAUNCHER_AT + Vector3{0, -0.45f, 0},
                   {1.8f, 0.05f, 3.4f});

    // Whatever leaves the roads lands in the fall volume and comes to rest on the floor below it.
    GameObject* fall = Volume("Fall", {50, -25, -25}, Quaternion::Identity(), {400, 6, 400});
    fall->AddComponent<BallLevel::BallLevelFallTrigger>();
    fall->SetActive(true);
    GameObject* floor = GameObject::Create("FallFloor");
    floor->transform().SetPosition({50, -30, -25});
    floor->AddComponent<Engine::BoxCollider>(Vector3{400, 1, 400});

    // The goal: two glowing posts either side of the last checkpoint.
    GameObject* goal = GameObject::Create("Goal");
    goal->transform().SetPosition(checkpoints.back());
    for (float x : {-3.0f, 3.0f}) {
        Modeling::Part(*goal, Engine::PrimitiveType::Cylinder, "Post",
                       Modeling::Glow(Color(0.3f, 1, 0.5f), Color(0.2f, 0.8f, 0.35f)), {0, 1.5f, x},
                       {0.3f, 1.5f, 0.3f});
    }

    GameObject* chime = GameObject::Create("GoalSound");
    auto* source = chime->AddComponent<Engine::AudioSource>();
    source->SetClip(Engine::AudioClip::Load(Path("sounds/Chord.wav")));
    chime->AddComponent<BallLevel::GoalSound>()->Source = Engine::Ref<Engine::AudioSource>(source);

    GameObject* spawner = GameObject::Create("BallLevelSpawner", nullptr, false);
    spawner->transform().SetPositionAndRotation(checkpoints.front() + Vector3{0, 1, 0}, Quaternion::Identity());
    spawner->AddComponent<BallLevel::BallLevelSpawner>()->BallPrefab = BALL_TEMPLATE;
    spawner->SetActive(true);

    GameObject::Create("BallLevelStart")->AddComponent<BallLevel::BallLevelStart>();
}

}  // namespace Content
