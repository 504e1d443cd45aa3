#pragma once

#include <filesystem>
#include <functional>

#include "platform/in_app_review.h"

namespace platform {

// Stands in for the phone's in-app review: every request and launch is appended to a log in the
// data directory ("in-app-review.log"), so a tester can see when the game asked; the flow always
// succeeds and shows nothing.
class SandboxInAppReview final : public InAppReview {
 public:
  // `deliver` runs a completion on the game's main thread in a later frame.
  using Deliver = std::function<void(std::function<void()>)>;

  SandboxInAppReview(std::filesystem::path logFile, Deliver deliver);

  void RequestReviewFlow(std::function<void(bool ok)> done) override;
  void LaunchReviewFlow(std::function<void()> done) override;

  int requests() const { return requests_; }
  int launches() const { return launches_; }
  const std::filesystem::path& logFile() const { return logFile_; }

 private:
  void Append(const char* what);

  std::filesystem::path logFile_;
  Deliver deliver_;
  int requests_ = 0;
  int launches_ = 0;
};

}  // namespace platform
