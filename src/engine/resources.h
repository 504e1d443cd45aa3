#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/async_operation.h"

namespace engine {

// A text resource (json, xml, txt).
class TextAsset {
 public:
  std::string text;
  static std::vector<std::string> Extensions() { return {".txt", ".json", ".xml", ".bytes"}; }
  static std::shared_ptr<TextAsset> FromBytes(std::string bytes, const std::string& path) {
    auto asset = std::make_shared<TextAsset>();
    asset->text = std::move(bytes);
    return asset;
  }
};

template <class T>
class ResourceRequest : public AsyncOperation {
 public:
  std::shared_ptr<T> asset;
};

// Loads assets by resource path without extension (e.g. "GameData/data") from the resource
// folders, first match wins. An asset type T provides Extensions() and FromBytes(bytes, path), or
// ReadWhenUsed(path) when it reads its file itself once it is needed.
// Loaded assets stay cached until UnloadUnusedAssets finds nothing else holding them.
class ResourceManager {
 public:
  void AddRoot(std::filesystem::path root) {
    roots_.push_back(std::move(root));
    missing_.clear();
  }
  const std::vector<std::filesystem::path>& roots() const { return roots_; }
  std::optional<std::filesystem::path> Resolve(const std::string& path,
                                               const std::vector<std::string>& extensions) const;

  template <class T>
  std::shared_ptr<T> Load(const std::string& path) {
    auto key = std::make_pair(std::type_index(typeid(T)), path);
    if (auto it = cache_.find(key); it != cache_.end()) return std::static_pointer_cast<T>(it->second);
    if (missing_.count(key)) return nullptr;
    auto file = Resolve(path, T::Extensions());
    if (!file) {
      missing_.insert(key);
      return nullptr;
    }
    std::shared_ptr<T> asset;
    if constexpr (requires { T::ReadWhenUsed(path); }) {
      asset = T::ReadWhenUsed(path);
    } else {
      auto bytes = ReadFile(*file);
      if (!bytes) return nullptr;
      asset = T::FromBytes(std::move(*bytes), path);
    }
    if (asset) cache_[key] = asset;
    return asset;
  }

  // The file is read on a worker thread; the asset is made on the main thread in the next frame. That
  // frame waits for the read if it has not finished, so when a load ends never depends on the
  // worker's speed and a seeded run replays exactly.
  template <class T>
  std::shared_ptr<ResourceRequest<T>> LoadAsync(const std::string& path) {
    auto request = std::make_shared<ResourceRequest<T>>();
    auto key = std::make_pair(std::type_index(typeid(T)), path);
    if (auto it = cache_.find(key); it != cache_.end()) {
      request->asset = std::static_pointer_cast<T>(it->second);
      QueueCompletion([request] { return true; }, [request] { request->Complete(); });
      return request;
    }
    std::optional<std::filesystem::path> file;
    if (!missing_.count(key)) file = Resolve(path, T::Extensions());
    if (!file) missing_.insert(key);
    if constexpr (requires { T::ReadWhenUsed(path); }) {
      if (file) cache_[key] = request->asset = T::ReadWhenUsed(path);
      QueueCompletion([request] { return true; }, [request] { request->Complete(); });
      return request;
    }
    auto pending = ReadFileAsync(file);
    QueueCompletion([pending] { return pending->Wait(), true; },
                    [this, request, pending, key, path] {
                      if (auto bytes = pending->take()) {
                        request->asset = T::FromBytes(std::move(*bytes), path);
                        if (request->asset) cache_[key] = request->asset;
                      }
                      request->Complete();
                    });
    return request;
  }

  // An asset made by code rather than read from a file (a mesh built from a table's tuning), kept
  // and let go like a loaded one. The key names everything the asset is made from; `build` runs
  // only when nothing of that key is kept.
  template <class T, class Build>
  std::shared_ptr<T> Generated(const std::string& key, Build&& build) {
    auto cacheKey = std::make_pair(std::type_index(typeid(T)), kGeneratedPrefix + key);
    if (auto it = cache_.find(cacheKey); it != cache_.end()) return std::static_pointer_cast<T>(it->second);
    std::shared_ptr<T> asset = build();
    if (asset) cache_[cacheKey] = asset;
    return asset;
  }

  // Whether an asset of type T with this path is loaded (an asset stays in the cache for as long as
  // anything holds it).
  template <class T>
  bool IsLoaded(const std::string& path) const {
    return cache_.count(std::make_pair(std::type_index(typeid(T)), path)) != 0;
  }

  // Frees every cached asset nothing else references; completes in a later frame.
  AsyncOperationPtr UnloadUnusedAssets();
  std::size_t cachedCount() const { return cache_.size(); }

  static std::optional<std::string> ReadFile(const std::filesystem::path& file);

  // A file read running on a worker thread.
  class PendingRead {
   public:
    explicit PendingRead(std::future<std::optional<std::string>> f) : future_(std::move(f)) {}
    bool ready() const { return future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
    void Wait() const { future_.wait(); }
    std::optional<std::string> take() { return future_.get(); }

   private:
    std::future<std::optional<std::string>> future_;
  };

 private:
  std::shared_ptr<PendingRead> ReadFileAsync(std::optional<std::filesystem::path> file);
  void QueueCompletion(std::function<bool()> ready, std::function<void()> finish);

  // Generated keys cannot clash with resource paths, which never start with it.
  static constexpr const char* kGeneratedPrefix = "generated:";

  std::vector<std::filesystem::path> roots_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
  // Paths no folder had when they were asked for. A game without some optional files (the
  // generated sounds and pictures of a headless build) asks for the same ones in every new game;
  // each look costs a file-system query per folder and extension. Forgotten when the unused assets
  // are let go or a folder is added, so a file that appears later is found then.
  std::set<std::pair<std::type_index, std::string>> missing_;
};

// Static access for game code, as the resource loader is used from everywhere.
class Resources {
 public:
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path);
  template <class T>
  static std::shared_ptr<ResourceRequest<T>> LoadAsync(const std::string& path);
  template <class T, class Build>
  static std::shared_ptr<T> Generated(const std::string& key, Build&& build);
  static AsyncOperationPtr UnloadUnusedAssets();
};

}  // namespace engine
