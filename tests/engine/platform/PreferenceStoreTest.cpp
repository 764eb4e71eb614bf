/*
 * Tests the preference store against real SQLite files in a scratch directory that each test has
 * to itself. The usual path is to set values, save, let the store go and open another on the same
 * file to see what reached it. A raw connection plays another program that locks, alters or
 * inspects the file, and ShimVfs limits the free space and holds back flushes. Child processes
 * show what is left when a process ends without closing. Two parameterised suites run over
 * unusable files: a writable open moves them aside, a read-only open refuses and leaves them.
 */
#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/engine/platform/ShimVfs.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/RawConnection.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using ::Testing::LogRecorder;
using ::Testing::RawConnection;
using Testing::ReadBytes;
using Testing::TempDirectory;
using Testing::WriteBytes;

// Nothing creates prefs.db until a test opens or writes it. The listing helpers look at the whole
// directory, so logs, copies and moved files beside the store are seen as well.
class PreferenceStoreTest : public ::testing::Test {
protected:
    fs::path File() const { return _directory.Path() / "prefs.db"; }

    // gtest's ASSERT macros cannot be used in a function that returns a value, so a failed open is
    // recorded with its error by EXPECT_TRUE. The store is moved out of the result.
    PreferenceStore OpenStore() const {
        Result<PreferenceStore> opened = PreferenceStore::Open(File());
        EXPECT_TRUE(opened.IsOk()) << opened.Error();
        return std::move(opened).Value();
    }

    // The moved-aside databases, not the logs that moved with them.
    std::vector<fs::path> MovedAsideFiles() const {
        // The last group is the number that tells apart files moved within one second. The whole
        // name has to match, so a log ending in -wal is left out.
        static const std::regex MOVED_ASIDE(R"(prefs\.db\.corrupt-\d{8}T\d{6}Z(-\d+)?)");
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(_directory.Path())) {
            if (std::regex_match(entry.path().filename().string(), MOVED_ASIDE)) found.push_back(entry.path());
        }
        return found;
    }

    // Every file in the directory with its bytes, to show that nothing was created, moved or
    // written.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(_directory.Path())) {
            files[entry.path().filename().string()] = ReadBytes(entry.path());
        }
        return files;
    }
    // For directories in use, where the set of files matters but their bytes may change.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& [name, bytes] : Snapshot()) names.insert(name);
        return names;
    }

    TempDirectory _directory;
};

TEST_F(PreferenceStoreTest, AnyKeyAndValueReadBackAfterReopening) {
    // The lengths of texts with a zero byte are given, since a plain literal would end at that
    // byte. The key "zero" is what "zero\0byte" would shrink to if it were cut there, and the two
    // would then overwrite each other.
    const std::vector<std::pair<std::string, std::int64_t>> ints = {
        {"plain", 42},
        {"", -1},
        {"'; DROP TABLE preferences; --", 7},
        {"quote ' and \" and ?1 and %_", 0},
        {std::string("zero\0byte", 9), std::numeric_limits<std::int64_t>::max()},
        {"zero", std::numeric_limits<std::int64_t>::min()},
        {std::string(2000, 'k'), 3},
    };
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"Ünïcødé ключ 鍵", "{\"Rollie\":true}"},
        {"empty", ""},
        {"binary", std::string("a\0b\xff", 4)},
        {"long", std::string(100000, 'v')},
    };
    {
        PreferenceStore store = OpenStore();
        for (const auto& [key, value] : ints) store.SetInt(key, value);
        for (const auto& [key, value] : texts) store.SetString(key, value);
        ASSERT_TRUE(store.Save().IsOk());
    }
    PreferenceStore store = OpenStore();
    for (const auto& [key, value] : ints) {
        EXPECT_TRUE(store.HasKey(key)) << key;
        // None of the stored numbers is 99, so a lost key cannot pass by way of the default.
        EXPECT_EQ(store.GetInt(key, 99), value) << key;
    }
    for (const auto& [key, value] : texts) EXPECT_EQ(store.GetString(key, "default"), value) << key;
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_EQ(store.GetInt("missing", 5), 5);
    EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
}

TEST_F(PreferenceStoreTest, ReadingTheOtherKindGivesTheDefault) {
    {
        PreferenceStore store = OpenStore();
        store.SetInt("number", 5);
        store.SetString("text", "12");
        store.SetInt("changed", 1);
        // The last set decides the kind: this key ends as a text and its earlier number is gone.
        store.SetString("changed", "now a text");
        ASSERT_TRUE(store.Save().IsOk());
    }
    PreferenceStore store = OpenStore();
    EXPECT_EQ(store.GetString("number", "default"), "default");
    // The text "12" looks like a number but is not converted, so the default comes back.
    EXPECT_EQ(store.GetInt("text", -3), -3);
    EXPECT_EQ(store.GetInt("changed", -3), -3);
    EXPECT_EQ(store.GetString("changed", ""), "now a text");
    EXPECT_TRUE(store.HasKey("number"));
    EXPECT_TRUE(store.HasKey("text"));
}

