/*
 * Decides which ad network fills each placement and grants the tickets for a watched video. The
 * choice rests on masterMediations, one sorted list of networks per location, which
 * SetMasterMediation builds either from the scene's localMediations or from stored preferences,
 * depending on useLocal. Awake builds it from what is at hand; Start then fetches the mediation
 * file, whose values are stored in the preferences before the table is rebuilt. ShowAd walks the
 * list of its location through TryNetwork until one network shows something. Scene data applied
 * after Awake has no effect on the table until the next rebuild.
 */
#include "ads/ad_interstitial.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <spdlog/spdlog.h>

#include "ads/admob.h"
#include "ads/house_ads.h"
#include "online/online_settings.h"
#include "online/server_file.h"
#include "gameplay/score_manager.h"
#include "persistence/pref_keys.h"
#include "platform/platform.h"
#include "platform/preference_store.h"
#include "services/native_handler.h"
#include "services/native_utilities.h"

namespace rolvex {

namespace {
platform::PreferenceStore& Prefs() { return platform::Platform::prefs(); }

// TOTAL doubles as the count, so a new enumerator has to come before it and needs its own case in
// NetworkName or LocationName.
constexpr int kLocations = static_cast<int>(AdInterstitial::LOCATION::TOTAL);
constexpr int kNetworks = static_cast<int>(AdInterstitial::NETWORK::TOTAL);

// Tries the name of each network in turn. The match is exact, and "TOTAL" is not found because the
// loop stops before it.
std::optional<AdInterstitial::NETWORK> NetworkByName(const std::string& name) {
  for (int n = 0; n < kNetworks; ++n) {
    const auto network = static_cast<AdInterstitial::NETWORK>(n);
    if (name == AdInterstitial::NetworkName(network)) return network;
  }
  return std::nullopt;
}

std::optional<AdInterstitial::LOCATION> LocationByName(const std::string& name) {
  for (int l = 0; l < kLocations; ++l) {
    const auto location = static_cast<AdInterstitial::LOCATION>(l);
    if (name == AdInterstitial::LocationName(location)) return location;
  }
  return std::nullopt;
}

// Lower numbers come first, and priority only decides within a tier: tier 0, priority 5 precedes
// tier 1, priority 0. The -1 of an unset entry sorts ahead of both.
bool EntryLess(const AdInterstitial::Network& a, const AdInterstitial::Network& b) {
  if (a.tier != b.tier) return a.tier < b.tier;
  return a.priority < b.priority;
}

// A number written as 2.0 is a float to the JSON library, so it gives the fallback too.
int IntOr(const nlohmann::json& object, const char* key, int fallback) {
  auto it = object.find(key);
  return it != object.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

void WriteDefault(const char* key, int value) {
  const platform::WritingDefaults defaults(Prefs());
  // Only a missing key is written, so a value stored earlier, such as one from the mediation file,
  // survives each start.
  if (!Prefs().HasKey(key)) Prefs().SetInt(key, value);
}
}  // namespace

// These names are also matched against the scene data and form part of the preference keys, so
// changing one cuts the network off from its records and stored values.
const char* AdInterstitial::NetworkName(NETWORK network) {
  switch (network) {
    case NETWORK::TALVOR: return "TALVOR";
    case NETWORK::ADMOB: return "ADMOB";
    case NETWORK::ADMOB_VIDEO_REWARDED: return "ADMOB_VIDEO_REWARDED";
    case NETWORK::ADMOB_APP_OPEN: return "ADMOB_APP_OPEN";
    case NETWORK::TOTAL: break;
  }
  return "TOTAL";
}

const char* AdInterstitial::LocationName(LOCATION location) {
  switch (location) {
    case LOCATION::StartUp: return "StartUp";
    case LOCATION::GameOver: return "GameOver";
    case LOCATION::FreeTicketsVideo: return "FreeTicketsVideo";
    case LOCATION::TOTAL: break;
  }
  return "TOTAL";
}

std::string AdInterstitial::GetTierKey(NETWORK network, LOCATION location) {
  return AdTierKey(NetworkName(network), LocationName(location));
}

std::string AdInterstitial::GetPriorityKey(NETWORK network, LOCATION location) {
  return AdPriorityKey(NetworkName(network), LocationName(location));
}

void AdInterstitial::ApplySceneData(const nlohmann::json& sceneTuning) {
  if (!sceneTuning.is_object() || !sceneTuning.contains("adMediation")) return;
  const nlohmann::json& data = sceneTuning["adMediation"];
  if (!data.is_object()) return;
  if (auto it = data.find("useLocal"); it != data.end() && it->is_boolean()) useLocal = it->get<bool>();
  if (auto it = data.find("gameOverInterval"); it != data.end() && it->is_number_integer())
    gameOverInterval = it->get<std::int32_t>();
  auto records = data.find("mediations");
  if (records == data.end() || !records->is_array()) return;
  // From here the scene's list replaces the old one entirely, even when it is empty; the returns
  // above leave the old list as it was.
  localMediations.clear();
  for (const auto& record : *records) {
    if (!record.is_object()) continue;
    const auto location = LocationByName(record.value("location", std::string()));
    if (!location) {
      spdlog::warn("Built-in ad mediation record without a known location skipped");
      continue;
    }
    Mediation mediation;
    mediation.name = record.value("name", std::string());
    mediation.location = *location;
    if (auto entries = record.find("networks"); entries != record.end() && entries->is_array()) {
      for (const auto& entry : *entries) {
        if (!entry.is_object()) continue;
        const auto network = NetworkByName(entry.value("network", std::string()));
        if (!network) continue;
        mediation.networks.push_back({*network, IntOr(entry, "tier", -1), IntOr(entry, "priority", -1)});
      }
    }
    // A record without usable networks is kept as well, but GetLocalMediationInfo finds nothing in
    // it and keeps any earlier match.
    localMediations.push_back(std::move(mediation));
  }
}

void AdInterstitial::Awake() {
  _instance = this;
  // Filling the table now gives ShowAd complete lists before the mediation file has arrived, or if
  // it never does.
  SetMasterMediation();
  videoRewardConfirmedId = NativeHandler::VideoRewardConfirmed.Add([this](const engine::EventArgs&) { VideoReward(); });
  OnlineSettings::startUpAdRequester = [this] { ShowAd(LOCATION::StartUp); };
}

void AdInterstitial::Start() {
  // ShowAd reads this key without passing a fallback, so the scene's interval has to be stored
  // first.
  WriteDefault(INTERSTITIAL_INTERVAL_KEY, gameOverInterval);
  WriteDefault(FREE_TICKETS_VIDEO_REWARD_KEY, freeTicketsVideoReward);
  WriteDefault(DISABLE_PXRA_AD_KEY, DISABLE_PXRA_AD_DEFAULT);
  WriteDefault(FORCE_PXRA_AD_KEY, FORCE_PXRA_AD_DEFAULT);
  StartRoutine(GetMediationSettings());
}

void AdInterstitial::OnDestroy() {
  NativeHandler::VideoRewardConfirmed.Remove(videoRewardConfirmedId);
  OnlineSettings::startUpAdRequester = nullptr;
  if (_instance == this) _instance = nullptr;
}

AdInterstitial::Network AdInterstitial::GetLocalMediationInfo(LOCATION location, NETWORK network) const {
  Network found{network, -1, -1};
  // The last matching record wins; within a record, its first entry of the network.
  for (const Mediation& record : localMediations) {
    if (record.location != location) continue;
    auto it = std::find_if(record.networks.begin(), record.networks.end(),
                           [network](const Network& n) { return n.network == network; });
    if (it != record.networks.end()) found = *it;
  }
  return found;
}

void AdInterstitial::SetMasterMediation() {
  for (int l = 0; l < kLocations; ++l) {
    const auto location = static_cast<LOCATION>(l);
    Mediation mediation;
    mediation.location = location;
    // Every rebuild starts the rotation of each location again from the top of its list.
    mediation.index = 0;
    for (int n = 0; n < kNetworks; ++n) {
      const auto network = static_cast<NETWORK>(n);
      Network entry{network, -1, -1};
      if (useLocal) {
        entry = GetLocalMediationInfo(location, network);
      } else {
        const std::string tierKey = GetTierKey(network, location);
        const std::string priorityKey = GetPriorityKey(network, location);
        // Both keys must be present; a tier without a priority leaves the entry at -1, -1.
        if (Prefs().HasKey(tierKey) && Prefs().HasKey(priorityKey))
          entry = {network, Prefs().GetInt(tierKey, -1), Prefs().GetInt(priorityKey, -1)};
      }
      mediation.networks.push_back(entry);
    }
    // The sort is stable, so networks equal in tier and priority keep the order of the NETWORK
    // enum.
    std::stable_sort(mediation.networks.begin(), mediation.networks.end(), EntryLess);
    masterMediations[l] = std::move(mediation);
  }
}

// Returning false ends the whole storing pass. A key missing from the file is no failure: it
// returns true and leaves the stored value alone.
bool AdInterstitial::StoreSettings(const nlohmann::json& hashTable, const std::string& key) {
  auto it = hashTable.find(key);
  if (it == hashTable.end()) return true;
  if (!it->is_number()) {
    spdlog::warn("Mediation file: {} is not a number; storing ends here", key);
    return false;
  }
  // Nearest integer, halves to the even one (the default rounding mode).
  const double rounded = std::nearbyint(it->get<double>());
  // The range is tested before the cast, since converting a double that does not fit an int is
  // undefined. Written as a negated test, it turns away NaN too. In range, 2.5 is stored as 2 and
  // 3.5 as 4.
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max())) {
    spdlog::warn("Mediation file: {} does not fit an integer; storing ends here", key);
    return false;
  }
  Prefs().SetInt(key, static_cast<int>(rounded));
  return true;
}

