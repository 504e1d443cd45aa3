#pragma once

#include <string>
#include <vector>

namespace platform {

// Settings the window's libraries read from the environment, made once at start, before any
// thread runs: changing the environment while another thread reads it is not safe.
//
// - The desktop's name for the program (its menu entry's id; see SdlWindow::Options::appId), by
//   which the desktop matches the window to the entry's icon and name.
// - An empty compose table for the X input method: the game takes no typed text, and the table of a
//   UTF-8 locale is thousands of lines that the window's creation would otherwise parse at every
//   start (about a tenth of the time to the first frame under a software renderer).
//
// A value the player set stays as it is.
void PrepareWindowEnvironment(const std::string& appId);

// The environment for a program the game starts (the desktop's link handler): the player's own,
// without what PrepareWindowEnvironment set for the game's window alone.
std::vector<std::string> ChildEnvironment();

}  // namespace platform
