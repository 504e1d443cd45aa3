/*
 * Stores window placements as one JSON object keyed by profile name. Load and Save each read the
 * file afresh through ReadAll, so nothing is cached between calls.
 */
#include "platform/desktop/window_placement.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/files.h"
#include "engine/json_text.h"

namespace platform {

namespace {

// Sizes outside this range come from a hand-edited or foreign file, not from a window.
constexpr int kMinSide = 64, kMaxSide = 8192;

// A failed read or a top-level value that is not an object becomes an empty object, so callers can
// look up or assign keys without checking.
nlohmann::json ReadAll(const std::filesystem::path& file) {
  const auto read = engine::files::Read(file);
  if (!read) return nlohmann::json::object();
  auto document = engine::ParseJson(*read.bytes);
  return document.is_object() ? document : nlohmann::json::object();
}

}  // namespace

std::optional<WindowPlacement> WindowPlacementFile::Load(const std::string& profile) const {
  const auto document = ReadAll(file_);
  const auto entry = document.find(profile);
  if (entry == document.end() || !entry->is_object()) return std::nullopt;
  const auto width = entry->find("width"), height = entry->find("height");
  // A size written as 1280.0 or "1280" is refused too, since neither is a JSON integer.
  if (width == entry->end() || height == entry->end() || !width->is_number_integer() || !height->is_number_integer())
    return std::nullopt;
  const auto fullscreen = entry->find("fullscreen");
  // Range-checked as long long before narrowing: 4294968096 cast straight to int would wrap to 800
  // and pass.
  const long long w = width->get<long long>(), h = height->get<long long>();
  if (w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide) return std::nullopt;
  // A missing or non-boolean flag means windowed; the size still counts.
  return WindowPlacement{static_cast<int>(w), static_cast<int>(h),
                         fullscreen != entry->end() && fullscreen->is_boolean() && fullscreen->get<bool>()};
}

bool WindowPlacementFile::Save(const std::string& profile, const WindowPlacement& placement) const {
  auto document = ReadAll(file_);
  // Replaces this profile's entry whole, dropping any extra fields in it.
  document[profile] = {{"width", placement.width}, {"height", placement.height}, {"fullscreen", placement.fullscreen}};
  std::string error;
  if (!engine::files::ReplaceAtomically(file_, document.dump(2) + "\n", &error)) {
    spdlog::warn("The window's size cannot be kept in {}: {}", file_.string(), error);
    return false;
  }
  return true;
}

}  // namespace platform
