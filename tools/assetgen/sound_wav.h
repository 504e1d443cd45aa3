#pragma once

#include <filesystem>
#include <string>

#include "sound_synth.h"

namespace assetgen::sound {

// The clip as a WAV file: RIFF, PCM, mono, 16-bit, kRate samples per second. Samples are clamped
// to [-1, 1] and rounded to the nearest step.
std::string EncodeWav(const Samples& samples);

// Writes the file atomically (a temporary beside it, then renamed), creating its folder.
bool WriteWavFile(const std::filesystem::path& path, const Samples& samples);

}  // namespace assetgen::sound
