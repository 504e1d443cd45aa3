#include "online/analytics.h"

#include <spdlog/spdlog.h>

#include "platform/platform.h"

namespace rolvex {

void Analytics::Init() {
  if (!platform::Platform::IsMobile()) return;
  // No analytics service is linked into this build: its dependencies count as unavailable,
  // and the facade stays silent for the rest of the run.
  spdlog::error("Analytics: service dependencies unavailable (status: not installed)");
}

void Analytics::Shutdown() {
  if (!platform::Platform::IsMobile()) return;
}

void Analytics::SetUserProperty(DIMENSION dimension, const std::string& value) {
  if (!serviceAvailable_) return;
}

void Analytics::TrackScreen(const std::string& screenName) {
  if (!serviceAvailable_) return;
}

void Analytics::LogEvent(const std::string& name, const Parameters& parameters) {
  if (!serviceAvailable_) return;
}

}  // namespace rolvex