// Key order matters because storing stops at the first bad value and earlier ones stay stored. If
// the interval is not a number, the tiers and priorities are already in, while the video reward
// and the two PXRA switches keep their old values.
void AdInterstitial::ApplyMediationSettings(const nlohmann::json& hashTable) {
  std::vector<std::string> keys;
  for (int n = 0; n < kNetworks; ++n) {
    for (int l = 0; l < kLocations; ++l) {
      keys.push_back(GetTierKey(static_cast<NETWORK>(n), static_cast<LOCATION>(l)));
      keys.push_back(GetPriorityKey(static_cast<NETWORK>(n), static_cast<LOCATION>(l)));
    }
  }
  keys.insert(keys.end(),
              {INTERSTITIAL_INTERVAL_KEY, FREE_TICKETS_VIDEO_REWARD_KEY, DISABLE_PXRA_AD_KEY, FORCE_PXRA_AD_KEY});
  for (const std::string& key : keys) {
    if (!StoreSettings(hashTable, key)) break;
  }
  // Also after a storing that ended early, so the table in force matches what is stored.
  SetMasterMediation();
}

engine::Routine AdInterstitial::GetMediationSettings() {
  auto request = FetchServerFile(mediationFile);
  if (!request->isDone()) co_await engine::WaitFor(request);
  if (request->result.ok) {
    ApplyMediationSettings(request->result.document);
  } else {
    spdlog::info("Mediation file not used ({}); keeping the stored table", request->result.error);
  }
}

