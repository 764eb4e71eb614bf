// A saved profile in a temporary directory with a GameState over it, for the suites that write it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/PersistenceController.h"

namespace Bench {

// Opens the preference store in a fresh directory, then creates the GameState and runs its Init.
// Destruction resets the world, closes the store and only then deletes the directory. When the
// store can't be opened the GameState still exists, so callers check Opened() first.
class ProfileOnDisk {
public:
    ProfileOnDisk() {
        std::string pattern = (std::filesystem::temp_directory_path() / "halvane-bench-XXXXXX").string();
        // mkdtemp fills in the X's in place; on failure _dir stays empty and Open is skipped.
        if (::mkdtemp(pattern.data()) != nullptr) _dir = pattern;
        _opened = !_dir.empty() && Core::PersistenceController::Open(_dir / "profile.db").IsOk();
        _gameState = Engine::GameObject::Create("GameState")->AddComponent<Core::GameState>();
        _gameState->Init();
    }
    ~ProfileOnDisk() {
        Engine::World::Current().Reset();
        static_cast<void>(Core::PersistenceController::Close());
        std::error_code ignored;
        if (!_dir.empty()) std::filesystem::remove_all(_dir, ignored);
    }
    bool Opened() const { return _opened; }
    Core::GameState& State() { return *_gameState; }

private:
    std::filesystem::path _dir;
    bool _opened = false;
    Core::GameState* _gameState = nullptr;
};

}  // namespace Bench
