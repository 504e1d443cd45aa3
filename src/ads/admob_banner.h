#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "platform/ads_sdk.h"

namespace rolvex {

// The SDK's top banner. While it is on screen the house banners are off; when it fails they come back.
class AdmobBanner : public engine::Component {
 public:
  void Load(const std::string& adUnit);
  void Show();
  void Hide();
  bool isLoaded() const { return _isLoaded; }

  void OnDestroy() override;

 private:
  void Unsubscribe();
  // Tells the panels how much room the banner takes at the top of the screen now.
  void ReportRoom();

  std::shared_ptr<platform::BannerView> _bannerView;
  std::string _adUnit;
  bool _isLoaded = false;
  bool _isVisible = true;
  engine::Subscription<> loadedSubscription;
  engine::Subscription<const std::string&> failedSubscription;
  engine::Subscription<> openedSubscription;
  engine::Subscription<> closedSubscription;
};

}  // namespace rolvex
