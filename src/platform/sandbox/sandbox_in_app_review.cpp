/*
 * Records review requests and launches without showing anything: each call raises its counter,
 * writes one line to the program log and one to the log file, then hands its completion to the
 * deliver function.
 */
#include "platform/sandbox/sandbox_in_app_review.h"

#include <ctime>
#include <fstream>

#include <spdlog/spdlog.h>

namespace platform {

SandboxInAppReview::SandboxInAppReview(std::filesystem::path logFile, Deliver deliver)
    : logFile_(std::move(logFile)), deliver_(std::move(deliver)) {}

void SandboxInAppReview::Append(const char* what) {
  spdlog::info("[in-app review] {}", what);
  std::error_code ec;
  // The error-code overload keeps a failed directory creation from throwing; the stream check at
  // the end then logs that the file cannot be written.
  if (logFile_.has_parent_path()) std::filesystem::create_directories(logFile_.parent_path(), ec);
  std::ofstream out(logFile_, std::ios::app);
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&now));
  out << stamp << ' ' << what << '\n';
  if (!out) spdlog::warn("In-app review sandbox: cannot write {}", logFile_.string());
}

void SandboxInAppReview::RequestReviewFlow(std::function<void(bool)> done) {
  ++requests_;
  Append("review flow requested");
  auto finish = [done = std::move(done)] {
    if (done) done(true);
  };
  // Without a deliver function the completion runs before this call returns.
  if (deliver_) deliver_(std::move(finish));
  else finish();
}

void SandboxInAppReview::LaunchReviewFlow(std::function<void()> done) {
  ++launches_;
  Append("review flow launched");
  auto finish = [done = std::move(done)] {
    if (done) done();
  };
  if (deliver_) deliver_(std::move(finish));
  else finish();
}

}  // namespace platform
