/*
 * Fills the component registry with the menu screens, overlays and dialogs, so a panel file can
 * name a class and have its fields filled in. Each entry pairs the class name with a list of field
 * names and member pointers: Reference for links to other presenters or components, Float for
 * plain numbers. The whole batch is registered in one go, after the basic presenters, and must be
 * in place before a panel that uses these names is loaded.
 */
#include "ui/screens/screen_presenters.h"

#include "engine/ui/panel.h"
#include "ui/presenters/presenter_registry.h"
#include "ui/screens/currency_bar.h"
#include "ui/screens/dialog_controller.h"
#include "ui/screens/main_menu_view_presenter.h"
#include "ui/screens/overlay_view_presenters.h"
#include "ui/screens/prizes_controller.h"
#include "ui/screens/rate_game_controller.h"
#include "ui/screens/screen_motion.h"

namespace rolvex {

void RegisterScreenPresenters() {
  // Runs on every call, ahead of the check below, so the basic presenters are asked for even when
  // this batch is already in.
  RegisterPresenters();
  auto& registry = engine::ui::ComponentRegistry::Get();
  // The main menu's entry stands for the whole batch, since it is the first one added. A new entry
  // belongs below this line, and nothing else should register this name earlier, or all the rest
  // would be skipped.
  if (registry.Find("MainMenuViewPresenter")) return;
  using M = MainMenuViewPresenter;
  // The strings are the names panel files use. The compiler checks the member pointers but not the
  // strings, so renaming a member in C++ leaves the files working only while its string stays the
  // same.
  registry.Register<M>("MainMenuViewPresenter")
      .Reference("BackgroundImage", &M::BackgroundImage)
      .Reference("BlockerBottomImage", &M::BlockerBottomImage)
      .Reference("BlockerTopImage", &M::BlockerTopImage)
      .Reference("BottomMenuImage", &M::BottomMenuImage)
      .Reference("BottomMenuDivider1Image", &M::BottomMenuDivider1Image)
      .Reference("BottomMenuDivider2Image", &M::BottomMenuDivider2Image)
      .Reference("LogoImage", &M::LogoImage)
      .Reference("LogoBackingImage", &M::LogoBackingImage)
      .Reference("PlayButton", &M::PlayButton)
      .Reference("PrizesButton", &M::PrizesButton)
      .Reference("AudioToggle", &M::AudioToggle)
      .Reference("RateButton", &M::RateButton)
      .Reference("InfoToggle", &M::InfoToggle)
      .Reference("SocialGooglePlayButton", &M::SocialGooglePlayButton)
      .Reference("Particles", &M::Particles);
  using I = InfoOverlayViewPresenter;
  // Every link of this overlay is listed by hand; a field added to the class is not reachable from
  // a panel until it gets a line here.
  registry.Register<I>("InfoOverlayViewPresenter")
      .Reference("BlockerImage", &I::BlockerImage)
      .Reference("BackgroundImage", &I::BackgroundImage)
      .Reference("TitleText", &I::TitleText)
      .Reference("VersionText", &I::VersionText)
      .Reference("LineImage", &I::LineImage)
      .Reference("FanPageButton", &I::FanPageButton)
      .Reference("MoreGamesButton", &I::MoreGamesButton)
      .Reference("WebsiteButton", &I::WebsiteButton);
  using A = AreYouSureOverlayViewPresenter;
  // The message is a link like the buttons, so code can reach the label and change the question it
  // asks.
  registry.Register<A>("AreYouSureOverlayViewPresenter")
      .Reference("BlockerImage", &A::BlockerImage)
      .Reference("BackgroundImage", &A::BackgroundImage)
      .Reference("YesButton", &A::YesButton)
      .Reference("NoButton", &A::NoButton)
      .Reference("MessageText", &A::MessageText);
  using C = CurrencyBarViewPresenter;
  // Registered under its own name, so the bar can be a component of its own rather than a part of
  // one screen's presenter.
  registry.Register<C>("CurrencyBarViewPresenter")
      .Reference("CurrencyBarButton", &C::CurrencyBarButton)
      .Reference("NumTicketsText", &C::NumTicketsText);
  using R = RateGameViewPresenter;
  // Matches RateGameViewPresenter field for field. Its Show passes over an absent emitter, so a
  // panel may leave out "Particles".
  registry.Register<R>("RateGameViewPresenter")
      .Reference("BackgroundBlackImage", &R::BackgroundBlackImage)
      .Reference("BlockerBottomImage", &R::BlockerBottomImage)
      .Reference("BlockerTopImage", &R::BlockerTopImage)
      .Reference("BackgroundImage", &R::BackgroundImage)
      .Reference("BottomMenuImage", &R::BottomMenuImage)
      .Reference("TitleText", &R::TitleText)
      .Reference("Star1Image", &R::Star1Image)
      .Reference("Star2Image", &R::Star2Image)
      .Reference("Star3Image", &R::Star3Image)
      .Reference("Star4Image", &R::Star4Image)
      .Reference("Star5Image", &R::Star5Image)
      .Reference("Description1Text", &R::Description1Text)
      .Reference("Description2Text", &R::Description2Text)
      .Reference("RateButton", &R::RateButton)
      .Reference("NoButton", &R::NoButton)
      .Reference("Particles", &R::Particles);
  using P = PrizesViewPresenter;
  // Covers the prize screen's frame: its section buttons, bottom menu and ticket count. The type
  // comes from the prizes controller's header, as the rate screen's does from its own.
  registry.Register<P>("PrizesViewPresenter")
      .Reference("BackgroundImage", &P::BackgroundImage)
      .Reference("BlockerBottomImage", &P::BlockerBottomImage)
      .Reference("BlockerTopImage", &P::BlockerTopImage)
      .Reference("LogoBackgroundImage", &P::LogoBackgroundImage)
      .Reference("TitleImage", &P::TitleImage)
      .Reference("LineImage", &P::LineImage)
      .Reference("BallsButton", &P::BallsButton)
      .Reference("TablesButton", &P::TablesButton)
      .Reference("PrizesButton", &P::PrizesButton)
      .Reference("FreeTicketsButton", &P::FreeTicketsButton)
      .Reference("BottomMenuImage", &P::BottomMenuImage)
      .Reference("DividerImage", &P::DividerImage)
      .Reference("MainMenuButton", &P::MainMenuButton)
      .Reference("NumTicketsText", &P::NumTicketsText)
      .Reference("Particles", &P::Particles);
  // The one entry here that is not a presenter. Its fields are numbers, so a panel can tune the
  // movement without code; the resting position and alpha are private and are read from the
  // element at run time.
  registry.Register<ScreenMotion>("ScreenMotion")
      .Float("bob", &ScreenMotion::bob)
      .Float("sway", &ScreenMotion::sway)
      .Float("pulse", &ScreenMotion::pulse)
      .Float("fade", &ScreenMotion::fade)
      .Float("period", &ScreenMotion::period)
      .Float("phase", &ScreenMotion::phase);
  using D = DialogViewPresenter;
  // Each button's caption is a separate link beside the button, so the same panel can carry
  // different wording.
  registry.Register<D>("DialogViewPresenter")
      .Reference("BlockerImage", &D::BlockerImage)
      .Reference("BackgroundImage", &D::BackgroundImage)
      .Reference("TitleText", &D::TitleText)
      .Reference("MessageText", &D::MessageText)
      .Reference("FirstButton", &D::FirstButton)
      .Reference("FirstButtonText", &D::FirstButtonText)
      .Reference("CancelButton", &D::CancelButton)
      .Reference("CancelButtonText", &D::CancelButtonText);
}

}  // namespace rolvex
