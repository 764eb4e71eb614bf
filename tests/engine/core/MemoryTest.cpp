#include "engine/core/Memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Register.h"
#include "engine/core/Trace.h"

namespace Engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif
#else
constexpr bool SANITIZED = false;
#endif

class MemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCore();
        Trace::Enable(Memory::TRACE);
        Trace::SetOutput([this](std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        Trace::DisableAll();
        Trace::SetOutput(nullptr);
    }
    // The number `key` holds in the trace's only "returned" line; -1 without one.
    long Traced(const std::string& key) const {
        std::smatch found;
        long value = -1;
        for (const std::string& line : lines) {
            if (line.find("\"event\":\"returned\"") == std::string::npos) continue;
            if (value >= 0) return -1;
            if (std::regex_search(line, found, std::regex("\"" + key + "\":([0-9]+)"))) value = std::stol(found[1]);
        }
        return value;
    }
    std::vector<std::string> lines;
};

// Memory freed in the middle of the heap stays resident (the C library keeps it mapped for later
// allocations) until it is handed back: a floor's worth of small blocks let go under a block still
// in use is what a ride leaves behind between floors. The trace tells the bench what went back.
TEST_F(MemoryTest, FreedBlocksUnderOneStillInUseGoBackToTheSystem) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "only the GNU C library keeps freed heap pages mapped this way";
#endif
    if (SANITIZED) GTEST_SKIP() << "the sanitizer's allocator keeps its own pages";
    constexpr size_t BLOCK = 16 * 1024;  // well under the size the library maps on its own
    constexpr size_t BLOCKS = 4096;      // 64 MB
    std::vector<char*> blocks;
    blocks.reserve(BLOCKS);
    for (size_t i = 0; i < BLOCKS; ++i) {
        char* block = static_cast<char*>(std::malloc(BLOCK));
        ASSERT_NE(block, nullptr);
        std::memset(block, static_cast<int>(i), BLOCK);
        blocks.push_back(block);
    }
    // The last block, at the heap's top, stays: freeing those below it cannot shrink the heap by itself.
    char* pin = blocks.back();
    blocks.pop_back();
    for (char* block : blocks) std::free(block);
    const long freed = Memory::ResidentKilobytes();
    ASSERT_GT(freed, 0);

    Memory::ReturnFreed();
    const long returned = Memory::ResidentKilobytes();
    std::free(pin);

    EXPECT_LT(returned, freed - 48 * 1024)
        << "resident " << freed << " kB after freeing, " << returned << " kB once handed back";
}

}  // namespace
}  // namespace Engine
