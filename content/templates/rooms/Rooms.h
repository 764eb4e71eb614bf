// The room pieces of the ten floor themes, how each theme's generator lists them, and the themes'
// light colours.
//
// Every theme has one piece per code its generator lists: a room for each code the stamps place,
// a doorway wall for a Path, a plain wall for a NoPath and a sealed cap for a Pointer left open, so
// no passage of a generated floor leads into nothing. Pieces hold their marker points and stand on
// box colliders the navigation build collects.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "game/core/Types/Rooms.h"
#include "game/world/Level/Generator.h"

namespace Engine {
class GameObject;
class NavMeshSurface;
}  // namespace Engine
namespace Level {
class LightController;
}

namespace Content {

// The template of `theme`'s piece for `code` ("LibraryCross", "PoolsPath").
std::string RoomTemplateName(Types::Rooms theme, Level::Generator::R code);

// The codes each theme's generator lists, in list order: every room code the stamps place, then
// Path, NoPath and Pointer.
const std::vector<Level::Generator::R>& RoomPieceCodes();

// Fills `generator`'s authored Types and Templates with `theme`'s pieces, its PreparePieces with
// PrepareRoomPieces of the theme and its PrepareNavigation with PrepareRoomNavigation. Nothing is drawn yet: a theme's pieces are drawn when it is first
// needed, ahead of its first floor where the game knows it is coming.
void SetUpRoomGenerator(Level::Generator& generator, Types::Rooms theme);

// Goes on drawing `theme`'s pieces not drawn yet, in list order, for up to `budget` vertices of their
// meshes (a room holds ten thousand or more; drawing a vertex takes tens of nanoseconds in a fresh
// process), so that no frame draws more than it can afford: a piece can take several calls. A piece
// is drawn once a process; a floor's start then only copies it. The number of pieces still left.
// While the pieces of `theme`'s next floor are expected (ExpectRoomPieces), those alone are drawn and
// counted.
int PrepareRoomPieces(Types::Rooms theme, int budget);
// The next floor of `theme` is laid with `rooms` (as its generator plans it): until the expectation is
// forgotten or another theme's replaces it, preparing the theme draws the pieces of those rooms alone,
// so that the pieces no room of the floor uses are neither drawn nor held (a floor lays two thirds of
// a theme's pieces or so). A floor the plan was wrong for still draws what it lacks as it is laid. No
// rooms forgets the expectation.
void ExpectRoomPieces(Types::Rooms theme, const std::vector<Level::Generator::PlannedRoom>& rooms);
// Preparing any theme draws every piece again (once the floor expected stands, the next is unknown).
void ForgetExpectedRoomPieces();
// A budget for PrepareRoomPieces that draws every piece at once.
inline constexpr int EVERY_PIECE = 1 << 30;
// Drops every drawn piece of every theme, and the pieces expected, as in a fresh process (benches and
// tests of a cold start).
void ForgetRoomPieces();
// Builds ahead, for `surface` (a floor's own, whose settings its builds use), the navigation of up to
// `maxPieces` kinds of room among `rooms` (those a floor is about to lay, as its generator plans them)
// that it does not hold yet, each from a copy that never wakes standing where the kind's first room
// will stand, drawing those not drawn: the floor's start then only assembles them, into the very mesh
// it would have built itself. Each takes a few tenths of a millisecond, once a process (a room whose
// navigation cannot be built ahead is left to the floor that places it); the number still left.
int PrepareRoomNavigation(const std::vector<Level::Generator::PlannedRoom>& rooms, Engine::NavMeshSurface& surface,
                          int maxPieces);

// A theme's look under the floor's lights: the main light's colour and the ambient equator colour.
struct RoomLight {
    Types::Rooms room;
    Engine::Color light;
    Engine::Color equator;
};
// One entry per theme, in the order of Types::Rooms.
const std::vector<RoomLight>& RoomLights();
// Fills the controller's RoomsList, ColorList and EquatorColorList from RoomLights.
void SetUpRoomLights(Level::LightController& controller);

// Makes `root`, the elevator car standing on the entrance cell at the origin, the piece the floor's
// navigation is built from there: the cell's footprint, a landing round the car, flush with the
// rooms' floors, and the walls of the entrance's sides (open up, toward the first room) as the
// passage pieces stand them. The car's door leaves are the caller's to leave out of navigation.
void MakeEntrancePiece(Engine::GameObject& root);

// Sets a floor's navigation up to be assembled from the room pieces, one tile a piece.
void SetUpRoomNavigation(Engine::NavMeshSurface& surface);

// Registers every theme's piece templates (safe to call more than once).
void RegisterRoomTemplates();

}  // namespace Content
