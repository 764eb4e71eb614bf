// The navigation folder: walkable meshes built at run time from scene geometry, path queries
// over them, and agents that walk them.
//
// A NavMeshSurface gathers world-space triangles and boxes (NavMeshGeometry, NavMeshObstacleBox
// and any registered collector, such as the physics colliders) and builds a tiled Detour mesh
// with Recast on worker threads, returning when it is ready; rebuilding replaces the surface's
// mesh and re-places every agent. Queries (NavMesh) and agents (NavMeshAgent) use every enabled
// surface's mesh, choosing the one nearest the start point; a path never joins two meshes.
//
// A floor made of room pieces (NavMeshBlock on each piece's root) is assembled instead: each kind
// of piece is built once into tiles kept for the whole process (by its key and its geometry, so a
// changed piece is built again), copies are placed at the pieces' grid positions, where Detour
// joins neighbouring tiles, and the other geometry (objects put on the floor) is carved out of the
// tiles it reaches. A game floor whose kinds were built before assembles in a few tenths of a
// millisecond on one core; its dozen kinds cost about a tenth of a millisecond each the first time,
// and can be built ahead a few at a time (NavMeshSurface::WarmPieces), or before the floor is laid
// from copies that never wake, standing where the floor's rooms will (NavMeshSurface::WarmPieceAhead:
// such a build serves only a placed piece of bit-identical geometry, so the mesh is the one the floor
// would build itself). Geometry under a NavMeshIgnore is left out of every build (see
// bench/game/FloorStartBench).
//
// Limits: one walkable area (no area costs or masks), no off-mesh links, no carving at run time
// (a change of geometry needs a rebuild), no avoidance between agents. Queries and agents are for
// the main thread only.
//
// Timing: builds and queries run when called. Agents move in the Update phase of the frame,
// after every component's Update and before LateUpdate, by the frame's scaled delta.
#pragma once

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBlock.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshIgnore.h"
#include "engine/navigation/NavMeshObstacleBox.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
