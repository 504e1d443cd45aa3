#pragma once

#include <string>

#include "engine/component.h"
#include "engine/event.h"

namespace rolvex {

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

  // The player accepted the reward alert of a watched video; the ad mediation grants the reward.
  static inline engine::Event<const engine::EventArgs&> VideoRewardConfirmed;
  // A cloud save won the merge and is now the save record; the ledger is filled from it again.
  static inline engine::Event<const engine::EventArgs&> CloudSaveTaken;

 private:
  static inline NativeHandler* _instance = nullptr;
};

}  // namespace rolvex
