/*
 * Finds asset files under the root folders, reads them and drops cached assets nobody else holds.
 * The header's load templates call Resolve first and then a reader. The worker thread only reads
 * bytes; cache changes stay with the caller or with completions queued on the engine.
 */
#include "engine/resources.h"

#include <future>

#include "engine/engine.h"
#include "engine/files.h"

namespace engine {


std::optional<std::filesystem::path> ResourceManager::Resolve(const std::string& path,
                                                              const std::vector<std::string>& extensions) const {
  // Resource paths are relative names inside the resource folders, never absolute or upward.
  std::filesystem::path rel(path);
  if (path.empty() || rel.is_absolute()) return std::nullopt;
  for (const auto& part : rel) {
    if (part == "..") return std::nullopt;
  }
  // Folder order outranks extension order: with roots A and B and extensions .txt and .json,
  // A/x.json wins over B/x.txt.
  for (const auto& root : roots_) {
    for (const auto& ext : extensions) {
      std::filesystem::path candidate = root / (path + ext);
      // With an error code, a failed query counts as not found instead of throwing.
      std::error_code ec;
      if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
  }
  return std::nullopt;
}

std::optional<std::string> ResourceManager::ReadFile(const std::filesystem::path& file) {
  // Resources are the game's own files; the limit only keeps a broken install from exhausting memory.
  constexpr std::size_t kResourceLimit = 256u << 20;
  return files::Read(file, kResourceLimit).bytes;
}

std::shared_ptr<ResourceManager::PendingRead> ResourceManager::ReadFileAsync(std::optional<std::filesystem::path> file) {
  // The path is captured by value because the worker may still need it after this call returns.
  return std::make_shared<PendingRead>(std::async(std::launch::async, [file]() -> std::optional<std::string> {
    if (!file) return std::nullopt;
    return ReadFile(*file);
  }));
}

void ResourceManager::QueueCompletion(std::function<bool()> ready, std::function<void()> finish) {
  Engine::Get().QueueCompletion(std::move(ready), std::move(finish));
}

AsyncOperationPtr ResourceManager::UnloadUnusedAssets() {
  auto op = std::make_shared<AsyncOperation>();
  QueueCompletion([] { return true; }, [this, op] {
    missing_.clear();
    for (auto it = cache_.begin(); it != cache_.end();) {
      // A count of 1 is the cache's own reference.
      if (it->second.use_count() == 1) {
        it = cache_.erase(it);
      } else {
        ++it;
      }
    }
    op->Complete();
  });
  return op;
}

AsyncOperationPtr Resources::UnloadUnusedAssets() { return Engine::Get().resources().UnloadUnusedAssets(); }

}  // namespace engine
