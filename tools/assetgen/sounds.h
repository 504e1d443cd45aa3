#pragma once

#include <filesystem>

namespace assetgen {

// Writes every sound clip the game names (resources/Scenes/*.json) as a WAV file under `outRoot`,
// at the clip's resource path. Returns the number of files written; deterministic.
int WriteSounds(const std::filesystem::path& resourceRoot, const std::filesystem::path& outRoot);

}  // namespace assetgen
