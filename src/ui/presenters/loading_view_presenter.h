/*
 * Declares a presenter that owns no pictures itself but refers to smaller presenters, which Show
 * switches together. RegisterPresenters gives panel files the names by which these references are
 * filled.
 */
#pragma once

#include <vector>

#include "engine/object.h"
#include "engine/ui/graphic.h"
#include "ui/presenters/image_view_presenter.h"
#include "ui/presenters/label_view_presenter.h"
#include "ui/presenters/view_presenter.h"

namespace rolvex {

// The loading overlay shown during every scene change.
class LoadingViewPresenter : public ViewPresenter {
 public:
  void Show(bool show) override;

  // The fields below each have an entry in RegisterPresenters; a new field needs one too before a
  // panel can fill it by name.
  engine::Ref<ImageViewPresenter> BackgroundBlackImage;
  engine::Ref<ImageViewPresenter> BackgroundTopBlockerImage;
  engine::Ref<ImageViewPresenter> BackgroundBottomBlockerImage;
  engine::Ref<ImageViewPresenter> ClassicBackgroundImage;  // optional
  engine::Ref<ImageViewPresenter> ClassicLogoImage;        // optional
  engine::Ref<ImageViewPresenter> AnniversaryBackgroundImage;
  engine::Ref<ImageViewPresenter> AnniversaryLogoImage;
  engine::Ref<LabelViewPresenter> LoadingText;
  // Any number of dots, including none; Show treats them alike.
  std::vector<engine::Ref<ImageViewPresenter>> DotImages;
  engine::Ref<ImageViewPresenter> DownArrowImage;
  engine::Ref<ImageViewPresenter> DeviceImage;
  // Enabled only while the overlay shows and isClassic is false.
  engine::Ref<engine::ui::UiParticleEmitter> Particles;  // optional
};

}  // namespace rolvex
