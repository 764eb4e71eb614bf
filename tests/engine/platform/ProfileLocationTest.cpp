/*
 * Checks how a profile directory is chosen and how it is made ready for use. The choice is tested
 * with tables of inputs to ResolveDirectory and an environment held in a map, so the process's own
 * XDG_DATA_HOME and HOME play no part. Prepare then works on real directories under a
 * TempDirectory, and its result is opened and saved as a PreferenceStore. Failures are matched by
 * a fragment of the error text, so rewording those messages can break these tests.
 */
#include "engine/platform/ProfileLocation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>

#include "engine/platform/PreferenceStore.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Testing::TempDirectory;
using Testing::WriteBytes;

// The lambda owns the map, so it may outlive the caller's. A missing name gives nullopt while a
// name set to "" gives an empty string, which lets a case tell unset from empty.
ProfileLocation::Environment FakeEnvironment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
        const auto found = variables.find(std::string(name));
        if (found == variables.end()) return std::nullopt;
        return found->second;
    };
}

TEST(ProfileLocationTest, ResolvesTheExplicitDirectoryThenXdgDataHomeThenHome) {
    // Base for the relative case: "p2/../p1" has to come out as cwd / "p1", with the ".." folded
    // away although no p2 is made here.
    const fs::path cwd = fs::current_path();
    const struct {
        const char* name;
        std::optional<fs::path> explicitDirectory;
        std::map<std::string, std::string> environment;
        fs::path expected;
    } cases[] = {
        {"explicit wins",
         fs::path("/data/profiles/p1"),
         {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}},
         "/data/profiles/p1"},
        {"relative explicit from the working directory", fs::path("p2/../p1"), {}, cwd / "p1"},
        {"xdg data home", std::nullopt, {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/xdg/halvane"},
        {"empty xdg data home",
         std::nullopt,
         {{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}},
         "/home/u/.local/share/halvane"},
        {"relative xdg data home",
         std::nullopt,
         {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/u"}},
         "/home/u/.local/share/halvane"},
        {"home alone", std::nullopt, {{"HOME", "/home/u"}}, "/home/u/.local/share/halvane"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        Result<fs::path> resolved =
            ProfileLocation::ResolveDirectory("halvane", entry.explicitDirectory, FakeEnvironment(entry.environment));
        // Value() below needs a success, so a failure here ends the whole test and the later cases
        // do not run; the trace names the case that stopped it.
        ASSERT_TRUE(resolved.IsOk()) << resolved.Error();
        EXPECT_EQ(resolved.Value(), entry.expected);
    }
}

TEST(ProfileLocationTest, ResolvingFailsWithoutAnyUsableDirectory) {
    const struct {
        const char* name;
        // An empty path is not the same as nullopt: it counts as an explicit choice, so the last
        // case fails even though its HOME is usable.
        std::optional<fs::path> explicitDirectory;
        std::map<std::string, std::string> environment;
        const char* expected;
    } cases[] = {
        {"nothing set", std::nullopt, {}, "XDG_DATA_HOME nor HOME"},
        {"relative home", std::nullopt, {{"HOME", "home/u"}}, "XDG_DATA_HOME nor HOME"},
        {"empty explicit", fs::path(), {{"HOME", "/home/u"}}, "empty"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        Result<fs::path> resolved =
            ProfileLocation::ResolveDirectory("halvane", entry.explicitDirectory, FakeEnvironment(entry.environment));
        ASSERT_FALSE(resolved.IsOk());
        EXPECT_NE(resolved.Error().find(entry.expected), std::string::npos) << resolved.Error();
    }
}

TEST(ProfileLocationTest, PrepareCreatesAPrivateDirectoryThatHoldsTheStore) {
    TempDirectory scratch;
    // Neither "deep" nor "data" is made here, so Prepare has to create the parents as well as the
    // last directory.
    const fs::path dataHome = scratch.Path() / "deep" / "data";
    Result<ProfileLocation> location =
        ProfileLocation::Prepare("halvane", std::nullopt, FakeEnvironment({{"XDG_DATA_HOME", dataHome.string()}}));
    ASSERT_TRUE(location.IsOk()) << location.Error();

    EXPECT_EQ(location.Value().Directory(), dataHome / "halvane");
    EXPECT_EQ(location.Value().StoreFile(), dataHome / "halvane" / "profile.db");
    // The mask drops the set-id and sticky bits, which a directory may inherit from its parent:
    // 02700 & 0777 is still 0700.
    EXPECT_EQ(fs::status(location.Value().Directory()).permissions() & fs::perms::all, fs::perms::owner_all);
    // Counts the entries, and has to run before the store is opened below, which puts its own file
    // in this directory.
    EXPECT_EQ(std::distance(fs::directory_iterator(location.Value().Directory()), fs::directory_iterator()), 0)
        << "the write check leaves nothing behind";

    Result<PreferenceStore> store = PreferenceStore::Open(location.Value().StoreFile());
    ASSERT_TRUE(store.IsOk()) << store.Error();
    store.Value().SetInt("coins", 1);
    EXPECT_TRUE(store.Value().Save().IsOk());

    // A second run finds the directory already there with a store in it. Passing it explicitly
    // with an empty environment shows that neither variable is needed then.
    Result<ProfileLocation> again =
        ProfileLocation::Prepare("halvane", location.Value().Directory(), FakeEnvironment({}));
    ASSERT_TRUE(again.IsOk()) << again.Error();
    EXPECT_EQ(again.Value().Directory(), location.Value().Directory());
}

TEST(ProfileLocationTest, PrepareFailsClearlyWhereTheDirectoryCannotBeMadeOrWritten) {
    TempDirectory scratch;
    // Serves two cases: as the parent of the wanted directory it makes creation fail, and as the
    // directory itself it is found to be of the wrong kind.
    const fs::path file = scratch.Path() / "a-file";
    WriteBytes(file, "x");
    const fs::path readOnly = scratch.Path() / "read-only";
    fs::create_directory(readOnly);
    // Mode 0500: the directory can still be entered and listed, so what fails is making a file in
    // it.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);

    const struct {
        const char* name;
        fs::path directory;
        const char* expected;
        // True where the failure rests on permission bits alone; such a case is skipped when the
        // tests run as root.
        bool rootCanWrite;
    } cases[] = {
        {"under a regular file", file / "profile", "cannot create the profile directory", false},
        {"a regular file", file, "is not a directory", false},
        {"read-only directory", readOnly, "cannot write in the profile directory", true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Permission bits do not stop root.
        if (entry.rootCanWrite && ::geteuid() == 0) continue;
        Result<ProfileLocation> location = ProfileLocation::Prepare("halvane", entry.directory, FakeEnvironment({}));
        ASSERT_FALSE(location.IsOk());
        EXPECT_NE(location.Error().find(entry.expected), std::string::npos) << location.Error();
        EXPECT_NE(location.Error().find(entry.directory.string()), std::string::npos) << location.Error();
    }
}

}  // namespace
}  // namespace Engine
