/*
 * Builds immutable clips by two routes, raw samples through Create and WAV bytes through
 * DecodeWav, and both check their input before the unchecked constructor runs. Load reads a whole
 * file into memory and passes it to DecodeWav, which walks the RIFF chunks, validates what it
 * found and converts the samples to 16 bits. DecodeWav logs nothing and reports through its
 * result, while Load and Create log the problem and return null. Each clip takes an id when
 * constructed, and its destructor hands that id to the current backend so the matching device
 * buffer can be freed.
 */
#include "engine/audio/AudioClip.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

// Ids start at 1 because the OpenAL backend uses 0 for a voice with no clip attached. The counter
// has no lock, so clips must not be constructed on two threads at once.
uint64_t NextClipId() {
    static uint64_t next = 1;
    return next++;
}

// WAV fields are little-endian; assembling them byte by byte works on any host byte order and
// alignment. Bytes 0x44 0xAC give 0xAC44, which is 44100.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Each byte is widened before its shift, since a top byte of 0x80 or more shifted by 24 would not
// fit a signed int.
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Compares exactly four bytes, so the caller must have checked that four are readable at `p`.
bool Tag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

std::string FormatTagName(uint16_t tag) {
    switch (tag) {
        case 0x0002:
            return "ADPCM";
        case 0x0003:
            return "IEEE float";
        case 0x0006:
            return "A-law";
        case 0x0007:
            return "mu-law";
        case 0x0011:
            return "IMA ADPCM";
        case 0x0055:
            return "MP3";
        case 0xFFFE:
            return "extensible";
        default:
            return "unknown";
    }
}

// Leaves `clip` null, which is what Load tests to recognise a failure.
WavDecodeResult Fail(std::string error) {
    WavDecodeResult result;
    result.error = std::move(error);
    return result;
}

}  // namespace

// Checks nothing: `channels` must already be 1 or 2, because samples() divides by it.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> data)
    : _name(std::move(name)), _channels(channels), _frequency(frequency), _data(std::move(data)), _id(NextClipId()) {}

AudioClip::~AudioClip() {
    // Only a backend that exists can hold a buffer for this clip; never open a device to forget one.
    if (AudioBackend* backend = Audio::CurrentBackend()) backend->ReleaseClip(_id);
}

