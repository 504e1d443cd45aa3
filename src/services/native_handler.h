#pragma once

#include <string>

#include "engine/component.h"

namespace rolvex {

class GameFlow;

// The named receiver of the native side's callbacks (object "NativeHandler").
class NativeHandler : public engine::Component {
 public:
  static NativeHandler* instance() { return _instance; }

  void Awake() override;
  void OnDestroy() override;

  void VideoReward();
  void VideoRewardPopup();
  void GooglePlaySignIn();
  void GooglePlayShowLeaderboards();
  void GooglePlayShowAchievements();
  void GooglePlayCloudLoad();
  void FacebookVisitFanpage();
  void SocialAuthenticate();
  void SocialShowLeaderboards();
  void SocialShowAchievements();
  void SocialIssueChallenge();
  void AnalyticsAppTrackingTransparency(const std::string& accept);
  void GameUpdateATT();
  void GoToSettings();
  // Merges a cloud save text into the local record: the one with more games played wins.
  static void CloudLoad(const std::string& data);

 private:
  static inline NativeHandler* _instance = nullptr;
  GameFlow* gameFlow = nullptr;
};

}  // namespace rolvex
