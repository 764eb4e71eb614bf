// The day's task in a scene: the task of the day, its counting from the bus during rides, and its
// texts and pictures for the screens that show it.
#pragma once

namespace Engine {
class GameObject;
}

namespace Content {

// The "DailyTask" object with the task's controller, listener and renderer (its pictures authored
// under images/daily/) and the star burst of a claim.
Engine::GameObject* BuildDailyTask();

}  // namespace Content
