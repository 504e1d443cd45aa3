#pragma once

#include <string>

#include "engine/component.h"

namespace rolvex {

// What the house banner and the house interstitial share: the promoted titles, their links for the
// running platform and the two things they ask of the application above them.
class AdController : public engine::Component {
 public:
  static inline const std::string KLV_NAME = "Kelvar";
  static inline const std::string RXAE_NAME = "Rolvex Anniversary";
  static inline const std::string RXB_NAME = "Rolvex Bowling";
  static inline const std::string OMBRIK_NAME = "Ombrik";
  static inline const std::string PXRA_NAME = "Pexora";
  static inline const std::string RXAE_PACKAGE = "com.TalvorEntertainment.RolvexAE";
  static inline const std::string RXB_PACKAGE = "com.TalvorEntertainment.Rolvex";
  static inline const std::string CAMPAIGN_CROSSPROMO = "Cross-Promo";

  enum class Title { KLV, OMB, RX, PXRA };

  // The promoted title's name; the RX row promotes the other edition.
  static const std::string& TitleName(Title title);
  // The running edition's name, the campaign source of every title but Pexora.
  static const std::string& EditionName();

  static std::string GetKelvarAndroidLink(const std::string& medium);
  static std::string GetRolvexAnniversaryAndroidLink(const std::string& medium);
  static std::string GetRolvexBowlingAndroidLink(const std::string& medium);
  static std::string GetOmbrikAndroidLink(const std::string& medium);
  static std::string GetPXRAAndroidLink(const std::string& medium);

  // The link a tap opens on the running platform: the iOS marketplace link on iOS, the market link
  // with `medium` on Android, the title's web page anywhere else.
  static std::string GetLink(Title title, const std::string& medium);

  // True when the promoted-title preferences say so (mediation file keys; 1 = on).
  static bool DisablePXRA();
  static bool ForcePXRA();

 protected:
  static void PlaySelectSound();
  // "[Android] RXAE - " + the state name (iOS and Classic variants), on the phone platforms only.
  static void TrackClickScreen();
};

}  // namespace rolvex
