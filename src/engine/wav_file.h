#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

namespace files {
class AtomicFile;
}

// Uncompressed PCM samples as a WAV file holds them (interleaved, little-endian; 8-bit unsigned or
// 16-bit signed), ready to hand to a sound device.
struct PcmSound {
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  std::string samples;

  std::size_t frameCount() const {
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * (bitsPerSample / 8);
    return frameBytes ? samples.size() / frameBytes : 0;
  }
  float seconds() const { return sampleRate ? static_cast<float>(frameCount()) / sampleRate : 0.0f; }
};

// Reads a RIFF/WAVE file of plain PCM (format 1, mono or stereo, 8 or 16 bits). Strict on purpose:
// a file whose chunks overrun its end, whose header fields disagree, or that is in any other format
// yields nothing and, when `error` is given, the reason.
std::optional<PcmSound> DecodeWav(std::string_view bytes, std::string* error = nullptr);

// Streams 16-bit PCM into a WAV file of unknown final length. The samples go to a fresh temporary file
// beside the target (files::AtomicFile), which takes the target's name only on Close, so an
// interrupted run never leaves a half-written file under that name.
class WavFileWriter {
 public:
  WavFileWriter(std::filesystem::path path, int channels, int sampleRate);
  ~WavFileWriter();
  WavFileWriter(const WavFileWriter&) = delete;
  WavFileWriter& operator=(const WavFileWriter&) = delete;

  // False when the file cannot be made (no such folder, a folder under the name, ...), from the start.
  bool ok() const;
  void Append(const std::int16_t* samples, std::size_t count);
  // Finishes the header and moves the file into place; false when anything failed on the way.
  bool Close();
  std::uint64_t samplesWritten() const { return samples_; }

 private:
  std::unique_ptr<files::AtomicFile> file_;
  int channels_, sampleRate_;
  std::uint64_t samples_ = 0;
  bool failed_ = false;
};

}  // namespace engine
