#pragma once

#include <cstdint>
#include <functional>

#include "engine/component.h"
#include "engine/object.h"
#include "ui/screens/overlay_view_presenters.h"

namespace rolvex {

// The yes/no confirmation of the menu scene. Each opening attaches a fresh confirm action to the
// yes button, after the button's own close; closing detaches it. A tap on yes dispatches on the
// handlers as they were at the tap, so the action runs exactly once, after the overlay has closed.
class AreYouSureOverlayController : public engine::Component {
 public:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  AreYouSureOverlayViewPresenter* GetViewPresenter() const { return areYouSureOverlayViewPresenter.get(); }
  void AddYesButtonHandler(std::function<void()> handler);
  void RemoveYesButtonHandler();
  void Close();

 private:
  engine::Ref<engine::Component> fe_;
  engine::Ref<AreYouSureOverlayViewPresenter> areYouSureOverlayViewPresenter;
  std::uint64_t yesEventHandler = 0;  // the confirm action attached now; 0 for none
  std::uint64_t yesCloseId_ = 0, noCloseId_ = 0;
};

}  // namespace rolvex
