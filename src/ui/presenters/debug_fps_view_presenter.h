#pragma once

#include "engine/object.h"
#include "ui/presenters/label_view_presenter.h"
#include "ui/presenters/view_presenter.h"

namespace rolvex {

// The frame-rate label. Unlike the screens' presenters it stays as the panel made it until told.
class DebugFPSViewPresenter : public ViewPresenter {
 public:
  engine::Ref<LabelViewPresenter> FPSText;

  void Show(bool show) override;
};

}  // namespace rolvex
