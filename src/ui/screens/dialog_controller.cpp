/*
 * Queues dialog requests and shows them through a single panel. GameDialogs passes a request to
 * the controller, Present gives it an id and puts it in waiting_, and ShowNext moves the front one
 * into current_ and onto the panel. A button or key leads to Answer, which hides the panel,
 * reports the button's index and moves on to the queue; Dismiss withdraws a request by id without
 * reporting an answer. current_ can be set before the panel is ready, in which case Start draws
 * it.
 */
#include "ui/screens/dialog_controller.h"

#include <spdlog/spdlog.h>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/ui/rect_transform.h"

namespace rolvex {

void DialogViewPresenter::Show(bool show) {
  _isVisible = show;
  ShowIfPresent(BlockerImage, show);
  ShowIfPresent(BackgroundImage, show);
  ShowIfPresent(TitleText, show);
  ShowIfPresent(MessageText, show);
  ShowIfPresent(FirstButton, show);
  ShowIfPresent(FirstButtonText, show);
  ShowIfPresent(CancelButton, show);
  ShowIfPresent(CancelButtonText, show);
}

void DialogViewPresenter::ShowWith(const std::string& title, const std::string& message, const std::string& first,
                                   const std::string& cancel) {
  // Show(true) turns every element on, so it has to come before the cancel button and its label
  // are hidden again for a one-button dialog.
  Show(true);
  if (TitleText) TitleText->SetText(title);
  if (MessageText) MessageText->SetText(message);
  if (FirstButtonText) FirstButtonText->SetText(first);
  const bool two = !cancel.empty();
  if (CancelButtonText) {
    CancelButtonText->SetText(cancel);
    CancelButtonText->Show(two);
  }
  if (CancelButton) CancelButton->Show(two);
  // A lone button sits in the middle; with a cancel button beside it, on the right.
  if (FirstButton) {
    if (auto* rect = FirstButton->GetComponent<engine::ui::RectTransform>()) {
      // Only x changes: 120 with two buttons, 0 with one; y stays as the panel laid it out.
      rect->SetAnchoredPosition({two ? 120.0f : 0.0f, rect->anchoredPosition().y});
    }
  }
}

DialogController* DialogController::Find() { return engine::FindComponent<DialogController>("Dialogs"); }

void DialogController::Awake() {
  auto* view = gameObject().GetComponentInChildren<DialogViewPresenter>(true);
  if (!view) {
    spdlog::error("The dialog panel has no DialogViewPresenter; dialogs are only logged");
    return;
  }
  view_ = engine::Ref<DialogViewPresenter>(view);
  if (auto* first = view->FirstButton.get())
    firstId_ = first->Clicked.Add([this](ViewPresenter*, const engine::EventArgs&) { Answer(0); });
  if (auto* cancel = view->CancelButton.get())
    cancelId_ = cancel->Clicked.Add([this](ViewPresenter*, const engine::EventArgs&) { Answer(1); });
}

// The panel's element presenters take their controls when they wake, after this object did.
void DialogController::Start() {
  DialogViewPresenter* view = view_.get();
  if (!view) return;
  if (current_) {
    const auto& buttons = current_->request.buttons;
    view->ShowWith(current_->request.title, current_->request.message, buttons.front(),
                   buttons.size() > 1 ? buttons.back() : std::string());
  } else {
    view->Show(false);
  }
}

void DialogController::OnDestroy() {
  if (DialogViewPresenter* view = view_.get()) {
    if (auto* first = view->FirstButton.get()) first->Clicked.Remove(firstId_);
    if (auto* cancel = view->CancelButton.get()) cancel->Clicked.Remove(cancelId_);
  }
  view_.reset();
}

int DialogController::Present(platform::DialogRequest request) {
  const int id = nextId_++;
  spdlog::info("Dialog: {} / {}", request.title, request.message);
  // At least one button is guaranteed from here on, which buttons.front() and the last-index
  // arithmetic rely on.
  if (request.buttons.empty()) request.buttons = {"OK"};
  waiting_.push_back({id, std::move(request)});
  if (!current_) ShowNext();
  return id;
}

void DialogController::Dismiss(int id) {
  if (current_ && current_->id == id) {
    current_.reset();
    if (DialogViewPresenter* view = view_.get()) view->Show(false);
    ShowNext();
    return;
  }
  // An id that is neither showing nor waiting matches nothing, so a late Dismiss has no effect.
  std::erase_if(waiting_, [id](const Pending& p) { return p.id == id; });
}

void DialogController::ShowNext() {
  if (waiting_.empty()) return;
  current_ = std::move(waiting_.front());
  waiting_.pop_front();
  DialogViewPresenter* view = view_.get();
  if (!view) return;
  const auto& buttons = current_->request.buttons;
  view->ShowWith(current_->request.title, current_->request.message, buttons.front(),
                 buttons.size() > 1 ? buttons.back() : std::string());
}

void DialogController::Answer(int button) {
  if (!current_) return;
  Pending answered = std::move(*current_);
  current_.reset();
  answeredFrame_ = engine::Time::frameCount();
  if (DialogViewPresenter* view = view_.get()) view->Show(false);
  const int last = static_cast<int>(answered.request.buttons.size()) - 1;
  // Clamps to the buttons the request has: with one button last is 0, so a press reported as 1
  // becomes 0. A request without a callback is just closed.
  if (answered.request.answered) answered.request.answered(std::min(button, last));
  ShowNext();
}

bool DialogController::TakesBackKey() const {
  // The frame check covers the time after Answer has cleared current_, whichever component updates
  // first; the initial -1 stands for no answer yet.
  return current_.has_value() || answeredFrame_ == engine::Time::frameCount();
}

void DialogController::Update() {
  if (!current_) return;
  const int last = static_cast<int>(current_->request.buttons.size()) - 1;
  // The else keeps one frame to one answer if both keys go down together, since Answer may already
  // have brought up the next dialog.
  if (engine::Input::GetKeyDown(engine::KeyCode::Return)) Answer(0);
  else if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Answer(last);
}

DialogController* GameDialogs::Controller() {
  // Looked up again only when the cached reference is empty.
  if (DialogController* controller = controller_.get()) return controller;
  DialogController* found = DialogController::Find();
  if (found) controller_ = engine::Ref<DialogController>(found);
  return found;
}

int GameDialogs::Present(platform::DialogRequest request) {
  if (DialogController* controller = Controller()) return controller->Present(std::move(request));
  spdlog::info("Dialog not shown (no dialog panel in scene {}): {} / {}", sceneName_, request.title, request.message);
  // Ids from the controller start at 1, so 0 names no dialog; the request's callback is not
  // called.
  return 0;
}

void GameDialogs::Dismiss(int id) {
  if (DialogController* controller = Controller()) controller->Dismiss(id);
}

}  // namespace rolvex