TEST_F(PreferenceStoreTest, ChangesReachTheFileOnlyWhenSaved) {
    LogRecorder log;
    {
        PreferenceStore store = OpenStore();
        store.SetInt("saved", 1);
        ASSERT_TRUE(store.Save().IsOk());

        store.SetInt("saved", 2);
        store.SetString("unsaved", "x");
        EXPECT_EQ(store.GetInt("saved", 0), 2) << "reads see pending changes";
        EXPECT_TRUE(store.HasUnsavedChanges());

        // A second store on the same file while the first is still open sees the saved 1 and not
        // the pending 2.
        PreferenceStore other = OpenStore();
        EXPECT_EQ(other.GetInt("saved", 0), 1);
        EXPECT_FALSE(other.HasKey("unsaved"));
    }
    PreferenceStore store = OpenStore();
    EXPECT_EQ(store.GetInt("saved", 0), 1);
    EXPECT_FALSE(store.HasKey("unsaved"));
    // Of the two stores closed in the block above only the first had changes pending, hence one
    // warning.
    EXPECT_EQ(log.Only(LogLevel::Warning).size(), 1u) << "dropping unsaved changes is reported";
}

TEST_F(PreferenceStoreTest, DeletionsAreSaved) {
    {
        PreferenceStore store = OpenStore();
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetString("c", "3");
        ASSERT_TRUE(store.Save().IsOk());
        store.DeleteKey("a");
        // Deleting a key that does not exist is no error and does not spoil the save that follows.
        store.DeleteKey("never there");
        EXPECT_FALSE(store.HasKey("a"));
        ASSERT_TRUE(store.Save().IsOk());
    }
    {
        PreferenceStore store = OpenStore();
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b", 0), 2);
        // Everything before DeleteAll goes; what is set after it in the same batch stays.
        store.SetInt("before", 1);
        store.DeleteAll();
        // The file still holds b at this point, so the answer comes from the pending deletion.
        EXPECT_FALSE(store.HasKey("b"));
        store.SetInt("after", 4);
        ASSERT_TRUE(store.Save().IsOk());
    }
    PreferenceStore store = OpenStore();
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_FALSE(store.HasKey("before"));
    EXPECT_EQ(store.GetInt("after", 0), 4);
}

TEST_F(PreferenceStoreTest, FailedSaveKeepsTheChangesForTheNextSave) {
    PreferenceStore store = OpenStore();
    store.SetInt("kept", 1);
    {
        RawConnection other(File());
        // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything. The store
        // can still read but its save cannot get the lock until the ROLLBACK.
        other.Exec("BEGIN IMMEDIATE");
        Status saved = store.Save();
        EXPECT_FALSE(saved.IsOk());
        EXPECT_NE(saved.Error().find(File().string()), std::string::npos) << saved.Error();
        EXPECT_TRUE(store.HasUnsavedChanges());
        other.Exec("ROLLBACK");
    }
    ASSERT_TRUE(store.Save().IsOk());
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(OpenStore().GetInt("kept", 0), 1);
}

TEST_F(PreferenceStoreTest, FailedSaveReportsSQLitesOwnMessage) {
    PreferenceStore store = OpenStore();
    store.SetInt("coins", 1);
    ASSERT_TRUE(store.Save().IsOk());
    {
        // Changed behind the store's back, so that the save's own statement cannot be prepared.
        RawConnection other(File());
        other.Exec("DROP TABLE preferences");
        // The new table has no unique key, so an ON CONFLICT clause on key has nothing to refer to
        // and SQLite's message names that clause.
        other.Exec("CREATE TABLE preferences (key TEXT, value)");
    }
    store.SetInt("coins", 2);
    // The first save finds the change while it runs; the second already knows the new table and
    // fails as it prepares its statements.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        Status saved = store.Save();
        ASSERT_FALSE(saved.IsOk());
        EXPECT_NE(saved.Error().find("ON CONFLICT"), std::string::npos) << saved.Error();
        // "not an error" is SQLite's text for success. It would appear here if the message were
        // fetched after the failed statement's error had been replaced.
        EXPECT_EQ(saved.Error().find("not an error"), std::string::npos) << saved.Error();
    }
}

