/*
 * Drives the view presenters on live UI objects and checks what a player would see and touch. The
 * navigation tests push bare views on a UIController and read back the names its callback was
 * given. The element tests build one panel from markup, act through a presenter or a click at a
 * window position, and then look at the engine component behind it. The remaining tests fit a
 * panel to the safe area and place panels under a screen's canvas. Presenters have to be
 * registered before markup that names them is built.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/text.h"
#include "support/log_capture.h"
#include "support/ui_fixture.h"
#include "ui/presenters/button_view_presenter.h"
#include "ui/presenters/image_view_presenter.h"
#include "ui/presenters/label_view_presenter.h"
#include "ui/presenters/panel_loading.h"
#include "ui/presenters/presenter_registry.h"
#include "ui/presenters/safe_area.h"
#include "ui/presenters/scroll_bar_view_presenter.h"
#include "ui/presenters/scroll_view_presenter.h"
#include "ui/presenters/toggle_view_presenter.h"
#include "ui/presenters/ui_controller.h"

namespace {

using namespace rolvex;

class Navigation : public testing_support::UiFixture {
 protected:
  // The view is visible as soon as it is created and unknown to the controller until a test passes
  // it to NextView.
  ViewPresenter* View(const std::string& name) {
    auto* object = engine::GameObject::Create(name, &canvas->transform());
    return object->AddComponent<ViewPresenter>();
  }
  // The callback writes to a member declared after the controller, so it may run only once the
  // fixture is fully constructed; here that is when a test shows a view.
  UIController controller{[this](const std::string& name) { reported.push_back(name); }};
  std::vector<std::string> reported;
};

// A was never pushed, so the controller has no claim on it: it stays visible, and the false result
// comes with no report.
TEST_F(Navigation, GoingBackOnAnEmptyStackChangesNothing) {
  ViewPresenter* a = View("A");
  EXPECT_FALSE(controller.PreviousView());
  EXPECT_EQ(controller.GetCurrentView(), nullptr);
  EXPECT_TRUE(a->IsVisible());
  EXPECT_TRUE(reported.empty());
}

// The result of PreviousView tells whether a view was restored, not whether a step was removed.
// Here the step goes, A is hidden and the depth falls to 0, yet the result is false. Hiding is not
// reported, so the record keeps the single "A" from NextView.
TEST_F(Navigation, GoingBackFromTheFirstStepHidesItAndRestoresNothing) {
  ViewPresenter* a = View("A");
  controller.NextView(a);
  EXPECT_EQ(controller.GetCurrentView(), a);
  EXPECT_FALSE(controller.PreviousView());
  EXPECT_FALSE(a->IsVisible());
  EXPECT_EQ(controller.Depth(), 0u);
  EXPECT_EQ(reported, std::vector<std::string>{"A"});
}

// The callback hears of a view whenever it becomes the current one, also on the way back: showing
// A, showing B and returning to A give A, B, A.
TEST_F(Navigation, ShowingAViewHidesTheCurrentOneAndGoingBackRestoresAndReportsIt) {
  ViewPresenter* a = View("A");
  ViewPresenter* b = View("B");
  controller.NextView(a);
  controller.NextView(b);
  EXPECT_FALSE(a->IsVisible());
  EXPECT_TRUE(b->IsVisible());
  EXPECT_TRUE(controller.PreviousView());
  EXPECT_FALSE(b->IsVisible());
  EXPECT_TRUE(a->IsVisible());
  EXPECT_EQ(controller.GetCurrentView(), a);
  EXPECT_EQ(reported, (std::vector<std::string>{"A", "B", "A"}));
}

// Pushing the view that is already current must leave it visible, so the old view has to be hidden
// before the new one is shown; the other order would leave A hidden. Going back from the second A
// to the first has the same trap.
TEST_F(Navigation, TheSameViewMayBeOnTheStackTwiceAndAGoneViewIsSkipped) {
  ViewPresenter* a = View("A");
  controller.NextView(a);
  controller.NextView(a);
  EXPECT_TRUE(a->IsVisible());
  EXPECT_TRUE(controller.PreviousView());
  EXPECT_TRUE(a->IsVisible());
  ViewPresenter* b = View("B");
  controller.NextView(b);
  // The stack now holds A below B, and A's object is destroyed while its step remains. Going back
  // still hides B but finds nothing to restore. The pointer a is dead from here on, so the test
  // does not use it again.
  engine::DestroyImmediate(&a->gameObject());
  EXPECT_FALSE(controller.PreviousView());  // its previous view is gone with its panel
  EXPECT_FALSE(b->IsVisible());
}

// One panel with one element of each kind, bound as a panel file binds them.
class ElementPresenters : public testing_support::UiFixture {
 protected:
  // The markup uses presenters as elements, so they are registered before the panel is built; an
  // element nobody knows makes a panel fail, as PanelPlacement shows with Nope.
  void SetUp() override {
    UiFixture::SetUp();
    RegisterPresenters();
    panel = Panel(R"(<Object name="Panel" anchor="stretch" size="0 0">
      <Object name="PlayButton" size="200 100">
        <CanvasGroup/>
        <Image/>
        <Button onClick="ButtonViewPresenter.OnButtonClicked"/>
        <ButtonViewPresenter/>
        <Object name="Icon" size="50 50"><Image raycastTarget="false"/></Object>
      </Object>
      <Object name="Logo" pos="0 300" size="120 100">
        <CanvasGroup blocksRaycasts="false"/>
        <Image/>
        <ImageViewPresenter/>
      </Object>
      <Object name="Score" pos="0 -300" size="300 60">
        <CanvasGroup/>
        <LabelViewPresenter/>
        <Object name="Text" anchor="stretch" size="0 0"><Text text="0" fontSize="40"/></Object>
      </Object>
      <Object name="Audio" pos="-200 -200" size="80 80">
        <CanvasGroup/>
        <Image/>
        <Toggle onValueChanged="ToggleViewPresenter.OnValueChanged"/>
        <ToggleViewPresenter/>
      </Object>
      <Object name="Sensitivity" pos="0 -400" size="400 30">
        <CanvasGroup/>
        <Image/>
        <Scrollbar handleRect="Sensitivity/Handle" onValueChanged="ScrollBarViewPresenter.OnValueChanged"/>
        <ScrollBarViewPresenter/>
        <Object name="Handle" size="0 0"><Image/></Object>
      </Object>
      <Object name="List" pos="200 100" size="200 300">
        <CanvasGroup/>
        <Image/>
        <ScrollRect content="List/Viewport/Content" viewport="List/Viewport"/>
        <ScrollViewPresenter/>
        <Object name="Viewport" anchor="stretch" size="0 0">
          <RectMask2D/>
          <Object name="Content" anchor="topStretch" pivot="0.5 1" size="0 300"/>
        </Object>
      </Object>
    </Object>)");
  }
  // The path is relative to the panel and must name an object that exists, because the result of
  // Find is used at once. A missing component comes back as the result instead.
  template <class P>
  P* Presenter(const std::string& path) {
    return panel->transform().Find(path)->gameObject().GetComponent<P>();
  }
  engine::GameObject* panel = nullptr;
};

// PlayButton has no position of its own and sits in the middle of the 640 by 960 window, which is
// why the clicks go to 320, 480.
TEST_F(ElementPresenters, AHiddenButtonNeitherShowsNorTakesClicksAndShowingRestoresIt) {
  auto* button = Presenter<ButtonViewPresenter>("PlayButton");
  auto* group = button->GetComponent<engine::ui::CanvasGroup>();
  std::vector<ViewPresenter*> senders;
  button->Clicked.Add([&](ViewPresenter* sender, const engine::EventArgs&) { senders.push_back(sender); });
  Click({320, 480});
  ASSERT_EQ(senders, std::vector<ViewPresenter*>{button});

  // Hiding works in three places: the group becomes transparent, it stops blocking raycasts, and
  // the Button component is disabled. Transparency alone would still leave something there to
  // click.
  button->Show(false);
  EXPECT_FALSE(button->IsVisible());
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_FALSE(button->GetComponent<engine::ui::Button>()->enabled());
  Click({320, 480});
  EXPECT_EQ(senders.size(), 1u);

  button->Show(true);
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(group->blocksRaycasts);
  // Being interactable is separate from being shown: the button is visible again at this point,
  // and still the click must not add a sender. The count stays at 1 until it is made interactable
  // again.
  button->MakeInteractable(false);
  Click({320, 480});
  EXPECT_EQ(senders.size(), 1u);
  button->MakeInteractable(true);
  Click({320, 480});
  EXPECT_EQ(senders.size(), 2u);
}

// Index 0 is the Image on the button itself and index 1 the one on its child Icon, which gives the
// count of 2. An index outside that range, below or above, reads as null and is ignored when
// setting.
TEST_F(ElementPresenters, AButtonsPicturesAreReachedByIndexInHierarchyOrder) {
  auto* button = Presenter<ButtonViewPresenter>("PlayButton");
  auto picture = std::make_shared<engine::Texture>();
  ASSERT_EQ(button->ImageCount(), 2);
  button->SetSprite(2, picture);  // one past the end: nothing happens
  EXPECT_EQ(button->GetSprite(0), nullptr);
  EXPECT_EQ(button->GetSprite(1), nullptr);
  button->SetSprite(1, picture);
  EXPECT_EQ(panel->transform().Find("PlayButton/Icon")->gameObject().GetComponent<engine::ui::Image>()->sprite, picture);
  EXPECT_EQ(button->GetSprite(1), picture);
  EXPECT_EQ(button->GetImage(-1), nullptr);
  EXPECT_EQ(button->GetSprite(7), nullptr);
}

// Opacity and visibility are kept apart: a hidden logo given an opacity of 0.5 reports 0.5 and
// still counts as hidden. Showing it afterwards sets the opacity to 1, so the 0.5 does not
// survive.
TEST_F(ElementPresenters, AnImagesOpacityIsItsGroupsAndLeavesTheVisibleFlagAlone) {
  auto* logo = Presenter<ImageViewPresenter>("Logo");
  auto* group = logo->GetComponent<engine::ui::CanvasGroup>();
  logo->Show(false);
  logo->SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(logo->GetAlpha(), 0.5f);
  EXPECT_FALSE(logo->IsVisible());
  // Showing restores the input flag captured at creation, which was off.
  logo->Show(true);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_FLOAT_EQ(logo->GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(logo->GetWidth(), 120.0f);
  EXPECT_EQ(logo->GetLocalPosition(), glm::vec3(0, 300, 0));
  logo->SetLocalPosition({10, 20, 0});
  EXPECT_EQ(logo->GetLocalPosition(), glm::vec3(10, 20, 0));
  // The logo's centre is now 10 to the right of the window's centre, at 330; half its width of 120
  // is 60, which puts the left edge at 270.
  EXPECT_EQ(logo->GetComponent<engine::ui::RectTransform>()->ScreenRect().x, 320.0f + 10.0f - 60.0f);
}

// The presenter sits on Score while the Text is on its child. The label starts as "0", so the
// first width is that of one digit; "1,500" has four digits and a comma and must need more than
// three times as much.
TEST_F(ElementPresenters, ALabelSetsItsTextAndKnowsTheWidthItNeeds) {
  auto* score = Presenter<LabelViewPresenter>("Score");
  const float one = score->GetPreferredTextWidth();
  score->SetText("1,500");
  EXPECT_EQ(score->GetText(), "1,500");
  EXPECT_GT(score->GetPreferredTextWidth(), 3.0f * one);
  score->SetColor({1, 0, 0, 1});
  EXPECT_EQ(panel->transform().Find("Score/Text")->gameObject().GetComponent<engine::ui::Text>()->color, glm::vec4(1, 0, 0, 1));
}

// An event stands for a change, not for a call: setting the same value twice raises it once, for
// the toggle as for the scroll bar.
TEST_F(ElementPresenters, ToggleAndScrollBarRaiseTheirEventsForChangesFromCodeToo) {
  auto* audio = Presenter<ToggleViewPresenter>("Audio");
  int toggled = 0;
  audio->ValueChanged.Add([&](ViewPresenter* sender, const engine::EventArgs&) {
    EXPECT_EQ(sender, audio);
    ++toggled;
  });
  audio->SetIsOn(true);
  audio->SetIsOn(true);
  EXPECT_TRUE(audio->IsOn());
  EXPECT_EQ(toggled, 1);
  // Audio is placed 200 left of and 200 below the centre: 320 - 200 = 120 and 480 - 200 = 280. The
  // click turns it off and counts as the second change; after hiding, the same click changes
  // nothing.
  Click({120, 280});
  EXPECT_FALSE(audio->IsOn());
  EXPECT_EQ(toggled, 2);
  audio->Show(false);
  Click({120, 280});
  EXPECT_EQ(toggled, 2);

  auto* slider = Presenter<ScrollBarViewPresenter>("Sensitivity");
  std::vector<float> values;
  slider->ValueChanged.Add([&](ViewPresenter*, const FloatEventArgs& e) { values.push_back(e.Value); });
  slider->SetValue(0.7f);
  slider->SetValue(0.7f);
  EXPECT_EQ(values, std::vector<float>{0.7f});
}

// The viewport is stretched over a list 300 high, so content of 900 leaves 600 to scroll. Position
// 1 is the top and 0 the bottom: 0 moves the content by 600 and 0.5 by 300.
TEST_F(ElementPresenters, AScrollViewSizesItsContentAndScrollsIt) {
  auto* list = Presenter<ScrollViewPresenter>("List");
  EXPECT_FLOAT_EQ(list->GetViewportHeight(), 300.0f);
  list->SetContentHeight(900.0f);
  EXPECT_FLOAT_EQ(list->GetContentHeight(), 900.0f);
  EXPECT_FLOAT_EQ(list->GetVerticalNormalizedPosition(), 1.0f);
  list->SetVerticalNormalizedPosition(0.0f);
  EXPECT_FLOAT_EQ(list->GetContentTransform()->localPosition().y, 600.0f);
  list->SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(list->GetContentTransform()->localPosition().y, 300.0f);
}

class SafeAreas : public testing_support::UiFixture {};

// The safe area starts 102 from one edge and is 2136 high, which leaves 2340 - 102 - 2136 = 102 at
// the other. LastSafeArea stays zero after AddComponent and is filled by the first frame, so the
// fitting belongs to the start of the component and not to its creation.
TEST_F(SafeAreas, APanelFillsTheSafeAreaOnceWhenItStarts) {
  engine().screen() = engine::ScreenState{1080, 2340, engine::Rect{0, 102, 1080, 2136}, 440};
  auto* panel = engine::GameObject::Create("Panel", &canvas->transform());
  auto* rect = panel->AddComponent<engine::ui::RectTransform>();
  // Anchors from corner to corner with no extra size make the panel fill its parent, so the inset
  // measured below comes from SafeArea.
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {0, 0};
  auto* safe = panel->AddComponent<SafeArea>();
  EXPECT_EQ(safe->LastSafeArea, (engine::Rect{0, 0, 0, 0}));
  Frames(1);
  EXPECT_EQ(safe->LastSafeArea, (engine::Rect{0, 102, 1080, 2136}));
  auto screen = rect->ScreenRect();
  EXPECT_NEAR(screen.y, 102.0f, 1e-3f);
  EXPECT_NEAR(screen.height, 2136.0f, 1e-3f);
  EXPECT_NEAR(screen.width, 1080.0f, 1e-3f);
  // A later change (a rotation, say) is not followed.
  engine().screen().safeArea = engine::Rect{0, 0, 1080, 2340};
  Frames(2);
  EXPECT_NEAR(rect->ScreenRect().y, 102.0f, 1e-3f);
}

}  // namespace

namespace {

class PanelPlacement : public testing_support::UiFixture {};

// The last argument chooses the end of the canvas's child list: true puts the panel first, false
// last. The currency bar is placed before the menu, yet the menu ends up as child 0 and the bar as
// child 1.
TEST_F(PanelPlacement, AScreensPanelGoesUnderItsCanvasFirstOrLast) {
  rolvex::RegisterPresenters();
  auto* controller = engine::GameObject::Create("Controller");
  auto* screen = engine::GameObject::Create("Canvas", &controller->transform());
  screen->AddComponent<engine::ui::RectTransform>();
  screen->AddComponent<engine::ui::Canvas>();
  auto overlay = engine::ui::PanelAsset::FromBytes(R"(<Object name="Panel_CurrencyBar"/>)", "UI/Common/Panel_CurrencyBar");
  auto menu = engine::ui::PanelAsset::FromBytes(R"(<Object name="Panel_MainMenu"/>)", "UI/Anniversary/Panel_MainMenu");
  ASSERT_NE(rolvex::PlacePanel(overlay, *controller, false), nullptr);
  engine::GameObject* placed = rolvex::PlacePanel(menu, *controller, true);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(screen->transform().GetChild(0), &placed->transform());
  EXPECT_EQ(screen->transform().GetChild(1)->gameObject().name(), "Panel_CurrencyBar");
  EXPECT_EQ(rolvex::EditionPanelPath("Panel_Pause"), "UI/Anniversary/Panel_Pause");

  // The capture begins before the broken panel is read and placed, so the message is caught
  // whichever of the two steps writes it.
  testing_support::LogCapture log;
  auto broken = engine::ui::PanelAsset::FromBytes("<Object name=\"P\"><Nope/></Object>", "UI/Anniversary/Panel_Broken");
  EXPECT_EQ(rolvex::PlacePanel(broken, *controller, false), nullptr);
  EXPECT_EQ(rolvex::PlacePanel(nullptr, *controller, false), nullptr);
  EXPECT_EQ(rolvex::PlacePanel(menu, *screen, false), nullptr);  // no "Canvas" under it
  // The three failed calls returned null and left nothing behind: the canvas still has just the
  // menu and the currency bar.
  EXPECT_EQ(screen->transform().childCount(), 2u);
  EXPECT_NE(log.Text().find("Panel_Broken.xml line 1"), std::string::npos);
}

}  // namespace