bool AdInterstitial::IsUsingNetwork(NETWORK network, LOCATION location) const {
  const Mediation& mediation = masterMediation(location);
  auto it = std::find_if(mediation.networks.begin(), mediation.networks.end(),
                         [network](const Network& n) { return n.network == network; });
  return it != mediation.networks.end() && it->enabled();
}

bool AdInterstitial::IsUsingNetwork(NETWORK network) const {
  for (int l = 0; l < kLocations; ++l) {
    if (IsUsingNetwork(network, static_cast<LOCATION>(l))) return true;
  }
  return false;
}

// Returns true only when an ad was put up. If an AdMob ad is not loaded, it requests one for a
// later attempt and returns false, so that ShowAd can go on to the next network meanwhile.
bool AdInterstitial::TryNetwork(const Network& entry) {
  if (!entry.enabled() || !platform::Platform::IsMobile()) return false;
  Admob* admob = Admob::instance();
  switch (entry.network) {
    case NETWORK::TALVOR: return HouseAds::current().ShowInterstitial();
    case NETWORK::ADMOB_VIDEO_REWARDED:
      if (!admob) return false;
      if (admob->RewardedVideoIsLoaded()) {
        // The handler is looked up when the callback runs, as it may be gone by then. No tickets
        // are added here; that is left to VideoReward.
        admob->RewardedVideoShowAd([] {
          if (NativeHandler* handler = NativeHandler::instance()) handler->VideoRewardPopup();
        });
        return true;
      }
      admob->RequestRewardedAd();
      return false;
    case NETWORK::ADMOB:
      if (!admob) return false;
      if (admob->InterstitialIsLoaded()) {
        admob->InterstitialShowAd();
        return true;
      }
      admob->RequestInterstitial();
      return false;
    // An app-open entry is never shown from here, even if the table enables it.
    case NETWORK::ADMOB_APP_OPEN:
    case NETWORK::TOTAL: break;
  }
  return false;
}

