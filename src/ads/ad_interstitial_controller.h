#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ads/ad_controller.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace rolvex {

class AdInterstitialViewPresenter;

// The full-screen house interstitial, the fallback of the start-up and game-over placements: one
// promoted title's picture at a time, the next one loaded as soon as the panel closes.
class AdInterstitialController : public AdController {
 public:
  static inline const std::string MEDIUM_GAMEOVER = "Interstitial - Game Over";
  static inline const std::string MEDIUM_STARTUP = "Interstitial - Startup";

  struct InterstitialInfo {
    std::string name;
    std::string spritePath;
    std::string linkGameOver;
    std::string linkStartup;
  };

  static AdInterstitialController* instance() { return _instance; }

  void Awake() override;
  void OnDestroy() override;

  // Loads the panel once, picks a random first record, loads its picture and then requests the
  // start-up placement.
  engine::Routine LoadAdInterstitial();
  engine::Routine LoadNextAd();
  // False when the panel is not loaded yet (nothing is shown then).
  bool Show(bool show);

  // The picture was tapped: report it and open the link of the scene it was shown in.
  void Ad();
  void Close();

  AdInterstitialViewPresenter* viewPresenter() const { return _adInterstitialViewPresenter.get(); }
  const InterstitialInfo& current() const { return _interstitialInfo[_index]; }
  const std::array<InterstitialInfo, 4>& records() const { return _interstitialInfo; }

 private:
  static inline AdInterstitialController* _instance = nullptr;
  std::array<InterstitialInfo, 4> _interstitialInfo;
  std::size_t _index = 0;
  engine::Ref<AdInterstitialViewPresenter> _adInterstitialViewPresenter;
  std::uint64_t adClickedId_ = 0, adClosedId_ = 0, closeClickedId_ = 0;
  bool _loading = false;
  std::uint64_t _pictureRequest = 0;  // the latest LoadNextAd; an older one that ends later is dropped
};

}  // namespace rolvex
