/*
 * Turns themes and room codes into named templates that a floor generator can instantiate, and
 * prepares a coming floor in small steps. Registration binds each name to a piece drawn on first
 * use, and the generator receives the same names, so both sides meet only through
 * RoomTemplateName. Ahead of a floor, PrepareRoomPieces spends a vertex budget on drawing and
 * PrepareRoomNavigation a piece budget on navigation, each returning what is left so that callers
 * can repeat it. The expected pieces are one process-wide record, which narrows what the drawing
 * step works on. The rest sets up the lights and the entrance's navigation.
 */
#include "content/templates/rooms/Rooms.h"

#include "content/templates/rooms/RoomKit.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "content/templates/Modeling.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshBlock.h"
#include "engine/navigation/NavMeshIgnore.h"
#include "engine/navigation/NavMeshObstacleBox.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "game/world/Level/LightController.h"
#include "game/world/Props/ElevatorDoor.h"

namespace Content {

using Level::Generator;

std::string RoomTemplateName(Types::Rooms theme, Generator::R code) {
    return std::string(Engine::ToString(theme)) + std::string(Engine::ToString(code));
}

const std::vector<Generator::R>& RoomPieceCodes() {
    static const std::vector<Generator::R> codes = [] {
        std::vector<Generator::R> list = Rooms::RoomCodes();
        list.insert(list.end(), {Generator::R::Path, Generator::R::NoPath, Generator::R::Pointer});
        return list;
    }();
    return codes;
}

void SetUpRoomGenerator(Generator& generator, Types::Rooms theme) {
    generator.Types = RoomPieceCodes();
    generator.Templates.clear();
    // Types and Templates are filled in the same order, so an index means the same piece in both.
    for (Generator::R code : generator.Types) generator.Templates.push_back(RoomTemplateName(theme, code));
    generator.PreparePieces = [theme](int budget) { return PrepareRoomPieces(theme, budget); };
    generator.PrepareNavigation = PrepareRoomNavigation;
}

namespace {

// The theme whose next floor's pieces are expected, and their codes in list order.
struct ExpectedPieces {
    // Empty while nothing is expected, which makes it compare unequal to every theme.
    std::optional<Types::Rooms> theme;
    std::vector<Generator::R> codes;
};
ExpectedPieces& Expected() {
    static ExpectedPieces expected;
    return expected;
}

}  // namespace

void ExpectRoomPieces(Types::Rooms theme, const std::vector<Generator::PlannedRoom>& rooms) {
    if (rooms.empty()) return ForgetExpectedRoomPieces();
    std::vector<Generator::R> codes;
    // Walking the full code list rather than the rooms keeps list order and takes each code once:
    // rooms coded Path, Cross, Path give Cross, Path.
    for (Generator::R code : RoomPieceCodes()) {
        const bool laid = std::any_of(rooms.begin(), rooms.end(),
                                      [code](const Generator::PlannedRoom& room) { return room.code == code; });
        if (laid) codes.push_back(code);
    }
    Expected() = {theme, std::move(codes)};
}

void ForgetExpectedRoomPieces() { Expected() = {}; }

int PrepareRoomPieces(Types::Rooms theme, int budget) {
    const Rooms::Theme& look = Rooms::ThemeOf(theme);
    const ExpectedPieces& expected = Expected();
    // Clamped before the cast, since a negative budget would otherwise become a huge unsigned one.
    size_t left = static_cast<size_t>(std::max(budget, 0));
    int undrawn = 0;
    // Without an expectation for this theme the full list is used.
    for (Generator::R code : expected.theme == theme ? expected.codes : RoomPieceCodes()) {
        if (Rooms::IsDrawn(theme, code)) continue;
        // DrawPiece lowers `left` by what it spends. A piece it leaves unfinished is counted as
        // undrawn, and once nothing is left the loop runs on only to count the others.
        if (left > 0 && Rooms::DrawPiece(look, code, left)) continue;
        ++undrawn;
    }
    return undrawn;
}

void ForgetRoomPieces() {
    Rooms::ForgetBlueprints();
    ForgetExpectedRoomPieces();
}

int PrepareRoomNavigation(const std::vector<Generator::PlannedRoom>& rooms, Engine::NavMeshSurface& surface,
                          int maxPieces) {
    // Rooms tried whose navigation could not be built ahead, so that no frame tries them again.
    static std::set<std::string> refused;
    const std::vector<Generator::R>& roomCodes = Rooms::RoomCodes();
    std::set<std::string> seen;
    int left = 0;
    for (const Generator::PlannedRoom& planned : rooms) {
        // Passages, walls and caps are left out of navigation: the rooms carry their walls. A kind is
        // built from its first room, as the floor's own build would build it.
        const std::string& name = planned.templateName;
        if (std::find(roomCodes.begin(), roomCodes.end(), planned.code) == roomCodes.end()) continue;
        // The name goes into `seen` before the other checks, so later rooms of a kind are skipped
        // even when the first was only counted. With maxPieces 1 and new kinds A, A, B, A is
        // built, B is counted and the result is 1.
        if (!seen.insert(name).second || refused.contains(name) || surface.HoldsPiece(name)) continue;
        if (maxPieces <= 0) {
            ++left;
            continue;
        }
        // An attempt uses up its share of the limit even if it fails.
        --maxPieces;
        // A copy that never wakes: nothing in it joins the scene.
        Engine::GameObject* holder = Engine::GameObject::Create("Ahead " + name, nullptr, false);
        Engine::GameObject* room = Engine::Templates::Instantiate(name, planned.position,
                                                                  Engine::Quaternion::Identity(), &holder->transform());
        // A refused name is skipped on later calls for any surface, and is not counted as left.
        if (!room || !surface.WarmPieceAhead(*room)) refused.insert(name);
        Engine::World::Current().Destroy(holder);
    }
    return left;
}

const std::vector<RoomLight>& RoomLights() {
    static const std::vector<RoomLight> lights = [] {
        std::vector<RoomLight> list;
        for (Types::Rooms room : Engine::EnumValues<Types::Rooms>()) {
            const Rooms::Theme& theme = Rooms::ThemeOf(room);
            list.push_back({room, theme.Light(), theme.Equator()});
        }
        return list;
    }();
    return lights;
}

void SetUpRoomLights(Level::LightController& controller) {
    // The three lists are cleared and refilled together because they are matched by index.
    controller.RoomsList.clear();
    controller.ColorList.clear();
    controller.EquatorColorList.clear();
    for (const RoomLight& entry : RoomLights()) {
        controller.RoomsList.push_back(entry.room);
        controller.ColorList.push_back(entry.light);
        controller.EquatorColorList.push_back(entry.equator);
    }
}

void MakeEntrancePiece(Engine::GameObject& root) {
    std::vector<Rooms::Cuboid> walls;
    for (Rooms::Side side : Rooms::SIDES) Rooms::SideWalls(walls, side, side == Rooms::Side::Up);
    Rooms::MakeNavigationPiece(root, walls)->key = "Entrance";
    // The landing: the floor between the car and the walls round the cell.
    const Engine::Vector3 landing{2 * Rooms::HALF, 0.2f, 2 * Rooms::HALF};
    // The centre lies half the thickness down, at y = -0.1, which puts the top at y = 0.
    Engine::GameObject* floor =
        Modeling::Part(root, Engine::PrimitiveType::Box, "Landing", Modeling::Paint(Engine::Color(0.3f, 0.32f, 0.36f)),
                       {0, -landing.y / 2, 0}, landing);
    floor->SetLayer(Rooms::STRUCTURE_LAYER);
    floor->AddComponent<Engine::BoxCollider>();
    // The doors slide shut while the next floor is built; walkers go through once they open.
    for (Props::ElevatorDoor* door : root.GetComponentsInChildren<Props::ElevatorDoor>(true))
        door->gameObject().AddComponent<Engine::NavMeshIgnore>();
    // Nothing is walked on top of the car.
    float top = 0;
    for (Engine::BoxCollider* box : root.GetComponentsInChildren<Engine::BoxCollider>(true)) {
        if (box->isTrigger()) continue;
        const Engine::Transform& t = box->transform();
        // The box's world centre plus half its scaled height, taking it as upright: a centre at
        // 1.2 with height 2.4 and scale 1 gives 2.4.
        top = std::max(top, t.TransformPoint(box->center()).y + std::fabs(box->size().y * t.lossyScale().y) / 2);
    }
    // Find's result is used directly, so the child named Navigation must exist by this point.
    auto* roof = root.transform().Find("Navigation")->gameObject().AddComponent<Engine::NavMeshObstacleBox>();
    roof->center = {0, top, 0};
    roof->size = {2 * Rooms::INNER, 0.04f, 2 * Rooms::INNER};
    roof->walkable = false;
}

void SetUpRoomNavigation(Engine::NavMeshSurface& surface) {
    surface.buildMode = Engine::NavMeshBuildMode::Pieces;
    // The tile size is counted in cells, so cellSize must be set first: 5 m at 0.1 m a cell gives
    // 50. Rounding keeps a quotient just under a whole number from losing a cell.
    surface.settings.tileSize = static_cast<int>(std::lround(2 * Rooms::HALF / surface.settings.cellSize));
}

void RegisterRoomTemplates() {
    for (Types::Rooms room : Engine::EnumValues<Types::Rooms>()) {
        const Rooms::Theme& theme = Rooms::ThemeOf(room);
        for (Generator::R code : RoomPieceCodes()) {
            // The blueprint is looked up when a copy is made, so registering draws nothing. The
            // theme is held by reference and must outlive the registration.
            Engine::Templates::Register(RoomTemplateName(room, code), [&theme, code](Engine::GameObject& root) {
                Rooms::Realise(root, Rooms::BlueprintOf(theme, code));
            });
        }
    }
}

}  // namespace Content
