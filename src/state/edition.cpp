/*
 * Reads the digest secret from the build settings on each call.
 */
#include "state/edition.h"

#include "platform/build_settings.h"

namespace rolvex {

const std::string& Edition::secretKey() { return platform::BuildSettings::Get().settingsSecretKey; }

}  // namespace rolvex
