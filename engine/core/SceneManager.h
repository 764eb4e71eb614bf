// Scenes: builder functions registered by name (and optionally by a content key). Loading one
// replaces the current scene at the end of the frame: every object of the old scene is
// destroyed, objects kept across loads survive, and the builder makes the new scene, whose root
// objects all get Awake/OnEnable once the whole scene exists.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

class SceneManager {
public:
    using Builder = std::function<void()>;

    static void Register(std::string name, Builder builder);
    // A content key under which the scene can also be loaded (the boot scene loads by key).
    static void RegisterKey(std::string key, std::string sceneName);
    static bool Exists(std::string_view name);

    // Replaces the current scene at the end of this frame. Unknown names are refused with a
    // log error and false; the current scene stays.
    static bool LoadScene(std::string_view name);
    // Loads through the content key, asynchronously: the scene replaces the current one at the
    // end of the next frame.
    static bool LoadSceneByKey(std::string_view key);

    static const std::string& ActiveSceneName();
    static int ActiveSceneHandle();
    // Number of scene loads completed in this process.
    static int LoadCount();

    // Called by the frame loop after deferred destruction.
    static void ProcessPendingLoad();
    // Builds `name` at once (start-up and tests); false if unknown.
    static bool LoadSceneImmediate(std::string_view name);
    // Forgets registrations and the active scene: tests only.
    static void ResetForTests();
};

}  // namespace Engine
