// Opening web addresses: which addresses are refused, that a headless run opens nothing, and that
// on the desktop the opener gets the address as its one argument, exactly as given.
#include "engine/platform/Browser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::Browser;

// A stand-in opener on PATH that writes its argument count and each argument, one per line.
class BrowserTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        const char* path = std::getenv("PATH");
        // Copied into a string before PATH is changed, since the pointer from getenv may not
        // survive setenv. An empty optional records that the variable was not set at all.
        _path = path ? std::optional<std::string>(path) : std::nullopt;
        const std::filesystem::path opener = _bin.Path() / Browser::OPENER;
        // Writes to a ".part" file and renames it when done, so the final name appears only with
        // its full content and a waiting test cannot read half of it.
        Engine::Testing::WriteBytes(opener, "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \"" +
                                                Opened().string() + ".part\"\nmv \"" + Opened().string() +
                                                ".part\" \"" + Opened().string() + "\"\n");
        ::chmod(opener.c_str(), 0755);
        ::setenv("PATH", (_bin.Path().string() + ":/usr/bin:/bin").c_str(), 1);
    }
    // PATH belongs to the whole process, so the saved value goes back before later tests run.
    void TearDown() override {
        if (_path) ::setenv("PATH", _path->c_str(), 1);
        EngineFixture::TearDown();
    }

    // Lives in a directory apart from the opener's, which lets a test use that directory as a PATH
    // with no opener in it.
    std::filesystem::path Opened() const { return _out.Path() / "opened"; }
    // What the opener was given, once it has run (empty when it did not run within a few seconds).
    std::string WaitForOpened() const {
        // The opener runs as its own process, so its result has to be polled for: up to 500 waits
        // of 10 ms, 5 s at most, ending as soon as the file appears.
        for (int i = 0; i < 500 && !std::filesystem::exists(Opened()); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::filesystem::exists(Opened()) ? Engine::Testing::ReadBytes(Opened()) : "";
    }

    Engine::Testing::TempDirectory _bin, _out;
    std::optional<std::string> _path;
};

TEST_F(BrowserTest, OnlyPlainHttpAndHttpsAddressesAreOpened) {
    struct Case {
        std::string url;
        const char* refusal;  // part of the reason, or null when accepted
    };
    // Schemes match in either case, and a leading dash, which a program could take for an option,
    // already fails the scheme check. The last row adds MAX_URL letters to a prefix of 20
    // characters, so it is 20 over the limit.
    const Case cases[] = {
        {"https://example.com/invite?code=a1", nullptr},
        {"HTTP://Example.com", nullptr},
        {"https://example.com/a;b$(c)'d'&e|f", nullptr},  // characters a shell would read are only text here
        {"ftp://example.com/file", "only http and https"},
        {"javascript:alert(1)", "only http and https"},
        {"file:///etc/passwd", "only http and https"},
        {"-https://example.com", "only http and https"},
        {"", "only http and https"},
        {"https://", "no host"},
        {"https:///path", "no host"},
        {"https://example.com/a b", "blank or a control"},
        {"https://example.com/\n--help", "blank or a control"},
        {"https://example.com/" + std::string(Browser::MAX_URL, 'a'), "at most 2048"},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters so that the overlong address does not flood the failure message.
        SCOPED_TRACE(c.url.substr(0, 60));
        const Engine::Status checked = Browser::Check(c.url);
        EXPECT_EQ(checked.IsOk(), c.refusal == nullptr);
        // Only refused addresses go on to Open. The accepted ones stop at Check, which is why the
        // opener's file must still be absent after the loop.
        if (c.refusal) {
            EXPECT_NE(checked.Error().find(c.refusal), std::string::npos) << checked.Error();
            // With headless on, nothing would be opened anyway; switched off, the refusal has to
            // come from the address check.
            Browser::SetHeadless(false);
            // The log keeps growing from row to row, so each refusal is measured as one more than
            // before.
            const int warned = Logged().Count("browser: not opened");
            EXPECT_FALSE(Browser::Open(c.url).IsOk());
            EXPECT_EQ(Logged().Count("browser: not opened"), warned + 1);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(Opened())) << "nothing refused reaches the opener";
}

TEST_F(BrowserTest, HeadlessTheAddressIsLoggedAndNothingOpened) {
    // Asserted, not just expected, so that the test stops here rather than going on to open an
    // address for real.
    ASSERT_TRUE(Browser::headless()) << "headless until told otherwise";
    EXPECT_TRUE(Browser::Open("https://example.com/watch").IsOk());
    EXPECT_EQ(Logged().Count("not opening https://example.com/watch", Engine::LogLevel::Info), 1);
    // Gives an opener started by mistake time to leave its file before the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(Opened()));
}

TEST_F(BrowserTest, OnTheDesktopTheOpenerGetsTheAddressAsItsOneArgument) {
    Browser::SetHeadless(false);
    // Holds characters that a shell would act on: a semicolon, command substitution in both forms,
    // an ampersand, quotes, a pipe and a redirect.
    const std::string url = "https://example.com/a;touch%20x$(id)`id`&b='c'|d>e";
    EXPECT_TRUE(Browser::Open(url).IsOk());
    // The leading 1 is the argument count. Had a shell read the address, it would have been split
    // or altered and either the count or the text would differ.
    EXPECT_EQ(WaitForOpened(), "1\n" + url + "\n");
}

TEST_F(BrowserTest, AMissingOpenerIsReported) {
    Browser::SetHeadless(false);
    ::setenv("PATH", _out.Path().c_str(), 1);
    // PATH now names only the output directory, which holds no opener. The failed start has to
    // reach the caller through the returned status rather than be lost in the background.
    const Engine::Status opened = Browser::Open("https://example.com");
    ASSERT_FALSE(opened.IsOk());
    EXPECT_NE(opened.Error().find("cannot start xdg-open"), std::string::npos) << opened.Error();
}

}  // namespace
