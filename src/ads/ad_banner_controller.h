#pragma once

#include <cstdint>
#include <vector>

#include "ads/ad_controller.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace rolvex {

class AdBannerViewPresenter;
class ButtonViewPresenter;

// The rotating house banner: stands in for the network banner whenever that one is not on screen,
// showing the promoted titles one after another on real time (it keeps turning under a paused game).
// A tap opens the title's marketplace page.
class AdBannerController : public AdController {
 public:
  static inline const std::string MEDIUM = "Banner";
  static inline const std::string ANALYTIC_ACTION = "Banner Click";

  static AdBannerController* instance() { return _instance; }

  float cycleTime = 8.0f;  // seconds between banner changes, scene data

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Loads the panel once, then shows the banners when banners are in use.
  engine::Routine LoadAdBanners();
  void ShowAdBanners(bool show);

  // Click handlers of the four title buttons.
  void KLV();
  void Rolvex();
  void Ombrik();
  void Pexora();

  AdBannerViewPresenter* viewPresenter() const { return _adBannerViewPresenter.get(); }
  // The title on show (meaningful once the panel is loaded).
  Title currentTitle() const;
  bool bannersEnabled() const { return _adBannersEnabled; }

 private:
  struct Banner {
    Title title;
    engine::Ref<ButtonViewPresenter> button;
    std::uint64_t clickedId = 0;
  };
  void Advance();
  void ShowBanner(std::size_t i, bool show);
  void Click(Title title);

  static inline AdBannerController* _instance = nullptr;
  engine::Ref<AdBannerViewPresenter> _adBannerViewPresenter;
  double _time = 0.0;
  std::size_t index = 0;
  std::vector<Banner> _adBanners;
  bool _adBannersEnabled = false;
  bool _disablePXRA = false;
  bool _forcePXRA = false;
  bool _loading = false;
};

}  // namespace rolvex
