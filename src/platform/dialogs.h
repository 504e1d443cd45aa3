#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// A modal question or notice the device shows over the game: a title, a message and one or more
// buttons. The last button is the one that cancels (the back key answers with it).
struct DialogRequest {
  std::string title;
  std::string message;
  std::vector<std::string> buttons;
  // Called once with the index of the button the player pressed.
  std::function<void(int button)> answered;
};

// Shows the device's dialogs. The desktop and the emulated phones draw them in the game's own
// style over the window; a real phone would use its system dialogs.
class DialogPresenter {
 public:
  virtual ~DialogPresenter() = default;
  // Queues the dialog behind any that is showing; returns an id for Dismiss.
  virtual int Present(DialogRequest request) = 0;
  // Takes the dialog away unanswered (it was answered elsewhere); unknown ids do nothing.
  virtual void Dismiss(int id) = 0;
};

}  // namespace platform
