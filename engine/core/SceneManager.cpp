/*
 * Maps names and content keys to builder functions and swaps scenes in two steps. A load call only
 * checks the name and records a request; ProcessPendingLoad carries it out once its frame has
 * come, through LoadSceneImmediate, which unloads the old scene, runs the builder while collecting
 * the root objects, then marks them ready. The tables, the request and the load count share one
 * process-wide state.
 */
#include "engine/core/SceneManager.h"

#include <map>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

struct SceneState {
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::map<std::string, std::string, std::less<>> keys;
    std::string activeName;
    int nextHandle = 2;
    int loads = 0;
    std::optional<std::string> pending;
    int64_t pendingFrame = 0;  // the load runs at the end of this frame or later
};

SceneState& State() {
    static SceneState state;
    return state;
}

}  // namespace

void SceneManager::Register(std::string name, Builder builder) {
    State().builders[std::move(name)] = std::move(builder);
}

void SceneManager::RegisterKey(std::string key, std::string sceneName) {
    State().keys[std::move(key)] = std::move(sceneName);
}

bool SceneManager::Exists(std::string_view name) { return State().builders.find(name) != State().builders.end(); }

bool SceneManager::LoadScene(std::string_view name) {
    if (!Exists(name)) {
        Log::Error("LoadScene: no scene named '" + std::string(name) + "' is registered");
        return false;
    }
    // There is one pending slot, so a later request replaces an earlier one. Asked for in frame
    // 10, this load may run in frame 10, while one by key waits for frame 11.
    State().pending = std::string(name);
    State().pendingFrame = Time::frameCount();
    return true;
}

bool SceneManager::LoadSceneByKey(std::string_view key) {
    auto& state = State();
    auto it = state.keys.find(key);
    if (it == state.keys.end()) {
        Log::Error("LoadSceneByKey: no scene has the content key '" + std::string(key) + "'");
        return false;
    }
    // Keys can be registered before their scene, so the name behind one is checked only here.
    if (!Exists(it->second)) {
        Log::Error("LoadSceneByKey: key '" + std::string(key) + "' names the unknown scene '" + it->second + "'");
        return false;
    }
    state.pending = it->second;
    state.pendingFrame = Time::frameCount() + 1;
    return true;
}

const std::string& SceneManager::ActiveSceneName() { return State().activeName; }
int SceneManager::ActiveSceneHandle() { return World::Current().ActiveScene(); }
int SceneManager::LoadCount() { return State().loads; }

void SceneManager::ProcessPendingLoad() {
    auto& state = State();
    if (!state.pending || Time::frameCount() < state.pendingFrame) return;
    // The request is copied and cleared before the load, so a LoadScene call made by the builder
    // is kept as a new request instead of being wiped afterwards.
    std::string name = *state.pending;
    state.pending.reset();
    LoadSceneImmediate(name);
}

bool SceneManager::LoadSceneImmediate(std::string_view name) {
    auto& state = State();
    auto it = state.builders.find(name);
    if (it == state.builders.end()) {
        Log::Error("LoadScene: no scene named '" + std::string(name) + "' is registered");
        return false;
    }
    World& world = World::Current();
    // The old scene is unloaded under its own handle before a new one is issued, so objects the
    // builder makes are not taken for the old scene's.
    world.UnloadScene(world.ActiveScene());
    world.SetActiveScene(state.nextHandle++);
    state.activeName = std::string(name);
    state.loads++;

    std::vector<Ref<GameObject>> roots;
    // The outer list is restored afterwards, so a load made from inside a builder does not lose
    // the roots already collected there.
    auto* previousBuild = world._sceneBuild;
    world._sceneBuild = &roots;
    Builder builder = it->second;  // the builder may register scenes itself
    builder();
    world._sceneBuild = previousBuild;
    for (auto& root : roots) {
        // A root that no longer resolves, for instance because the builder destroyed it, is
        // skipped.
        if (GameObject* go = root.Get()) world.MarkReady(go);
    }
    return true;
}

void SceneManager::ResetForTests() {
    auto& state = State();
    state = SceneState{};
}

}  // namespace Engine
