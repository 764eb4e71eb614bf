// A decoded sound held in memory: 16-bit PCM samples, mono or stereo, at a fixed sample rate.
//
// Clips are immutable once made and shared by the sources that play them (AudioClipPtr). WAV files
// are the one file format: PCM with 8- or 16-bit samples, one or two channels; 8-bit samples are
// widened to 16 bits on load. The backend uploads a clip to the device the first time it is played
// and forgets it when the last holder lets go.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// What decoding WAV bytes gave: a clip, or an error saying why there is none. A clip can come with
// a warning (a data chunk shorter than its header declares is played as far as it goes).
struct WavDecodeResult {
    AudioClipPtr clip;
    std::string error;
    std::string warning;
};

class AudioClip {
public:
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    // A clip from interleaved samples (left, right, left, ... for stereo). `channels` 1 or 2,
    // `frequency` in samples per second (above 0), `interleaved.size()` a multiple of `channels`;
    // anything else is a programmer error: logged, and null is returned.
    static AudioClipPtr Create(std::string name, int channels, int frequency, std::vector<int16_t> interleaved);

    // Reads a WAV file; the clip is named after the file without its extension. Null when the file
    // cannot be read or is not 8/16-bit PCM mono/stereo, with a log error naming the file.
    static AudioClipPtr Load(const std::filesystem::path& path);

    // Decodes the bytes of a WAV file. Never reads outside `bytes`, whatever its header claims.
    static WavDecodeResult DecodeWav(std::string name, std::span<const uint8_t> bytes);

    const std::string& name() const { return _name; }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(lengthSeconds()); }
    double lengthSeconds() const { return _frequency > 0 ? static_cast<double>(samples()) / _frequency : 0.0; }
    int channels() const { return _channels; }
    // Samples per second.
    int frequency() const { return _frequency; }
    // Sample frames: samples per channel.
    int64_t samples() const { return static_cast<int64_t>(_data.size()) / _channels; }
    // Interleaved 16-bit samples.
    std::span<const int16_t> data() const { return _data; }

    // Unique for the life of the process; the backend keys its device buffers by it.
    uint64_t id() const { return _id; }

private:
    AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> data);

    std::string _name;
    int _channels;
    int _frequency;
    std::vector<int16_t> _data;
    uint64_t _id;
};

}  // namespace Engine
