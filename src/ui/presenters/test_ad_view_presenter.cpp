/*
 * Switches the full-screen ad and the banner independently, each with its own visibility flag, and
 * skips elements the panel lacks.
 */
#include "ui/presenters/test_ad_view_presenter.h"

namespace rolvex {

void TestAdViewPresenter::Show(bool show) {
  _isVisible = show;
  ShowIfPresent(AdImage, show);
}

void TestAdViewPresenter::ShowBanner(bool show) {
  _bannerVisible = show;
  ShowIfPresent(BannerImage, show);
}

void TestAdViewPresenter::SetAd(const std::string& kind, const std::string& adUnit) {
  if (LabelViewPresenter* label = KindText.get()) label->SetText(kind);
  if (LabelViewPresenter* label = UnitText.get()) label->SetText(adUnit);
}

void TestAdViewPresenter::SetCountdown(const std::string& text) {
  LabelViewPresenter* label = CountdownText.get();
  if (!label) return;
  label->SetText(text);
  label->Show(!text.empty());
}

void TestAdViewPresenter::ShowCloseButton(bool show) {
  ShowIfPresent(CloseButton, show);
  ButtonViewPresenter* button = CloseButton.get();
  // The glyph needs both show and a button without a sprite at index 0; with no button at all it
  // stays hidden.
  ShowIfPresent(CloseGlyph, show && button && !button->GetSprite(0));
}

}  // namespace rolvex
