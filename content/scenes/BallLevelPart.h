// The ball challenge's course: two roads laid with the road-mesh tool from authored path points, a
// launcher over the gap between them, a checkpoint for each of the fifteen stages and the goal, the
// fall volume under it all, the spawner with the ball's template, and the goal chime.
#pragma once

#include <array>

#include "engine/core/Math.h"

namespace Content {

// The ball's object template.
inline constexpr const char* BALL_TEMPLATE = "BallLevelBall";

// Where each checkpoint stands, Stage1 first and the goal last (tests drive the ball along them).
std::array<Engine::Vector3, 16> BallCourseCheckpoints();

// Builds the course into the current scene.
void BuildBallCourse();

}  // namespace Content
