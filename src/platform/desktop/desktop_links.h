#pragma once

#include <string>

namespace platform {

// Opens a web link with the desktop's handler, started directly (no shell), so the link text
// cannot turn into a command. Only http and https links are opened; others are logged and dropped.
void OpenWithDesktopHandler(const std::string& url);

}  // namespace platform
