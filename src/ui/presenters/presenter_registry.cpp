/*
 * Fills the engine's component registry, tying class names to the presenter types and, where
 * needed, to named handlers and object references. Action names let a control's event reach a
 * presenter method; Reference names let a composite presenter be joined to the smaller ones it
 * drives. It has to run before a panel that uses these names is built.
 */
#include "ui/presenters/presenter_registry.h"

#include "engine/ui/panel.h"
#include "ui/presenters/banner_room_fitter.h"
#include "ui/presenters/button_view_presenter.h"
#include "ui/presenters/debug_fps_view_presenter.h"
#include "ui/presenters/image_view_presenter.h"
#include "ui/presenters/label_view_presenter.h"
#include "ui/presenters/loading_view_presenter.h"
#include "ui/presenters/safe_area.h"
#include "ui/presenters/scroll_bar_view_presenter.h"
#include "ui/presenters/scroll_view_presenter.h"
#include "ui/presenters/test_ad_view_presenter.h"
#include "ui/presenters/toggle_view_presenter.h"

namespace rolvex {

void RegisterPresenters() {
  auto& registry = engine::ui::ComponentRegistry::Get();
  // The first name registered below stands for the whole set, so a second call changes nothing.
  // Keep that name registered here, or each call would register everything again.
  if (registry.Find("ButtonViewPresenter")) return;
  // The strings are the names panel files use, so they must stay as they are when a class or
  // method is renamed in C++.
  registry.Register<ButtonViewPresenter>("ButtonViewPresenter").Action("OnButtonClicked", &ButtonViewPresenter::OnButtonClicked);
  registry.Register<ImageViewPresenter>("ImageViewPresenter");
  registry.Register<LabelViewPresenter>("LabelViewPresenter");
  registry.Register<ToggleViewPresenter>("ToggleViewPresenter").Action("OnValueChanged", &ToggleViewPresenter::OnValueChanged);
  registry.Register<ScrollViewPresenter>("ScrollViewPresenter");
  // The float variant is used because this handler takes the bar's new value as its argument,
  // while OnButtonClicked takes none.
  registry.Register<ScrollBarViewPresenter>("ScrollBarViewPresenter")
      .ActionWithFloat("OnValueChanged", &ScrollBarViewPresenter::OnValueChanged);
  // SafeArea and BannerRoomFitter need no named references: each finds the rectangle on its own
  // object in Awake.
  registry.Register<SafeArea>("SafeArea");
  registry.Register<BannerRoomFitter>("BannerRoomFitter");
  // The strings match the field names of LoadingViewPresenter. DotImages is a vector and so goes
  // through References, while the other fields hold one object each. Particles refers to an engine
  // emitter, not to a presenter.
  registry.Register<LoadingViewPresenter>("LoadingViewPresenter")
      .Reference("BackgroundBlackImage", &LoadingViewPresenter::BackgroundBlackImage)
      .Reference("BackgroundTopBlockerImage", &LoadingViewPresenter::BackgroundTopBlockerImage)
      .Reference("BackgroundBottomBlockerImage", &LoadingViewPresenter::BackgroundBottomBlockerImage)
      .Reference("ClassicBackgroundImage", &LoadingViewPresenter::ClassicBackgroundImage)
      .Reference("ClassicLogoImage", &LoadingViewPresenter::ClassicLogoImage)
      .Reference("AnniversaryBackgroundImage", &LoadingViewPresenter::AnniversaryBackgroundImage)
      .Reference("AnniversaryLogoImage", &LoadingViewPresenter::AnniversaryLogoImage)
      .Reference("LoadingText", &LoadingViewPresenter::LoadingText)
      .References("DotImages", &LoadingViewPresenter::DotImages)
      .Reference("DownArrowImage", &LoadingViewPresenter::DownArrowImage)
      .Reference("DeviceImage", &LoadingViewPresenter::DeviceImage)
      .Reference("Particles", &LoadingViewPresenter::Particles);
  registry.Register<DebugFPSViewPresenter>("DebugFPSViewPresenter").Reference("FPSText", &DebugFPSViewPresenter::FPSText);
  // A pointer to member names a field without naming an object, so this one registration serves
  // however many presenters are made later.
  registry.Register<TestAdViewPresenter>("TestAdViewPresenter")
      .Reference("AdImage", &TestAdViewPresenter::AdImage)
      .Reference("KindText", &TestAdViewPresenter::KindText)
      .Reference("UnitText", &TestAdViewPresenter::UnitText)
      .Reference("CountdownText", &TestAdViewPresenter::CountdownText)
      .Reference("CloseButton", &TestAdViewPresenter::CloseButton)
      .Reference("CloseGlyph", &TestAdViewPresenter::CloseGlyph)
      .Reference("BannerImage", &TestAdViewPresenter::BannerImage)
      .Reference("BannerText", &TestAdViewPresenter::BannerText);
}

}  // namespace rolvex
