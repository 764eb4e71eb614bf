// Object templates: builder functions registered by name that make a ready-built object tree.
// The tree is built dormant and wakes (Awake, OnEnable, parents before children) only after
// every child exists, so components can find their children in Awake.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace Engine {

class GameObject;
class Transform;

class Templates {
public:
    // `builder` fills the given root (named after the template); `active` is the root's
    // active flag once built.
    using Builder = std::function<void(GameObject& root)>;

    static void Register(std::string name, Builder builder, bool active = true);
    // A template a networked session may make on another peer's word: only these are built for a
    // spawn a peer announces, so a peer cannot have any registered tree (a scene part, a camera rig)
    // built in every game of the session.
    static void RegisterSpawnable(std::string name, Builder builder, bool active = true);
    static bool Exists(std::string_view name);
    static bool IsSpawnable(std::string_view name);

    // Under `parent` (or at the scene root) with the local pose the builder gave the root.
    // Unknown names log an error and return null.
    static GameObject* Instantiate(std::string_view name, Transform* parent = nullptr);
    // At a world pose, optionally under `parent`.
    static GameObject* Instantiate(std::string_view name, Vector3 position, Quaternion rotation,
                                   Transform* parent = nullptr);

    // Builds one copy of `name` under a holder that is never active and destroys it at the end of the
    // frame: nothing in it wakes, but what its builder makes once a process and shares between copies
    // (models, pictures) is made now rather than at the first Instantiate. False for an unknown name.
    static bool Warm(std::string_view name);
    // The template's builder has run (Warm or Instantiate) since it was registered.
    static bool IsWarm(std::string_view name);

    static void ResetForTests();
};

}  // namespace Engine
