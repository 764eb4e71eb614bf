// A saved profile in a temporary directory and a GameState over it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/PersistenceController.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogRecorder.h"

namespace Testing {

// Files beside the store whose names start with "<store file>.unreadable-": whole copies, not
// SQLite's files beside them or a copy still being written.
inline std::vector<std::filesystem::path> PreservedCopies(const std::filesystem::path& storeFile) {
    std::vector<std::filesystem::path> copies;
    const std::string prefix = storeFile.filename().string() + ".unreadable-";
    for (const auto& entry : std::filesystem::directory_iterator(storeFile.parent_path())) {
        const std::string name = entry.path().filename().string();
        const bool beside = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal") ||
                            name.ends_with(".partial");
        if (name.starts_with(prefix) && !beside) copies.push_back(entry.path());
    }
    return copies;
}

class ProfileFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "halvane-profile-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
        _dir = pattern;
        OpenStore();
    }
    void TearDown() override {
        CloseStore();
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
        EngineFixture::TearDown();
    }

    const std::filesystem::path& Directory() const { return _dir; }
    std::filesystem::path StoreFile() const { return _dir / "profile.db"; }
    void OpenStore() { ASSERT_TRUE(Core::PersistenceController::Open(StoreFile()).IsOk()); }
    // What a close loses is logged; the tests about it look at Close's answer themselves.
    static void CloseStore() { static_cast<void>(Core::PersistenceController::Close()); }
    // The store itself, for entries written behind the game's back.
    static Engine::PreferenceStore& Raw() { return *Core::PersistenceController::Preferences(); }
    static void SaveRaw() { ASSERT_TRUE(Raw().Save().IsOk()); }

    // A GameState as the main scene makes it, with its profile loaded.
    static Core::GameState* MakeGameState() {
        auto* gameState = Engine::GameObject::Create("GameState")->AddComponent<Core::GameState>();
        gameState->Init();
        return gameState;
    }
    // A new process on the same profile: a clean engine, the store opened afresh, a new GameState.
    Core::GameState* Restart() {
        ResetEngine();
        return MakeGameState();
    }
    // Between the cases of a table: the reset closes (and saves) the profile, so it is opened again.
    void ResetEngine() {
        EngineFixture::ResetEngine();
        OpenStore();
    }

    std::vector<std::filesystem::path> PreservedCopies() const { return Testing::PreservedCopies(StoreFile()); }

private:
    std::filesystem::path _dir;
};

}  // namespace Testing
