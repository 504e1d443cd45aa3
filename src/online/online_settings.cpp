#include "online/online_settings.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include <spdlog/spdlog.h>

#include "online/server_file.h"
#include "platform/platform.h"
#include "persistence/pref_keys.h"
#include "platform/preference_store.h"
#include "state/edition.h"

namespace rolvex {

namespace {

// A JSON number as a 32-bit integer, halves rounded to the even neighbour; nullopt for anything
// else or a number out of range.
std::optional<int> ToInt32(const nlohmann::json& value) {
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    const auto v = value.get<std::int64_t>();
    if (v < kMin || v > kMax) return std::nullopt;
    return static_cast<int>(v);
  }
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(kMax)) return std::nullopt;
    return static_cast<int>(v);
  }
  if (value.is_number_float()) {
    const double rounded = std::nearbyint(value.get<double>());  // the default mode rounds half to even
    if (!std::isfinite(rounded) || rounded < kMin || rounded > kMax) return std::nullopt;
    return static_cast<int>(rounded);
  }
  return std::nullopt;
}

}  // namespace

bool OnlineSettings::Store(const nlohmann::json& settings) {
  platform::PreferenceStore& prefs = platform::Platform::prefs();
  for (const char* key : {prefkeys::kRateGameNumGames, prefkeys::kShowMainMenuRateGame, prefkeys::kUseAdmobBanner}) {
    auto it = settings.find(key);
    if (it == settings.end()) continue;
    const std::optional<int> value = ToInt32(*it);
    if (!value) {
      spdlog::warn("Online settings: {} is not an integer ({}); the later keys are not stored", key, it->dump());
      return false;
    }
    prefs.SetInt(key, *value);
  }
  if (auto it = settings.find(prefkeys::kDefaultBannerNetwork); it != settings.end() && !it->is_null()) {
    prefs.SetString(prefkeys::kDefaultBannerNetwork, it->is_string() ? it->get<std::string>() : it->dump());
  }
  return true;
}

void OnlineSettings::StartAdLoading() {
  // Read with the start-up default, which a first start may not have written yet when the fetch
  // failed at once.
  if (platform::Platform::prefs().GetInt(prefkeys::kUseAdmobBanner, 1) == 1 && houseBannerLoader) houseBannerLoader();
  if (houseInterstitialLoader) {
    houseInterstitialLoader();
  } else if (startUpAdRequester) {
    // Without a house interstitial in this build, the start-up placement is still requested, as
    // its loader would when done.
    startUpAdRequester();
  }
}

engine::Routine OnlineSettings::GetOnlineSettings() {
  std::shared_ptr<VerifiedFileRequest> request = FetchServerFile(Edition::settingsFile);
  if (!request->isDone()) co_await engine::WaitFor(request);
  if (request->result.ok) {
    Store(request->result.document);
  } else {
    spdlog::info("Online settings: keeping the stored settings");
  }
  StartAdLoading();
}

}  // namespace rolvex