AudioClipPtr AudioClip::Create(std::string name, int channels, int frequency, std::vector<int16_t> interleaved) {
    if (channels != 1 && channels != 2) {
        Log::Error("AudioClip '" + name + "': " + std::to_string(channels) + " channels; a clip is mono or stereo");
        return nullptr;
    }
    if (frequency <= 0) {
        Log::Error("AudioClip '" + name + "': sample rate " + std::to_string(frequency) + " is not above 0");
        return nullptr;
    }
    // Five samples in stereo leave half a frame and are refused. Mono passes for any count, so the
    // message can speak of stereo.
    if (interleaved.size() % static_cast<size_t>(channels) != 0) {
        Log::Error("AudioClip '" + name + "': " + std::to_string(interleaved.size()) +
                   " samples do not make whole stereo frames");
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not call it.
    return AudioClipPtr(new AudioClip(std::move(name), channels, frequency, std::move(interleaved)));
}

// The loop just records the format and the data's place; checks on them wait until it ends, so the
// fmt and data chunks may come in either order.
WavDecodeResult AudioClip::DecodeWav(std::string name, std::span<const uint8_t> bytes) {
    const uint64_t size = bytes.size();
    const uint8_t* base = bytes.data();
    if (size < 12) return Fail("not a WAV file: " + std::to_string(size) + " bytes, shorter than a RIFF header");
    if (Tag(base, "RIFX")) return Fail("big-endian (RIFX) WAV files are not supported");
    if (!Tag(base, "RIFF") || !Tag(base + 8, "WAVE")) return Fail("not a WAV file (no RIFF/WAVE header)");

    // The RIFF size field is ignored: writers that stream get it wrong, and every read below is
    // bounded by the bytes actually present.
    bool haveFormat = false;
    uint16_t formatTag = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    bool haveData = false;
    uint64_t dataStart = 0, dataBytes = 0, dataDeclared = 0;

    uint64_t pos = 12;
    // A chunk header takes 8 bytes, so a shorter tail is ignored. A chunk declaring 5 bytes moves
    // `pos` by 8 + 5 + 1 = 14. The sum is 64-bit, so a huge declared size ends the loop instead of
    // wrapping round.
    while (pos + 8 <= size) {
        const uint8_t* chunk = base + pos;
        const uint64_t declared = ReadU32(chunk + 4);
        const uint64_t bodyStart = pos + 8;
        const uint64_t available = size - bodyStart;
        // Just the first 16 bytes are read, and any extension is skipped. A later fmt chunk
        // overwrites an earlier one, whereas for data the first chunk is kept.
        if (Tag(chunk, "fmt ")) {
            if (declared < 16) return Fail("fmt chunk of " + std::to_string(declared) + " bytes, fewer than 16");
            if (available < 16) return Fail("truncated inside its fmt chunk");
            const uint8_t* f = base + bodyStart;
            formatTag = ReadU16(f);
            channels = ReadU16(f + 2);
            rate = ReadU32(f + 4);
            blockAlign = ReadU16(f + 12);
            bits = ReadU16(f + 14);
            haveFormat = true;
        } else if (Tag(chunk, "data") && !haveData) {
            haveData = true;
            dataStart = bodyStart;
            dataDeclared = declared;
            dataBytes = declared < available ? declared : available;
        }
        // Chunks are padded to an even length.
        pos = bodyStart + declared + (declared & 1);
    }

    if (!haveFormat) return Fail(haveData ? "no fmt chunk before the end of the file" : "truncated: no fmt chunk");
    if (formatTag != 1) {
        return Fail("sample format " + std::to_string(formatTag) + " (" + FormatTagName(formatTag) + ") is not PCM");
    }
    if (channels != 1 && channels != 2) {
        return Fail(std::to_string(channels) + " channels; only mono and stereo are supported");
    }
    if (bits != 8 && bits != 16) {
        return Fail(std::to_string(bits) + "-bit samples; only 8- and 16-bit are supported");
    }
    // The clip stores its rate as an int, so a larger value would not survive the cast below.
    if (rate == 0 || rate > static_cast<uint32_t>(INT_MAX)) {
        return Fail("sample rate " + std::to_string(rate) + " is not valid");
    }
    // `bits` is 8 or 16 by now, so the division is exact: 16-bit stereo gives 2 * 16 / 8 = 4
    // bytes.
    const int frameBytes = channels * bits / 8;
    if (blockAlign != frameBytes) {
        return Fail("block align " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                    " channels of " + std::to_string(bits) + " bits");
    }
    if (!haveData) return Fail("no data chunk");

    WavDecodeResult result;
    if (dataBytes < dataDeclared) {
        result.warning = "data chunk declares " + std::to_string(dataDeclared) + " bytes but only " +
                         std::to_string(dataBytes) + " are present; playing those";
    }
    // Rounds down to whole frames: 10 bytes of 4-byte frames give 2 frames and 4 samples, and the
    // last 2 bytes are dropped. An empty data chunk still gives a clip, one of length 0.
    const uint64_t frames = dataBytes / static_cast<uint64_t>(frameBytes);
    std::vector<int16_t> samples(static_cast<size_t>(frames * channels));
    const uint8_t* in = base + dataStart;
    // The 8-bit conversion maps 0 to -32768, 128 to 0 and 255 to 32512, so every result fits 16
    // bits.
    if (bits == 8) {
        // 8-bit WAV samples are unsigned with silence at 128.
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((in[i] - 128) * 256);
    } else {
        // The cast restores the sign: 0xFFFF becomes -1.
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(ReadU16(in + 2 * i));
    }
    result.clip = AudioClipPtr(new AudioClip(std::move(name), channels, static_cast<int>(rate), std::move(samples)));
    return result;
}

AudioClipPtr AudioClip::Load(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        Log::Error("AudioClip: cannot open '" + path.string() + "'");
        return nullptr;
    }
    uint8_t buffer[64 * 1024];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    // A read of 0 bytes means either end of file or an error; the flag that tells them apart must
    // be read before the file is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        Log::Error("AudioClip: cannot read '" + path.string() + "'");
        return nullptr;
    }

    WavDecodeResult decoded = DecodeWav(path.stem().string(), bytes);
    if (!decoded.clip) {
        Log::Error("AudioClip: '" + path.string() + "' is not a playable WAV file: " + decoded.error);
        return nullptr;
    }
    if (!decoded.warning.empty()) Log::Warning("AudioClip: '" + path.string() + "': " + decoded.warning);
    return decoded.clip;
}

}  // namespace Engine
