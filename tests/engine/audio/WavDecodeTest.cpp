/*
 * Builds WAV files byte by byte in memory and checks what the engine's clip class makes of them.
 * Small writers append to a byte vector: bodies go into chunks, chunks into a RIFF wrapper, and
 * the result goes either straight to DecodeWav or through a temporary directory to Load. The
 * decode tests read the returned clip, error and warning, while the load tests look for the same
 * outcomes in the log, since Load hands back a clip alone. A last test skips the file format and
 * gives Create impossible shapes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

// WAV numbers are little-endian, so the low byte goes first. Bits above the sixteenth are dropped
// by the casts, which PutU32 avoids relying on by masking its low half.
void PutU16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(Bytes& b, uint32_t v) {
    PutU16(b, v & 0xFFFF);
    PutU16(b, v >> 16);
}

// Byte by byte: GCC 12 at -O2 takes a range insert of the four bytes for an overflow of the
// freshly grown buffer (a false -Wstringop-overflow).
void PutTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// One chunk with the given body; `declared` overrides the size field when set.
void PutChunk(Bytes& b, const char* tag, const Bytes& body, int64_t declared = -1) {
    PutTag(b, tag);
    // A `declared` of zero or more goes out as the size even when it disagrees with the body,
    // which is how a test makes a chunk that lies.
    PutU32(b, declared >= 0 ? static_cast<uint32_t>(declared) : static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    // RIFF chunks start at even offsets, so an odd body gets a zero byte that the size field does
    // not count: "INF" declares 3 and takes up 4. A chunk with an overridden size gets no padding.
    if (body.size() % 2 == 1 && declared < 0) b.push_back(0);
}

// The fields of a fmt chunk, defaulting to 16-bit mono PCM at 8000 Hz, so that a test names just
// what it changes. Designated initializers must keep the order of declaration here.
struct Format {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    int blockAlign = -1;  // -1: what the channels and bits imply
    int size = 16;        // body bytes
};

Bytes FmtBody(const Format& f) {
    Bytes body;
    // Bytes in one frame: 2 channels of 16 bits give 2 * 16 / 8 = 4. An explicit blockAlign of 0
    // or more replaces this, even with a value that contradicts the other fields.
    const uint16_t align = f.blockAlign >= 0 ? static_cast<uint16_t>(f.blockAlign) : f.channels * f.bits / 8;
    PutU16(body, f.tag);
    PutU16(body, f.channels);
    PutU32(body, f.rate);
    PutU32(body, f.rate * align);
    PutU16(body, align);
    PutU16(body, f.bits);
    // The writes above come to 16 bytes. A size of 14 cuts off the bits field, while 18 or 40 pads
    // the end with zeros.
    body.resize(static_cast<size_t>(f.size), 0);
    return body;
}

Bytes Riff(const Bytes& chunks, const char* form = "WAVE") {
    Bytes b;
    PutTag(b, "RIFF");
    // The RIFF size covers the four bytes of the form type and the chunks, but not the tag or the
    // size field itself, so it is the file's length minus 8.
    PutU32(b, static_cast<uint32_t>(chunks.size() + 4));
    PutTag(b, form);
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}

// With the default fmt size the samples start at byte 44: 12 for the RIFF header, 24 for the fmt
// chunk and 8 for the data chunk's header. The truncation tests depend on this layout.
Bytes Wav(const Format& f, const Bytes& data) {
    Bytes chunks;
    PutChunk(chunks, "fmt ", FmtBody(f));
    PutChunk(chunks, "data", data);
    return Riff(chunks);
}

Bytes Samples16(std::initializer_list<int16_t> values) {
    Bytes b;
    // The cast keeps the two's complement bits, so -7 becomes 0xFFF9 and is stored as F9 FF.
    for (int16_t v : values) PutU16(b, static_cast<uint16_t>(v));
    return b;
}

// `samples` lists the expected values interleaved, left before right, as they stand in the clip's
// data.
struct ValidCase {
    const char* what;
    Bytes file;
    int channels;
    int frequency;
    std::vector<int16_t> samples;
};

TEST(WavDecode, ReadsPcmOf8And16BitsMonoAndStereo) {
    Bytes listThenFmtThenData;
    PutChunk(listThenFmtThenData, "LIST", Bytes{'I', 'N', 'F'});  // odd length: padded
    PutChunk(listThenFmtThenData, "fmt ", FmtBody({.rate = 44100}));
    PutChunk(listThenFmtThenData, "data", Samples16({7, -7}));
    Bytes dataThenFmt;
    PutChunk(dataThenFmt, "data", Samples16({5}));
    PutChunk(dataThenFmt, "fmt ", FmtBody({.rate = 22050}));

    // 8-bit samples are unsigned and are widened as (byte - 128) * 256: 0 gives -32768, 128 gives
    // 0, 129 gives 256 and 255 gives 32512. The top therefore stays short of 32767.
    const std::vector<ValidCase> cases = {
        {"8-bit mono: unsigned, silence at 128",
         Wav({.rate = 11025, .bits = 8}, Bytes{0, 128, 255}),
         1,
         11025,
         {-32768, 0, 32512}},
        {"8-bit stereo keeps left/right order",
         Wav({.channels = 2, .bits = 8}, Bytes{0, 255, 128, 129}),
         2,
         8000,
         {-32768, 32512, 0, 256}},
        {"16-bit mono, little-endian",
         Wav({.rate = 22050}, Samples16({0, 1, -1, 32767, -32768})),
         1,
         22050,
         {0, 1, -1, 32767, -32768}},
        {"16-bit stereo",
         Wav({.channels = 2, .rate = 48000}, Samples16({100, -100, 200, -200})),
         2,
         48000,
         {100, -100, 200, -200}},
        {"a longer fmt chunk (extra bytes ignored)", Wav({.size = 18}, Samples16({3})), 1, 8000, {3}},
        {"other chunks first, odd sizes padded", Riff(listThenFmtThenData), 1, 44100, {7, -7}},
        {"data before fmt", Riff(dataThenFmt), 1, 22050, {5}},
        {"no samples", Wav({}, Bytes{}), 1, 8000, {}},
    };
    for (const ValidCase& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::WavDecodeResult r = Engine::AudioClip::DecodeWav("clip", c.file);
        ASSERT_TRUE(r.clip) << r.error;
        EXPECT_EQ(r.warning, "");
        EXPECT_EQ(r.clip->name(), "clip");
        EXPECT_EQ(r.clip->channels(), c.channels);
        EXPECT_EQ(r.clip->frequency(), c.frequency);
        // samples() counts per channel while data() holds the values of both channels: the 16-bit
        // stereo case has four values but two samples.
        EXPECT_EQ(r.clip->samples(), static_cast<int64_t>(c.samples.size()) / c.channels);
        EXPECT_DOUBLE_EQ(r.clip->lengthSeconds(), static_cast<double>(c.samples.size() / c.channels) / c.frequency);
        EXPECT_EQ(std::vector<int16_t>(r.clip->data().begin(), r.clip->data().end()), c.samples);
    }
}

// `errorMentions` is a fragment to look for in the error, so the wording around it can change
// without breaking the case.
struct RejectCase {
    const char* what;
    Bytes file;
    const char* errorMentions;
};

TEST(WavDecode, RejectsWhatIsNotPcm8Or16MonoOrStereoAndSaysWhy) {
    Bytes fmtOnly;
    PutChunk(fmtOnly, "fmt ", FmtBody({}));
    Bytes dataOnly;
    PutChunk(dataOnly, "data", Samples16({1}));
    Bytes hugeChunkHidesData;
    PutChunk(hugeChunkHidesData, "fmt ", FmtBody({}));
    // The size claims far more than the two bytes present, so the data chunk written next lies
    // inside the claimed extent. The decoder has to report it as absent rather than resume at a
    // guessed position or let the offset wrap around.
    PutChunk(hugeChunkHidesData, "LIST", Bytes{1, 2}, 0xFFFFFFF0);
    PutChunk(hugeChunkHidesData, "data", Samples16({1}));
    Bytes shortFmt;
    PutChunk(shortFmt, "fmt ", FmtBody({.size = 14}));
    PutChunk(shortFmt, "data", Samples16({1}));
    // The fmt chunk promises 16 bytes and the file ends after 2. It is appended after Riff() has
    // run, so the RIFF size still says 4.
    Bytes cutInFmt = Riff({});
    PutTag(cutInFmt, "fmt ");
    PutU32(cutInFmt, 16);
    PutU16(cutInFmt, 1);

    // Where possible a case breaks one thing. A block align of 2 contradicts two 16-bit channels,
    // which need 4, and 0x80000000 is one more than the largest 32-bit int.
    const std::vector<RejectCase> cases = {
        {"empty", Bytes{}, "shorter than a RIFF header"},
        {"cut inside the RIFF header", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V'}, "shorter"},
        {"not RIFF", Bytes(64, 'x'), "not a WAV file"},
        {"RIFF but not WAVE", Riff({}, "AVI "), "not a WAV file"},
        {"big-endian RIFX", Bytes{'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, "RIFX"},
        {"IEEE float samples", Wav({.tag = 3, .bits = 32}, Bytes(8, 0)), "IEEE float"},
        {"extensible format", Wav({.tag = 0xFFFE, .size = 40}, Bytes(8, 0)), "not PCM"},
        {"mu-law", Wav({.tag = 7, .bits = 8}, Bytes(8, 0)), "mu-law"},
        {"24-bit samples", Wav({.bits = 24}, Bytes(6, 0)), "24-bit"},
        {"32-bit integer samples", Wav({.bits = 32}, Bytes(8, 0)), "32-bit"},
        {"no channels", Wav({.channels = 0}, Bytes(8, 0)), "0 channels"},
        {"six channels", Wav({.channels = 6}, Bytes(12, 0)), "6 channels"},
        {"sample rate 0", Wav({.rate = 0}, Bytes(8, 0)), "sample rate 0"},
        {"sample rate beyond an int", Wav({.rate = 0x80000000u}, Bytes(8, 0)), "sample rate"},
        {"block align that lies", Wav({.channels = 2, .blockAlign = 2}, Bytes(8, 0)), "block align 2"},
        {"fmt chunk shorter than 16 bytes", Riff(shortFmt), "fewer than 16"},
        {"cut inside the fmt chunk", cutInFmt, "truncated inside its fmt chunk"},
        {"no data chunk", Riff(fmtOnly), "no data chunk"},
        {"a chunk whose size runs past the end", Riff(hugeChunkHidesData), "no data chunk"},
        {"no fmt chunk", Riff(dataOnly), "no fmt chunk"},
    };
    for (const RejectCase& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::WavDecodeResult r = Engine::AudioClip::DecodeWav("clip", c.file);
        EXPECT_FALSE(r.clip);
        EXPECT_NE(r.error.find(c.errorMentions), std::string::npos) << r.error;
    }
}

TEST(WavDecode, DataShorterThanDeclaredPlaysTheWholeFramesPresentWithAWarning) {
    struct Case {
        const char* what;
        Format format;
        Bytes present;
        uint32_t declared;
        int64_t frames;
    };
    // A frame is one sample for each channel, and a partial one at the end is dropped. Five bytes
    // of 16-bit mono hold 2 frames and a stray byte; three 16-bit values in stereo are 6 bytes, so
    // one frame of 4 and a half frame left over.
    const std::vector<Case> cases = {
        {"streaming writer's unknown size", {}, Samples16({1, 2, 3}), 0xFFFFFFFFu, 3},
        {"half a 16-bit sample at the end", {}, Bytes{1, 0, 2, 0, 3}, 100, 2},
        {"half a stereo frame at the end", {.channels = 2}, Samples16({1, 2, 3}), 12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes chunks;
        PutChunk(chunks, "fmt ", FmtBody(c.format));
        PutTag(chunks, "data");
        PutU32(chunks, c.declared);
        chunks.insert(chunks.end(), c.present.begin(), c.present.end());
        Engine::WavDecodeResult r = Engine::AudioClip::DecodeWav("clip", Riff(chunks));
        ASSERT_TRUE(r.clip) << r.error;
        EXPECT_EQ(r.clip->samples(), c.frames);
        EXPECT_NE(r.warning.find("only"), std::string::npos) << r.warning;
    }
}

TEST(WavDecode, EveryTruncationOfAFileIsReadSafely) {
    // 44 header bytes and 16 of samples make 60 bytes, or 4 stereo frames. The loop includes both
    // the empty prefix and the whole file.
    const Bytes full = Wav({.channels = 2}, Samples16({1, 2, 3, 4, 5, 6, 7, 8}));
    for (size_t cut = 0; cut <= full.size(); ++cut) {
        SCOPED_TRACE(cut);
        Engine::WavDecodeResult r = Engine::AudioClip::DecodeWav("clip", std::span(full.data(), cut));
        if (r.clip) {
            EXPECT_LE(r.clip->samples(), 4);
            // A cut that still yields a clip must come with a warning; the uncut file must not.
            EXPECT_EQ(r.warning.empty(), cut == full.size());
        } else {
            EXPECT_FALSE(r.error.empty());
        }
    }
}

// Gives each test a directory of its own, with the test's name in its path, and deletes it with
// its contents afterwards.
class WavFile : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() /
               ("halvane-wav-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    std::filesystem::path Write(const std::string& fileName, const Bytes& bytes) {
        std::filesystem::path path = _dir / fileName;
        // Binary mode keeps bytes that look like line ends unchanged. The stream is a temporary,
        // so the file is flushed and closed at the end of this statement, before a caller can load
        // the returned path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::filesystem::path _dir;
};

TEST_F(WavFile, LoadNamesTheClipAfterTheFile) {
    Engine::AudioClipPtr clip = Engine::AudioClip::Load(Write("Door.wav", Wav({}, Samples16({1, 2}))));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "Door");
    EXPECT_EQ(clip->samples(), 2);
}

TEST_F(WavFile, LoadFailuresAreLoggedNamingTheFile) {
    struct Case {
        const char* what;
        std::filesystem::path path;
        const char* mentions;
    };
    // The bad files are written while this table is built; Missing.wav is named but never created.
    const std::vector<Case> cases = {
        {"missing", _dir / "Missing.wav", "cannot open"},
        {"a directory", _dir, "cannot read"},
        {"float samples", Write("Float.wav", Wav({.tag = 3, .bits = 32}, Bytes(8, 0))), "not PCM"},
        {"garbage", Write("Garbage.wav", Bytes(100, 0xAB)), "not a WAV file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new recorder for each case, so that the count of one line below covers this load
        // alone.
        Testing::LogRecorder log;
        EXPECT_FALSE(Engine::AudioClip::Load(c.path));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(c.path.string()), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find(c.mentions), std::string::npos) << log.Lines()[0];
    }
}

TEST_F(WavFile, ATruncatedFileLoadsWithAWarningNamingIt) {
    Bytes file = Wav({}, Samples16({1, 2, 3, 4}));
    // The data chunk still declares 8 bytes but 5 remain: two whole 16-bit samples and one byte of
    // a third.
    file.resize(file.size() - 3);
    Testing::LogRecorder log;
    const std::filesystem::path path = Write("Cut.wav", file);
    Engine::AudioClipPtr clip = Engine::AudioClip::Load(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 2);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(path.string()), std::string::npos);
}

TEST(AudioClipCreate, RefusesShapesNoClipCanHave) {
    struct Case {
        const char* what;
        int channels;
        int frequency;
        size_t samples;
    };
    // Six values divide evenly among three channels, so that case can fail on the channel count
    // alone. Three values in stereo have a valid count of channels but leave half a frame.
    const std::vector<Case> cases = {
        {"no channels", 0, 1000, 4}, {"three channels", 3, 1000, 6},      {"rate 0", 1, 0, 4},
        {"negative rate", 1, -5, 4}, {"half a stereo frame", 2, 1000, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Testing::LogRecorder log;
        EXPECT_FALSE(Engine::AudioClip::Create("bad", c.channels, c.frequency, std::vector<int16_t>(c.samples)));
        EXPECT_EQ(log.Count("'bad'"), 1);
    }
}

}  // namespace