void AdInterstitial::ShowAd(LOCATION location) {
  if (location == LOCATION::TOTAL) return;
  if (location == LOCATION::GameOver) {
    // With an interval of 3, attempts 1 and 2 return and attempt 3 goes on. The zero test must
    // stay ahead of the modulo, which would otherwise divide by zero.
    ++gameOverAttempt;
    const int interval = useLocal ? gameOverInterval : Prefs().GetInt(INTERSTITIAL_INTERVAL_KEY);
    // An interval of 0 switches the placement off.
    if (interval == 0 || gameOverAttempt % interval != 0) return;
  }

  Mediation& mediation = masterMediations[static_cast<int>(location)];
  const int count = static_cast<int>(mediation.networks.size());
  // Tiers below 2 take turns between calls, while higher tiers serve as a reserve. With sorted
  // tiers 0, 0, 1, 2, a show at position 0 makes the next call start at 1, but one at position 2
  // leaves index on tier 2, so the next call starts at 0.
  if (count > 0 && mediation.networks[mediation.index].tier >= 2) mediation.index = 0;
  bool shown = false;
  for (int attempt = 0; attempt < count && !shown; ++attempt) {
    shown = TryNetwork(mediation.networks[mediation.index]);
    // The index moves on after a success too, so the next call begins with another network; count
    // limits a call to one try per entry.
    mediation.index = (mediation.index + 1) % count;
  }
  if (shown) return;

  // The player asked for this video, so a failure is reported in a dialog instead of being covered
  // by a house ad.
  if (location == LOCATION::FreeTicketsVideo) {
    NativeUtilities::ShowAlertDialog("No Video Available",
                                     "No Video is available at this time.  Please try again later.");
  } else {
    HouseAds::current().ShowInterstitial();
  }
}

void AdInterstitial::VideoReward() {
  const Clock::time_point current = now();
  // A second grant at the same clock reading is the same reward delivered twice.
  if (current == lastIncentivizedVideo) return;
  lastIncentivizedVideo = current;
  // The tickets are added before the event is raised, so a save made by a listener includes them.
  ScoreManager::AddTickets(Prefs().GetInt(prefkeys::kFreeTicketsVideoReward, freeTicketsVideoReward));
  // The application flow saves on this event.
  VideoRewarded.Invoke(engine::EventArgs::Empty);
}

}  // namespace rolvex
