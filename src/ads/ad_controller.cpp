/*
 * Supplies the names and links with which the house ads promote a title. GetLink picks by
 * platform: iPhone and web links come ready-made from the build settings, under a key put together
 * from Stem, while Android links are built by GooglePlay::GetLink with a source, a medium and the
 * campaign. Edition::isClassic steers both the source name and the title promoted on the RX row,
 * and the two must stay opposite. The remaining methods read the PXRA preferences and report the
 * screen on which a click happened.
 */
#include "ads/ad_controller.h"

#include <map>

#include "ads/ad_interstitial.h"
#include "online/analytics.h"
#include "platform/build_settings.h"
#include "platform/platform.h"
#include "platform/preference_store.h"
#include "services/google_play.h"
#include "state/edition.h"
#include "state/game_state_manager.h"
#include "state/select_sound.h"

namespace rolvex {

namespace {

// Each key is read from the build settings once and kept for the life of the process. The returned
// reference stays valid because std::map does not move its entries when others are added.
const std::string& Setting(const std::string& key) {
  static std::map<std::string, std::string> cache;
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, platform::BuildSettings::Get().Value(key)).first;
  return it->second;
}

// The settings stem of a title's links: "crossPromo<Stem>Android|Ios|Web".
std::string Stem(AdController::Title title) {
  switch (title) {
    case AdController::Title::KLV: return "Kelvar";
    case AdController::Title::OMB: return "Ombrik";
    case AdController::Title::PXRA: return "Pexora";
    // On an iPhone with isClassic set, GetLink therefore reads crossPromoRolvexAnniversaryIos.
    case AdController::Title::RX: return Edition::isClassic ? "RolvexAnniversary" : "RolvexBowling";
  }
  return {};
}

std::string AndroidLink(AdController::Title title, const std::string& medium) {
  switch (title) {
    case AdController::Title::KLV: return AdController::GetKelvarAndroidLink(medium);
    case AdController::Title::OMB: return AdController::GetOmbrikAndroidLink(medium);
    case AdController::Title::PXRA: return AdController::GetPXRAAndroidLink(medium);
    case AdController::Title::RX:
      return Edition::isClassic ? AdController::GetRolvexAnniversaryAndroidLink(medium)
                                : AdController::GetRolvexBowlingAndroidLink(medium);
  }
  return {};
}

}  // namespace

const std::string& AdController::TitleName(Title title) {
  switch (title) {
    case Title::KLV: return KLV_NAME;
    case Title::OMB: return OMBRIK_NAME;
    case Title::PXRA: return PXRA_NAME;
    case Title::RX: return Edition::isClassic ? RXAE_NAME : RXB_NAME;
  }
  // Reached only by a value outside the enum.
  return KLV_NAME;
}

// Opposite to the RX row of TitleName: with isClassic set, this is Rolvex Bowling and the promoted
// title is Rolvex Anniversary.
const std::string& AdController::EditionName() { return Edition::isClassic ? RXB_NAME : RXAE_NAME; }

std::string AdController::GetKelvarAndroidLink(const std::string& medium) {
  return GooglePlay::GetLink(Setting("crossPromoKelvarAndroid"), EditionName(), medium, "", CAMPAIGN_CROSSPROMO);
}
std::string AdController::GetRolvexAnniversaryAndroidLink(const std::string& medium) {
  return GooglePlay::GetLink(RXAE_PACKAGE, EditionName(), medium, "", CAMPAIGN_CROSSPROMO);
}
std::string AdController::GetRolvexBowlingAndroidLink(const std::string& medium) {
  return GooglePlay::GetLink(RXB_PACKAGE, EditionName(), medium, "", CAMPAIGN_CROSSPROMO);
}
std::string AdController::GetOmbrikAndroidLink(const std::string& medium) {
  return GooglePlay::GetLink(Setting("crossPromoOmbrikAndroid"), EditionName(), medium, "", CAMPAIGN_CROSSPROMO);
}
std::string AdController::GetPXRAAndroidLink(const std::string& medium) {
  return GooglePlay::GetLink(Setting("crossPromoPexoraAndroid"), PXRA_NAME, medium, "", CAMPAIGN_CROSSPROMO);
}

std::string AdController::GetLink(Title title, const std::string& medium) {
  if (platform::Platform::IsIPhone()) return Setting("crossPromo" + Stem(title) + "Ios");
  if (platform::Platform::IsAndroid()) return AndroidLink(title, medium);
  return Setting("crossPromo" + Stem(title) + "Web");
}

void AdController::PlaySelectSound() { SelectSound::Play(); }

bool AdController::DisablePXRA() {
  // Only 1 counts as on: a missing key takes the default, and a value such as 2 reads as off.
  return platform::Platform::prefs().GetInt(AdInterstitial::DISABLE_PXRA_AD_KEY, AdInterstitial::DISABLE_PXRA_AD_DEFAULT) ==
         1;
}

bool AdController::ForcePXRA() {
  return platform::Platform::prefs().GetInt(AdInterstitial::FORCE_PXRA_AD_KEY, AdInterstitial::FORCE_PXRA_AD_DEFAULT) == 1;
}

void AdController::TrackClickScreen() {
  if (!platform::Platform::IsMobile()) return;
  const std::string edition = Edition::isClassic ? "RXB" : "RXAE";
  // Past the mobile check, a device that is not an iPhone is labelled Android.
  const std::string device = platform::Platform::IsIPhone() ? "[iOS] " : "[Android] ";
  Analytics::TrackScreen(device + edition + " - " + ToString(GameStateManager::GetGameState()));
}

}  // namespace rolvex
