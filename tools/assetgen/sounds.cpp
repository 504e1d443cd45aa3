#include "sounds.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "sound_recipes.h"
#include "sound_wav.h"

namespace assetgen {

namespace {

using nlohmann::json;

// A clip the scenes name: the field that holds it (its role) and its resource path.
struct NamedClip {
  std::string role, path;
};

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Clip paths are joined to the output folder, so one that would climb out of it is refused.
bool SafeResourcePath(const std::string& path) {
  if (path.empty() || path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
  const std::filesystem::path p(path);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const auto& part : p)
    if (part == ".." || part == ".") return false;
  return true;
}

// The scenes name their clips in two ways: a scene's "audio" object holds the game's clips, and a
// top-level field ending in "Clip" holds one more (the start scene's select sound).
void CollectClips(const json& scene, std::vector<NamedClip>& clips) {
  if (!scene.is_object()) return;
  if (auto audio = scene.find("audio"); audio != scene.end() && audio->is_object())
    for (const auto& [key, value] : audio->items())
      if (value.is_string()) clips.push_back({key, value.get<std::string>()});
  for (const auto& [key, value] : scene.items())
    if (EndsWith(key, "Clip") && value.is_string()) clips.push_back({key, value.get<std::string>()});
}

}  // namespace

int WriteSounds(const std::filesystem::path& resourceRoot, const std::filesystem::path& outRoot) {
  const std::filesystem::path scenes = resourceRoot / "Scenes";
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(scenes, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec))
    if (it->path().extension() == ".json") files.push_back(it->path());
  if (ec) std::fprintf(stderr, "assetgen: cannot list %s: %s\n", scenes.string().c_str(), ec.message().c_str());
  std::sort(files.begin(), files.end());  // the same order on every machine

  std::vector<NamedClip> clips;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const json scene = json::parse(text.str(), nullptr, false);
    if (scene.is_discarded()) {
      std::fprintf(stderr, "assetgen: %s is not valid JSON; its sounds are skipped\n", file.string().c_str());
      continue;
    }
    CollectClips(scene, clips);
  }

  int written = 0;
  std::map<std::string, bool> done;
  for (const auto& clip : clips) {
    if (done.count(clip.path)) continue;
    done[clip.path] = true;
    if (!SafeResourcePath(clip.path)) {
      std::fprintf(stderr, "assetgen: clip path \"%s\" (%s) leaves the resource folder; skipped\n", clip.path.c_str(),
                   clip.role.c_str());
      continue;
    }
    const sound::Recipe* recipe = sound::RecipeFor(clip.role);
    if (!recipe)
      std::fprintf(stderr, "assetgen: no sound design for %s; %s gets a placeholder\n", clip.role.c_str(),
                   clip.path.c_str());
    const sound::Samples samples = recipe ? recipe->render() : sound::RenderPlaceholder();
    const std::filesystem::path target = outRoot / (clip.path + ".wav");
    if (sound::WriteWavFile(target, samples)) {
      ++written;
    } else {
      std::fprintf(stderr, "assetgen: cannot write %s\n", target.string().c_str());
    }
  }
  return written;
}

}  // namespace assetgen
