#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "platform/dialogs.h"
#include "ui/presenters/button_view_presenter.h"
#include "ui/presenters/image_view_presenter.h"
#include "ui/presenters/label_view_presenter.h"
#include "ui/presenters/view_presenter.h"

namespace rolvex {

// The dialog panel: a title, a message and one or two buttons with their labels.
class DialogViewPresenter : public ViewPresenter {
 public:
  engine::Ref<ImageViewPresenter> BlockerImage;
  engine::Ref<ImageViewPresenter> BackgroundImage;
  engine::Ref<LabelViewPresenter> TitleText;
  engine::Ref<LabelViewPresenter> MessageText;
  engine::Ref<ButtonViewPresenter> FirstButton;
  engine::Ref<LabelViewPresenter> FirstButtonText;
  engine::Ref<ButtonViewPresenter> CancelButton;
  engine::Ref<LabelViewPresenter> CancelButtonText;

  void Show(bool show) override;
  // Shows the panel with one button (the first, centred) or two.
  void ShowWith(const std::string& title, const std::string& message, const std::string& first,
                const std::string& cancel);
};

// Shows the device's dialogs in the game's own look over everything else, one at a time, in the
// order they were asked for. The mouse or a finger presses the buttons; Return presses the first,
// Escape the last (for a one-button notice, that one button).
class DialogController : public engine::Component {
 public:
  static constexpr int kSortingOrder = 2000;  // over the screens, the loading overlay and test ads

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  int Present(platform::DialogRequest request);
  void Dismiss(int id);

  bool IsShowing() const { return current_.has_value(); }
  // True while a dialog shows and in the frame one was answered, so the key that answered it does
  // not act on the screen beneath as well.
  bool TakesBackKey() const;
  static DialogController* Find();

  void Answer(int button);

 private:
  struct Pending {
    int id;
    platform::DialogRequest request;
  };
  void ShowNext();

  engine::Ref<DialogViewPresenter> view_;
  std::uint64_t firstId_ = 0, cancelId_ = 0;
  std::deque<Pending> waiting_;
  std::optional<Pending> current_;
  std::int64_t answeredFrame_ = -1;
  int nextId_ = 1;
};

// The platform's dialog presenter for the game: its panel lives in the scene named at construction
// (the start scene, which stays loaded, so a dialog outlives the scene changes behind it).
class GameDialogs final : public platform::DialogPresenter {
 public:
  explicit GameDialogs(std::string sceneName) : sceneName_(std::move(sceneName)) {}

  int Present(platform::DialogRequest request) override;
  void Dismiss(int id) override;

 private:
  DialogController* Controller();

  std::string sceneName_;
  engine::Ref<DialogController> controller_;
};

}  // namespace rolvex