TEST_F(PreferenceStoreTest, EntriesOfOtherKindsAreNamedAndStayInTheFileUntilReplaced) {
    {
        RawConnection other(File());
        // The value column allows NULL here, so that one row of each unsupported kind can be
        // stored.
        other.Exec("CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value)");
        other.Exec("INSERT INTO preferences VALUES ('real', 2.5), ('blob', x'00ff'), ('null', NULL), ('int', 3)");
    }
    LogRecorder log;
    {
        PreferenceStore store = OpenStore();
        EXPECT_FALSE(store.MovedAsideFile().has_value());
        // The integer row is supported and so is not listed.
        const std::map<std::string, std::string, std::less<>> expected = {
            {"blob", "BLOB"}, {"null", "NULL"}, {"real", "REAL"}};
        EXPECT_EQ(store.UnsupportedEntries(), expected);
        EXPECT_FALSE(store.HasKey("real"));
        EXPECT_EQ(store.GetInt("int", 0), 3);
        const auto warnings = log.Only(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        const std::string named[] = {"\"real\" (REAL)", "\"blob\" (BLOB)", "\"null\" (NULL)", File().string()};
        for (const std::string& name : named) {
            EXPECT_NE(warnings[0].find(name), std::string::npos) << warnings[0];
        }

        store.SetInt("real", 1);
        store.DeleteKey("blob");
        // Of the three entries, "real" was replaced and "blob" deleted, which leaves "null". The
        // list follows pending changes and does not wait for the save.
        EXPECT_EQ(store.UnsupportedEntries().size(), 1u);
        ASSERT_TRUE(store.Save().IsOk());
        store.SetInt("int", 4);
        ASSERT_TRUE(store.Save().IsOk());
    }
    RawConnection file(File());
    // quote() gives the value as an SQL literal, which tells the integer 1 from the text '1' and a
    // stored NULL from a row that is not there.
    EXPECT_EQ(file.Query("SELECT quote(value) FROM preferences WHERE key = 'real'"), "1");
    EXPECT_EQ(file.Query("SELECT quote(value) FROM preferences WHERE key = 'blob'"), "(none)");
    EXPECT_EQ(file.Query("SELECT quote(value) FROM preferences WHERE key = 'null'"), "NULL")
        << "a save of other keys leaves it alone";

    PreferenceStore store = OpenStore();
    // DeleteAll also covers the entries the store cannot read; the count of 0 shows that the
    // "null" row went with the others.
    store.DeleteAll();
    EXPECT_TRUE(store.UnsupportedEntries().empty());
    ASSERT_TRUE(store.Save().IsOk());
    EXPECT_EQ(file.Query("SELECT count(*) FROM preferences"), "0");
}

TEST_F(PreferenceStoreTest, CopyAsideHoldsEverythingSavedAndIsMadeOnceForTheSameContents) {
    {
        RawConnection other(File());
        other.Exec("CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value)");
        other.Exec("INSERT INTO preferences VALUES ('real', 2.5)");
    }
    PreferenceStore store = OpenStore();
    store.SetInt("coins", 5);
    store.SetString("name", "saved");
    ASSERT_TRUE(store.Save().IsOk());
    // Leaves 6 pending while the file holds 5, so the copy shows which of the two it was made
    // from.
    store.SetInt("coins", 6);

    Result<fs::path> first = store.KeepCopyAside("kept");
    ASSERT_TRUE(first.IsOk()) << first.Error();
    const std::regex name(R"(prefs\.db\.kept-\d{8}T\d{6}Z(-\d+)?)");
    EXPECT_EQ(first.Value().parent_path(), File().parent_path());
    EXPECT_TRUE(std::regex_match(first.Value().filename().string(), name)) << first.Value();
    {
        RawConnection copied(first.Value());
        EXPECT_EQ(copied.Query("SELECT quote(value) FROM preferences WHERE key = 'coins'"), "5")
            << "what is saved, not what is pending";
        EXPECT_EQ(copied.Query("SELECT quote(value) FROM preferences WHERE key = 'name'"), "'saved'");
        EXPECT_EQ(copied.Query("SELECT quote(value) FROM preferences WHERE key = 'real'"), "2.5");
    }
    // The suffix marks a copy still being made, so none may be left once the call has returned.
    for (const std::string& file : Names()) EXPECT_FALSE(file.ends_with(".partial")) << file;

    // A run killed between making its copy and going on asks again at the next start.
    Result<fs::path> again = store.KeepCopyAside("kept");
    ASSERT_TRUE(again.IsOk()) << again.Error();
    EXPECT_EQ(again.Value(), first.Value()) << "the same contents are not copied twice";
    // The label is part of the file name, and an equal copy under another label does not count as
    // this one.
    Result<fs::path> otherLabel = store.KeepCopyAside("other");
    ASSERT_TRUE(otherLabel.IsOk()) << otherLabel.Error();
    EXPECT_NE(otherLabel.Value(), first.Value());

    // Puts the pending 6 into the file, so that its contents now differ from the first copy.
    ASSERT_TRUE(store.Save().IsOk());
    Result<fs::path> changed = store.KeepCopyAside("kept");
    ASSERT_TRUE(changed.IsOk()) << changed.Error();
    EXPECT_NE(changed.Value(), first.Value()) << "other contents get a copy of their own";
    // Both copies can fall in the same second, in which case a number at the end of the name keeps
    // them apart.
    EXPECT_TRUE(std::regex_match(changed.Value().filename().string(), name)) << changed.Value();
    EXPECT_EQ(RawConnection(changed.Value()).Query("SELECT quote(value) FROM preferences WHERE key = 'coins'"), "6");
    EXPECT_EQ(OpenStore().GetInt("coins", 0), 6) << "the store goes on as before";
}

TEST_F(PreferenceStoreTest, ReadOnlyOpenReadsWhatIsSavedAndChangesNothing) {
    {
        PreferenceStore store = OpenStore();
        store.SetInt("coins", 5);
        ASSERT_TRUE(store.Save().IsOk());
    }
    // Taken once the writer has closed, when its log has been folded back, so whatever the reader
    // creates or touches shows as a difference.
    const auto closed = Snapshot();
    {
        Result<PreferenceStore> reader = PreferenceStore::OpenReadOnly(File());
        ASSERT_TRUE(reader.IsOk()) << reader.Error();
        EXPECT_EQ(reader.Value().GetInt("coins", 0), 5);
        // Setting a value is accepted in memory even here; the refusal comes from Save.
        reader.Value().SetInt("coins", 6);
        Status saved = reader.Value().Save();
        ASSERT_FALSE(saved.IsOk());
        EXPECT_NE(saved.Error().find("reading only"), std::string::npos) << saved.Error();
    }
    EXPECT_EQ(Snapshot(), closed) << "no log or index made beside it, not a byte written";

    // A running game: its latest save is still in the log beside the file.
    PreferenceStore writer = OpenStore();
    writer.SetInt("coins", 7);
    ASSERT_TRUE(writer.Save().IsOk());
    const auto running = Names();
    Result<PreferenceStore> reader = PreferenceStore::OpenReadOnly(File());
    ASSERT_TRUE(reader.IsOk()) << reader.Error();
    EXPECT_EQ(reader.Value().GetInt("coins", 0), 7);
    // Names only: the files beside a database in use are not fixed byte for byte as those of a
    // closed one are.
    EXPECT_EQ(Names(), running);
}

TEST_F(PreferenceStoreTest, OpenFailsClearlyWhereNoStoreCanBe) {
    // Besides the reason, the message must contain the path that was asked for.
    const struct {
        const char* name;
        fs::path file;
        const char* expected;
    } cases[] = {
        {"missing directory", _directory.Path() / "absent" / "prefs.db", "does not exist"},
        {"file is a directory", _directory.Path(), "is a directory"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        Result<PreferenceStore> opened = PreferenceStore::Open(entry.file);
        ASSERT_FALSE(opened.IsOk());
        EXPECT_NE(opened.Error().find(entry.expected), std::string::npos) << opened.Error();
        EXPECT_NE(opened.Error().find(entry.file.string()), std::string::npos) << opened.Error();
    }
    // A refused open must not have created the missing directory on its way.
    EXPECT_FALSE(fs::exists(_directory.Path() / "absent"));
}

// Opened in a child that an alarm ends, so that a store that waits on a pipe fails the test
// instead of hanging it. Exit 0: refused with `expected` in the message.
void ExpectRefusedWithin5Seconds(const fs::path& file, bool readOnly, const std::string& expected) {
    // The signal of the alarm ends the child without an exit code, so waiting too long fails the
    // check just as a wrong answer does. Exit 1 means that the file was opened, exit 2 that it was
    // refused with a message lacking the reason or the path. _Exit leaves at once, without running
    // the exit handlers the child shares with the test program.
    EXPECT_EXIT(
        {
            ::alarm(5);
            Result<PreferenceStore> opened =
                readOnly ? PreferenceStore::OpenReadOnly(file) : PreferenceStore::Open(file);
            if (opened.IsOk()) std::_Exit(1);
            std::_Exit(opened.Error().find(expected) != std::string::npos &&
                               opened.Error().find(file.string()) != std::string::npos
                           ? 0
                           : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(PreferenceStoreTest, OnlyARegularFileIsOpenedAndALinkIsNeverFollowed) {
    TempDirectory elsewhere;
    const fs::path target = elsewhere.Path() / "prefs.db";
    {
        PreferenceStore store = PreferenceStore::Open(target).Value();
        store.SetInt("coins", 5);
        ASSERT_TRUE(store.Save().IsOk());
    }
    const std::string before = ReadBytes(target);
    const fs::path fifo = _directory.Path() / "fifo.db";
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here. This is the case that needs the child and its alarm.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The link takes the place where the store's own file would be, while its target is a
    // perfectly good store.
    const fs::path link = File();
    fs::create_symlink(target, link);

    const struct {
        const char* name;
        fs::path file;
        const char* expected;
    } cases[] = {
        {"a named pipe", fifo, "named pipe"},
        {"a link to a store in another directory", link, "symbolic link"},
        {"a device", "/dev/null", "device"},
    };
    for (const auto& c : cases) {
        // Both ways of opening must refuse, since a read-only open could hang on the pipe or
        // follow the link as well.
        for (bool readOnly : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (readOnly ? ", read only" : ""));
            ExpectRefusedWithin5Seconds(c.file, readOnly, c.expected);
        }
    }
    EXPECT_EQ(ReadBytes(target), before) << "nothing written through the link";
    EXPECT_TRUE(MovedAsideFiles().empty()) << "a file that is no store of ours is refused, not set aside";
    EXPECT_TRUE(fs::is_symlink(link));

    // A link further up the path is the player's own arrangement (a home kept on another disk).
    const fs::path linkedDirectory = _directory.Path() / "linked";
    fs::create_directory_symlink(elsewhere.Path(), linkedDirectory);
    Result<PreferenceStore> throughLink = PreferenceStore::Open(linkedDirectory / "prefs.db");
    ASSERT_TRUE(throughLink.IsOk()) << throughLink.Error();
    EXPECT_EQ(throughLink.Value().GetInt("coins", 0), 5);
}

TEST_F(PreferenceStoreTest, CopiesLeftUnfinishedByAKillAreRemovedAtTheNextOpen) {
    { OpenStore(); }
    // An unfinished copy ends in .partial, or in .partial followed by the suffix of one of
    // SQLite's own side files.
    const std::vector<std::string> unfinished = {"prefs.db.unreadable-20260101T000000Z.partial",
                                                 "prefs.db.unreadable-20260101T000000Z.partial-journal",
                                                 "prefs.db.kept-20260101T000000Z-2.partial-wal"};
    // Three near misses: a finished copy without the suffix, an unfinished copy of another
    // database, and a name in which .partial is not the end of a copy's name.
    const std::vector<std::string> kept = {"prefs.db.unreadable-20260101T000000Z", "other.db.x.partial",
                                           "prefs.db.partial-notes"};
    for (const std::string& name : unfinished) WriteBytes(_directory.Path() / name, "half");
    for (const std::string& name : kept) WriteBytes(_directory.Path() / name, "whole");
    {
        Result<PreferenceStore> reader = PreferenceStore::OpenReadOnly(File());
        ASSERT_TRUE(reader.IsOk()) << reader.Error();
    }
    for (const std::string& name : unfinished)
        EXPECT_TRUE(fs::exists(_directory.Path() / name)) << "a dump removes nothing";
    { OpenStore(); }
    for (const std::string& name : unfinished) EXPECT_FALSE(fs::exists(_directory.Path() / name)) << name;
    for (const std::string& name : kept) EXPECT_EQ(ReadBytes(_directory.Path() / name), "whole") << name;
}

TEST_F(PreferenceStoreTest, AFullDiskIsNamedAtOpenAndSavesGoOnOnceTheLogIsFoldedBack) {
    Testing::ShimVfs disk;
    {
        PreferenceStore store = OpenStore();
        store.SetString("notes", std::string(2000, 'n'));
        ASSERT_TRUE(store.Save().IsOk());
    }
    disk.SetFreeBytes(0);
    Result<PreferenceStore> refused = PreferenceStore::Open(File());
    ASSERT_FALSE(refused.IsOk());
    EXPECT_NE(refused.Error().find("the disk is full"), std::string::npos) << refused.Error();
    EXPECT_TRUE(MovedAsideFiles().empty()) << "a full disk says nothing about the file";

    disk.SetFreeBytes(std::nullopt);
    PreferenceStore store = OpenStore();
    // Room for the log to grow by a few saves, and no more: every save adds to it until a
    // checkpoint folds it back into the file.
    disk.SetFreeBytes(48 * 1024);
    // Forty saves carry at least 80,000 bytes of notes, while only 49,152 bytes are free. They
    // cannot all fit in the log, so the loop passes only if the log is folded back and used again.
    // The letter changes with each save, so the notes are new every time.
    for (int save = 1; save <= 40; ++save) {
        store.SetInt("coins", save);
        store.SetString("notes", std::string(2000, static_cast<char>('a' + save % 26)));
        Status saved = store.Save();
        ASSERT_TRUE(saved.IsOk()) << "save " << save << ": " << saved.Error();
    }
    // Without a refusal the loop would have shown only that there was room enough.
    EXPECT_GT(disk.Refusals(), 0) << "the disk did fill up on the way";
    disk.SetFreeBytes(std::nullopt);
    EXPECT_EQ(OpenStore().GetInt("coins", 0), 40) << "the newest value is on the device";
}

TEST_F(PreferenceStoreTest, BackgroundSavesGoOutInOrderOffTheCallersThreadAndTheCloseWaitsForThem) {
    Testing::ShimVfs disk;
    {
        PreferenceStore store = OpenStore();
        // With flushes held, the writer stays inside its save for as long as the checks below
        // need, so they do not depend on timing.
        disk.HoldSyncs();
        store.SetInt("coins", 1);
        store.SetInt("first", 1);
        store.SaveInBackground();
        ASSERT_TRUE(disk.WaitForHeldSyncs(1)) << "the writer thread is flushing";
        // A batch handed to the writer counts as unsaved until it has reached the file.
        EXPECT_TRUE(store.HasUnsavedChanges());
        // The second batch contradicts the first on both keys. Written in the wrong order, it
        // would leave coins at 1 and bring "first" back.
        store.SetInt("coins", 2);
        store.DeleteKey("first");
        store.SaveInBackground();
        EXPECT_FALSE(disk.AnySyncGaveUp()) << "the caller never waited on the flush";
        EXPECT_EQ(store.GetInt("coins", 0), 2) << "reads see what was handed over";
        // The flush has to be released from another thread, because this one will be waiting in
        // the store's close.
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            disk.LetSyncsGo();
        });
        // Joining here would release the flush before the close begins, and the close would have
        // nothing to wait for. The thread uses only disk, which is declared outside this block.
        release.detach();
        // The store closes here, while the writer still waits on the held flush.
    }
    EXPECT_FALSE(disk.AnySyncGaveUp());
    {
        PreferenceStore store = OpenStore();
        EXPECT_EQ(store.GetInt("coins", 0), 2) << "the later batch went out after the earlier one";
        EXPECT_FALSE(store.HasKey("first"));

        disk.HoldSyncs();
        store.SetInt("coins", 3);
        store.SaveInBackground();
        ASSERT_TRUE(disk.WaitForHeldSyncs(1));
        // Set while the batch with 3 is still being flushed, so the save below has to come after
        // it for 4 to last.
        store.SetInt("coins", 4);
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            disk.LetSyncsGo();
        });
        ASSERT_TRUE(store.Save().IsOk()) << "a save waits for the writer, then goes out after it";
        // Unlike above, the thread can be joined: the save has returned, so the flush was already
        // released.
        release.join();
        EXPECT_FALSE(store.HasUnsavedChanges());
    }
    EXPECT_EQ(OpenStore().GetInt("coins", 0), 4);

    // A background batch that fails is kept for the next save.
    PreferenceStore store = OpenStore();
    disk.SetFreeBytes(0);
    store.SetString("notes", std::string(20000, 'x'));
    store.SaveInBackground();
    // The disk is still full, so this save fails as well, and the notes handed to the background
    // have to be among the unsaved changes afterwards.
    Status saved = store.Save();
    ASSERT_FALSE(saved.IsOk());
    EXPECT_NE(saved.Error().find("the disk is full"), std::string::npos) << saved.Error();
    EXPECT_TRUE(store.HasUnsavedChanges());
    disk.SetFreeBytes(std::nullopt);
    ASSERT_TRUE(store.Save().IsOk());
    EXPECT_EQ(OpenStore().GetString("notes", "").size(), 20000u);
}

TEST_F(PreferenceStoreTest, LockedFileIsNotTakenForDamage) {
    RawConnection other(File());
    other.Exec("CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
    other.Exec("INSERT INTO preferences VALUES ('coins', 10)");
    // In the rollback-journal mode of a file made elsewhere, a pending write shuts readers out.
    other.Exec("BEGIN EXCLUSIVE");
    other.Exec("INSERT INTO preferences VALUES ('oil', 3)");

    Result<PreferenceStore> opened = PreferenceStore::Open(File());
    EXPECT_FALSE(opened.IsOk());
    // Being unable to read a locked file says nothing about its contents, and moving it would take
    // it away from the program that is writing it.
    EXPECT_TRUE(MovedAsideFiles().empty());
    other.Exec("ROLLBACK");
    // The rollback drops the pending row and the lock, and the same file then opens with its
    // earlier value.
    EXPECT_EQ(OpenStore().GetInt("coins", 0), 10);
}

// Writing the file through a store and then damaging it on disk, or writing something else there.
struct Damage {
    // Becomes the last part of the test's name, for which gtest allows only letters, digits and
    // underscores.
    const char* name;
    // A plain function pointer, so a lambda can be used as long as it captures nothing.
    void (*make)(const fs::path& file);
};

void WriteGarbage(const fs::path& file) {
    // The fixed seed gives the same bytes in every run.
    std::mt19937 random(7);
    std::string bytes(8192, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    WriteBytes(file, bytes);
}

void WriteTruncatedStore(const fs::path& file) {
    {
        Result<PreferenceStore> opened = PreferenceStore::Open(file);
        ASSERT_TRUE(opened.IsOk()) << opened.Error();
        // Enough to span many pages, so that the cut loses some of them.
        for (int i = 0; i < 200; ++i) opened.Value().SetString("key" + std::to_string(i), std::string(200, 'x'));
        ASSERT_TRUE(opened.Value().Save().IsOk());
    }
    // With a log left beside it, SQLite could take lost pages from there and the cut would not be
    // damage.
    ASSERT_FALSE(fs::exists(fs::path(file.string() + "-wal"))) << "closing checkpoints the log";
    fs::resize_file(file, fs::file_size(file) / 2);
}

// The connection closes on return, so the file is complete before a test takes its bytes.
void ExecuteAll(const fs::path& file, std::initializer_list<const char*> statements) {
    RawConnection other(file);
    for (const char* statement : statements) other.Exec(statement);
}

// The table has the right name but not the columns key and value.
void WriteForeignTable(const fs::path& file) {
    ExecuteAll(file,
               {"CREATE TABLE preferences (name TEXT, data BLOB)", "INSERT INTO preferences VALUES ('coins', x'00')"});
}

// A sound database with no preferences table in it, so it belongs to something else.
void WriteOtherDatabase(const fs::path& file) {
    ExecuteAll(file, {"CREATE TABLE scores (player TEXT, points INTEGER)"});
}

// Tables and views that a save cannot write into, or that would change what it writes.
void WriteKeylessTable(const fs::path& file) {
    ExecuteAll(file, {"CREATE TABLE preferences (key TEXT, value)", "INSERT INTO preferences VALUES ('coins', 1)"});
}

void WriteView(const fs::path& file) {
    ExecuteAll(file, {"CREATE VIEW preferences AS SELECT 'coins' AS key, 1 AS value"});
}

// A column declared TEXT turns numbers into text as they are stored: 5 would become '5' and read
// back as the wrong kind.
void WriteTextTypedValues(const fs::path& file) {
    ExecuteAll(file, {"CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)"});
}

// The shape of the table is right, but the trigger aborts every insert.
void WriteTableWithTrigger(const fs::path& file) {
    ExecuteAll(file, {"CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)",
                      "CREATE TRIGGER refuse BEFORE INSERT ON preferences BEGIN SELECT RAISE(ABORT, 'no'); END"});
}

// Runs its test once for each Damage in the list below, in a fresh directory each time.
class DamagedStoreTest : public PreferenceStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsMovedAsideAndAFreshStoreStarts) {
    GetParam().make(File());
    // A failed ASSERT inside the helper only returns from the helper, so the test has to stop
    // itself here.
    ASSERT_FALSE(HasFatalFailure());
    const std::string original = ReadBytes(File());
    LogRecorder log;

    fs::path movedTo;
    {
        PreferenceStore store = OpenStore();
        ASSERT_TRUE(store.MovedAsideFile().has_value());
        movedTo = *store.MovedAsideFile();
        // key0 was in the truncated store. The new store starts empty and does not try to save
        // what is left of the old one.
        EXPECT_FALSE(store.HasKey("key0"));
        store.SetInt("coins", 12);
        ASSERT_TRUE(store.Save().IsOk());
    }

    EXPECT_EQ(movedTo.parent_path(), File().parent_path());
    // No number is allowed after the time here: the first file moved in a fresh directory has
    // nothing to be told apart from.
    EXPECT_TRUE(std::regex_match(movedTo.filename().string(), std::regex(R"(prefs\.db\.corrupt-\d{8}T\d{6}Z)")))
        << movedTo;
    EXPECT_TRUE(ReadBytes(movedTo) == original) << "the file is set aside as it was found";

    const auto errors = log.Only(LogLevel::Error);
    // One error in the log has to name both the file and the place it went to.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(File().string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(movedTo.string()), std::string::npos) << errors[0];

    PreferenceStore reopened = OpenStore();
    // The fresh store is itself a valid file, so opening it again moves nothing and the count of
    // moved files stays at one.
    EXPECT_FALSE(reopened.MovedAsideFile().has_value());
    EXPECT_EQ(reopened.GetInt("coins", 0), 12);
    EXPECT_EQ(MovedAsideFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreTest,
                         ::testing::Values(Damage{"GarbageBytes", &WriteGarbage},
                                           Damage{"TruncatedStore", &WriteTruncatedStore},
                                           Damage{"ForeignTable", &WriteForeignTable},
                                           Damage{"OtherDatabase", &WriteOtherDatabase},
                                           Damage{"KeylessTable", &WriteKeylessTable}, Damage{"View", &WriteView},
                                           Damage{"TextTypedValues", &WriteTextTypedValues},
                                           Damage{"TableWithTrigger", &WriteTableWithTrigger}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, TablesOfTheStoresShapeMadeElsewhereAreKept) {
    // The accepted variations: NULL allowed or not, another text type for the key, a table without
    // rowids. A BLOB column stores numbers and texts as they are given, unlike the TEXT column
    // that is refused above.
    const char* tables[] = {
        "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)",
        "CREATE TABLE preferences (key TEXT PRIMARY KEY, value)",
        "CREATE TABLE preferences (key VARCHAR(80) NOT NULL PRIMARY KEY, value BLOB) WITHOUT ROWID",
    };
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        fs::remove(File());
        {
            RawConnection other(File());
            other.Exec(table);
            // A further table in the file is no reason to refuse it.
            other.Exec("CREATE TABLE notes (text TEXT)");
            other.Exec("INSERT INTO preferences VALUES ('coins', 5)");
        }
        PreferenceStore store = OpenStore();
        EXPECT_FALSE(store.MovedAsideFile().has_value());
        EXPECT_EQ(store.GetInt("coins", 0), 5);
        // Replaces a number with a text, so the save has to update the existing row and change its
        // kind.
        store.SetString("coins", "12");
        EXPECT_TRUE(store.Save().IsOk());
    }
    EXPECT_TRUE(MovedAsideFiles().empty());
}

// Takes the same kind of parameter as DamagedStoreTest but expects the opposite outcome: the file
// stays where it is.
class ReadOnlyRefusalTest : public PreferenceStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(ReadOnlyRefusalTest, LeavesTheFileWhereAndAsItIs) {
    GetParam().make(File());
    ASSERT_FALSE(HasFatalFailure());
    const auto before = Snapshot();
    Result<PreferenceStore> reader = PreferenceStore::OpenReadOnly(File());
    ASSERT_FALSE(reader.IsOk());
    EXPECT_NE(reader.Error().find(File().string()), std::string::npos) << reader.Error();
    // The "Missing" case writes nothing, so an empty snapshot tells that the message has to speak
    // of an absent file instead of an unreadable one.
    EXPECT_NE(reader.Error().find(before.empty() ? "no such file" : "unreadable"), std::string::npos) << reader.Error();
    // For the missing file this also shows that a read-only open does not create one.
    EXPECT_EQ(Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadOnlyRefusalTest,
                         ::testing::Values(Damage{"Missing", [](const fs::path&) {}},
                                           Damage{"GarbageBytes", &WriteGarbage},
                                           Damage{"ForeignTable", &WriteForeignTable}, Damage{"View", &WriteView}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, RepeatedDamageNeverOverwritesAnEarlierCopy) {
    // Quick rounds land in the same second, so the names must be told apart by more than time.
    std::set<fs::path> movedTo;
    for (int round = 0; round < 3; ++round) {
        // The round number makes the contents differ, so a copy that had been overwritten would
        // show in the comparison.
        const std::string garbage = "not a database, round " + std::to_string(round) + std::string(200, '#');
        WriteBytes(File(), garbage);
        PreferenceStore store = OpenStore();
        ASSERT_TRUE(store.MovedAsideFile().has_value());
        // insert reports false for a path already in the set, which catches a name that is used
        // twice.
        EXPECT_TRUE(movedTo.insert(*store.MovedAsideFile()).second) << *store.MovedAsideFile();
        EXPECT_TRUE(ReadBytes(*store.MovedAsideFile()) == garbage) << *store.MovedAsideFile();
    }
    EXPECT_EQ(MovedAsideFiles().size(), 3u);
}

TEST_F(PreferenceStoreTest, LeftoverLogMovesWithTheDamagedFile) {
    // Replayed into the new store, a stale write-ahead log would bring back pages of the old file.
    WriteGarbage(File());
    const fs::path log(File().string() + "-wal");
    WriteBytes(log, "stale log");

    PreferenceStore store = OpenStore();
    ASSERT_TRUE(store.MovedAsideFile().has_value());
    // The log takes the database's new name plus -wal, so SQLite would still find the two as a
    // pair.
    EXPECT_EQ(ReadBytes(store.MovedAsideFile()->string() + "-wal"), "stale log");
    // The new store may have a log of its own under this name, so the bytes are checked and not
    // whether the file exists.
    EXPECT_NE(ReadBytes(log), "stale log");
}

// Death-test style: the child process opens and saves, then dies without closing anything.
using PreferenceStoreCrashDeathTest = PreferenceStoreTest;

TEST_F(PreferenceStoreCrashDeathTest, SavedChangesSurviveACrash) {
    // _Exit runs no destructors, so the child's store is not closed and its log is not folded
    // back. The 31 was set but not saved and must be gone, while the 30 has to be recovered from
    // what the child left on disk.
    EXPECT_EXIT(
        {
            PreferenceStore store = OpenStore();
            store.SetInt("coins", 30);
            store.SetString("name", "saved");
            if (!store.Save().IsOk()) std::_Exit(1);
            store.SetInt("coins", 31);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    PreferenceStore store = OpenStore();
    EXPECT_EQ(store.GetInt("coins", 0), 30);
    EXPECT_EQ(store.GetString("name", ""), "saved");
}

TEST_F(PreferenceStoreCrashDeathTest, SaveTornByACrashLeavesThePreviousValues) {
    // Two saves change both keys together, first to 1 and then to 2, so a save applied by halves
    // would show as two different values.
    EXPECT_EXIT(
        {
            PreferenceStore store = OpenStore();
            store.SetInt("a", 1);
            store.SetInt("b", 1);
            if (!store.Save().IsOk()) std::_Exit(1);
            store.SetInt("a", 2);
            store.SetInt("b", 2);
            if (!store.Save().IsOk()) std::_Exit(1);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // Cut into the last frame of the log, as a crash while writing it would.
    const fs::path log(File().string() + "-wal");
    // The log is still there only because the child ended without closing its store.
    ASSERT_TRUE(fs::exists(log));
    // A frame of the log is a 24-byte header and a whole page, so cutting 100 bytes spoils the
    // last frame alone. SQLite recovers up to the last complete commit, which is the first save,
    // and both keys read 1.
    fs::resize_file(log, fs::file_size(log) - 100);

    PreferenceStore store = OpenStore();
    EXPECT_FALSE(store.MovedAsideFile().has_value());
    EXPECT_EQ(store.GetInt("a", 0), 1);
    EXPECT_EQ(store.GetInt("b", 0), 1) << "one save is one transaction";
}

}  // namespace
}  // namespace Engine
