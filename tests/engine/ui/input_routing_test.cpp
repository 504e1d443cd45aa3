/*
 * Drives mouse, touch and wheel input through the UI and checks which control reacts and how its
 * value changes. The three fixtures build their panels from markup in the 640 by 960 test window,
 * where y grows upwards and {320, 480} is the centre. The tests feed events in by hand or through
 * Click and Drag, let frames run so that the events are handled, and then read what listeners
 * recorded or where the content ended up. Frames must run between a change of input and its check,
 * while values set from code show at once.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/element_finder.h"
#include "engine/ui/event_system.h"
#include "support/ui_fixture.h"

namespace {

using engine::GameObject;
using engine::ui::Button;
using engine::ui::CanvasGroup;

// Two panels stacked over the same spot, each with a button there; the upper one also carries a
// group, and a plain image that catches input but handles none can be laid over both.
class HitTesting : public testing_support::UiFixture {
 protected:
  // The order of the Panel calls is the stacking order: upper lies over lower, and blocker over
  // both. Some tests call this again on the same fixture object, so clicked has to be emptied
  // here.
  void SetUp() override {
    UiFixture::SetUp();
    clicked.clear();
    lower = Panel(R"(<Object name="Lower" anchor="stretch" size="0 0">
                       <Object name="LowerButton" size="200 100"><Image/><Button/></Object>
                     </Object>)");
    // Label covers the middle of the button and has an Image but no handler. A click in the centre
    // lands on it first, so the button gets the click only if the event is passed up to the
    // parent.
    upper = Panel(R"(<Object name="Upper" anchor="stretch" size="0 0">
                       <CanvasGroup/>
                       <Object name="UpperButton" size="200 100">
                         <Image/><Button/>
                         <Object name="Label" size="180 40"><Image/></Object>
                       </Object>
                     </Object>)");
    // Fully transparent, yet it catches input once active, so it can take clicks without being
    // seen. It starts inactive to leave the other cases alone.
    blocker = Panel(R"(<Object name="Blocker" size="640 960"><Image color="#00000000"/></Object>)");
    blocker->SetActive(false);
    Watch(lower, "Lower/LowerButton");
    Watch(upper, "Upper/UpperButton");
  }
  // The button is found as the panel's first child; name is only the text written to clicked. The
  // lambda keeps its own copy, because the parameter is gone by the time a click arrives.
  void Watch(GameObject* panel, const std::string& name) {
    auto* button = panel->transform().GetChild(0)->gameObject().GetComponent<Button>();
    button->onClick.Add([this, name] { clicked.push_back(name); });
  }
  GameObject *lower = nullptr, *upper = nullptr, *blocker = nullptr;
  std::vector<std::string> clicked;
};

TEST_F(HitTesting, TheTopmostElementThatInputReachesTakesTheClick) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::vector<std::string> expected;
  };
  // The lambdas capture this and not the panels, so they act on the objects of the latest SetUp.
  // An empty expectation means that the click was swallowed: neither button gets it, the lower one
  // included.
  const Case cases[] = {
      {"the later sibling is on top", [] {}, {"Upper/UpperButton"}},
      {"a group that does not block lets input through",
       [this] { upper->GetComponent<CanvasGroup>()->blocksRaycasts = false; }, {"Lower/LowerButton"}},
      {"a transparent group still blocks", [this] { upper->GetComponent<CanvasGroup>()->alpha = 0.0f; },
       {"Upper/UpperButton"}},
      {"a group that is not interactable swallows the press",
       [this] { upper->GetComponent<CanvasGroup>()->interactable = false; }, {}},
      {"sibling order decides", [this] { upper->transform().SetAsFirstSibling(); }, {"Lower/LowerButton"}},
      {"an image over both catches it", [this] { blocker->SetActive(true); }, {}},
      {"an inactive panel is not hit", [this] { upper->SetActive(false); }, {"Lower/LowerButton"}},
      {"a disabled button takes no click and hides what lies beneath",
       [this] {
         // Only the Button component is switched off. Its images stay and still catch the click,
         // so nothing reaches the lower button.
         upper->transform().GetChild(0)->gameObject().GetComponent<Button>()->SetEnabled(false);
       },
       {}},
      {"a canvas sorted higher is on top",
       [this] {
         // The new canvas outranks the one that holds the upper panel, so the lower panel wins
         // although the order of siblings was not turned round for it.
         GameObject* top = MakeCanvas("TopCanvas", 1);
         lower->transform().SetParent(&top->transform(), false);
       },
       {"Lower/LowerButton"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case needs untouched panels, so the ones from the previous round, or from the
    // framework's own SetUp, are removed first.
    TearDown();
    SetUp();
    c.arrange();
    // Lets the arranged change take effect before the click is sent.
    Frames(1);
    Click({320, 480});
    EXPECT_EQ(clicked, c.expected);
  }
}

// Elements of one name come in the order of the hierarchy, whatever order they were made in, and
// a tap by that name goes to the first one input reaches.
TEST_F(HitTesting, ElementsOfOneNameComeInHierarchyOrder) {
  auto* lowerButton = &lower->transform().GetChild(0)->gameObject();
  auto* upperButton = &upper->transform().GetChild(0)->gameObject();
  lowerButton->SetName("Twin");
  upperButton->SetName("Twin");
  // Made last, but placed first under the lower panel.
  GameObject* early = GameObject::Create("Twin", &lower->transform());
  // Creation order would put this object last. As first sibling it comes before the lower button,
  // which tells the two orders apart.
  early->transform().SetAsFirstSibling();
  EXPECT_EQ(engine::ui::FindAllNamed("Twin"), (std::vector<GameObject*>{early, lowerButton, upperButton}));
  // Moving the panel moves everything below it, so its button now comes before both objects under
  // the lower panel.
  upper->transform().SetAsFirstSibling();
  EXPECT_EQ(engine::ui::FindAllNamed("Twin"), (std::vector<GameObject*>{upperButton, early, lowerButton}));
  EXPECT_TRUE(engine::ui::FindAllNamed("Nobody").empty());
  Frames(1);
  // The first Twin in order is the upper button, now covered by the lower one, and the second was
  // created without an image or a button. The tap therefore has to pass over both and press the
  // third.
  EXPECT_TRUE(engine::ui::Tap("Twin"));
  EXPECT_EQ(clicked, (std::vector<std::string>{"Lower/LowerButton"})) << "the upper panel is now beneath";
  // A renamed element answers to its new name only; one that is gone answers to none.
  upperButton->SetName("Solo");
  EXPECT_EQ(engine::ui::FindAllNamed("Twin"), (std::vector<GameObject*>{early, lowerButton}));
  EXPECT_EQ(engine::ui::FindAllNamed("Solo"), (std::vector<GameObject*>{upperButton}));
  // The object is destroyed at once, so the next search must already do without it, with no frame
  // in between.
  engine::DestroyImmediate(early);
  EXPECT_EQ(engine::ui::FindAllNamed("Twin"), (std::vector<GameObject*>{lowerButton}));
}

// Goes from presses that must not click to ones that must. The first half leaves clicked empty, so
// the touch that follows has to account for the single entry checked after it.
TEST_F(HitTesting, APressReleasedElsewhereOrAClickBesideTheButtonDoesNothing) {
  input().MouseMove({320, 480});
  input().MouseButtonEvent(0, true);
  Frames(1);
  // The press began on the button but ends far away from it, so it must not count as a click on
  // either place.
  input().MouseMove({600, 900});
  input().MouseButtonEvent(0, false);
  Frames(2);
  // The buttons are 200 wide around x 320 and cover 220 to 420, so 421 is one pixel outside.
  Click({421, 480});  // just right of both buttons
  EXPECT_TRUE(clicked.empty());
  // Touches take the same route as the mouse.
  input().SetTouches({engine::Touch{3, {330, 470}, {0, 0}, engine::TouchPhase::Began}});
  Frames(1);
  input().SetTouches({engine::Touch{3, {330, 470}, {0, 0}, engine::TouchPhase::Ended}});
  Frames(1);
  EXPECT_EQ(clicked, std::vector<std::string>{"Upper/UpperButton"});
  // A window emulating touch sends the mouse press as well: still one click. A tap that began and
  // ended between two frames arrives as an end only, and clicks too.
  clicked.clear();
  // Mouse press and touch start go in before the same frame, at the same point, so that both are
  // there when the input is handled. The release is paired in the same way.
  input().MouseMove({330, 470});
  input().MouseButtonEvent(0, true);
  input().SetTouches({engine::Touch{4, {330, 470}, {0, 0}, engine::TouchPhase::Began}});
  Frames(1);
  input().MouseButtonEvent(0, false);
  input().SetTouches({engine::Touch{4, {330, 470}, {0, 0}, engine::TouchPhase::Ended}});
  Frames(2);
  // This touch has no Began before it, so the end alone must produce both press and release.
  input().SetTouches({engine::Touch{5, {330, 470}, {0, 0}, engine::TouchPhase::Ended}});
  Frames(2);
  // One entry comes from the paired mouse and touch, the other from the touch that only ended. A
  // third would mean that the pair had clicked twice.
  EXPECT_EQ(clicked, (std::vector<std::string>{"Upper/UpperButton", "Upper/UpperButton"}));

  // Gameplay asks before taking a press as its own.
  input().MouseMove({320, 480});
  Frames(1);
  EXPECT_TRUE(engine::ui::EventSystem::Get().IsPointerOverGameObject());
  // The two stretched panels have no Image of their own and the blocker is inactive, so the corner
  // counts as empty although the panels span the window.
  input().MouseMove({10, 10});
  Frames(1);
  EXPECT_FALSE(engine::ui::EventSystem::Get().IsPointerOverGameObject());
}

class Controls : public testing_support::UiFixture {};

// Of five attempts to change the value two succeed or fail by rule: setting true again is no
// change, and a click on a toggle that is not interactable is ignored. That leaves false from code
// and true from the first click.
TEST_F(Controls, AToggleReportsEveryChangeOfItsValueAlsoFromCode) {
  auto* panel = Panel(R"(<Object name="Audio" size="100 100">
                           <Image/>
                           <Toggle isOn="true" graphic="Check"/>
                           <Object name="Check" size="60 60"><Image/></Object>
                         </Object>)");
  auto* toggle = panel->GetComponent<engine::ui::Toggle>();
  auto* check = panel->transform().Find("Check")->gameObject().GetComponent<engine::ui::Image>();
  std::vector<bool> changes;
  toggle->onValueChanged.Add([&](bool on) { changes.push_back(on); });
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(check->enabled());
  toggle->SetIsOn(true);  // no change, no notification
  toggle->SetIsOn(false);
  EXPECT_FALSE(check->enabled());
  Click({320, 480});
  toggle->interactable = false;
  Click({320, 480});
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  EXPECT_TRUE(check->enabled());
}

TEST_F(Controls, AScrollBarFollowsThePointerAndReportsItsValue) {
  auto* panel = Panel(R"(<Object name="Slider" size="200 20">
                           <Image/>
                           <Scrollbar size="0.2" handleRect="Area/Handle" value="0.25"/>
                           <Object name="Area" anchor="stretch" size="0 0">
                             <Object name="Handle" size="0 0"><Image/></Object>
                           </Object>
                         </Object>)");
  auto* bar = panel->GetComponent<engine::ui::Scrollbar>();
  auto* handle = panel->transform().Find("Area/Handle")->gameObject().GetComponent<engine::ui::RectTransform>();
  std::vector<float> values;
  bar->onValueChanged.Add([&](float v) { values.push_back(v); });
  EXPECT_FLOAT_EQ(handle->anchorMin.x, 0.2f);  // 0.25 of the free 0.8
  bar->SetValue(0.5f);
  bar->SetValue(0.5f);
  EXPECT_FLOAT_EQ(handle->anchorMin.x, 0.4f);
  EXPECT_FLOAT_EQ(handle->anchorMax.x, 0.6f);
  // The bar spans x 220..420; the handle is 40 px wide, so its centre travels 240..400.
  Drag({320, 480}, {400, 480});
  // At value 1 the handle covers 380 to 420, so this drag starts on the bare track. Its end at 225
  // is left of 240, the lowest place for the centre, and the value stops at 0.
  Drag({230, 480}, {225, 480});
  // The three reports are 0.5 from code, 1 from the first drag and 0 from the second. The check
  // also guards front(), which needs a list that is not empty.
  ASSERT_GE(values.size(), 3u);
  EXPECT_FLOAT_EQ(values.front(), 0.5f);
  EXPECT_FLOAT_EQ(bar->value(), 0.0f);
  EXPECT_NE(std::find(values.begin(), values.end(), 1.0f), values.end());
}

// A list of ten 100-unit cells in a 400-unit viewport: 600 units of content are hidden.
class Scrolling : public testing_support::UiFixture {
 protected:
  // Only the first cell is built; the content's fixed height of 1000 provides the scroll range.
  // The list covers x 170 to 470 and y 280 to 680, with the cell at y 580 to 680 while unscrolled.
  void SetUp() override {
    UiFixture::SetUp();
    list = Panel(R"(<Object name="List" size="300 400">
                      <Image color="#00000000"/>
                      <ScrollRect content="Viewport/Content" viewport="Viewport"/>
                      <Object name="Viewport" anchor="stretch" size="0 0">
                        <RectMask2D/>
                        <Object name="Content" anchor="topStretch" pivot="0.5 1" size="0 1000">
                          <Object name="Cell" anchor="top" pivot="0.5 1" size="300 100"><Image/><Button/></Object>
                        </Object>
                      </Object>
                    </Object>)");
    scroll = list->GetComponent<engine::ui::ScrollRect>();
    content = list->transform().Find("Viewport/Content")->gameObject().GetComponent<engine::ui::RectTransform>();
    list->transform().Find("Viewport/Content/Cell")->gameObject().GetComponent<Button>()->onClick.Add([this] { ++cellClicks; });
  }
  // Zero at the top of the list, growing as the content moves up, to 600 at the bottom.
  float offset() const { return content->anchoredPosition().y; }
  GameObject* list = nullptr;
  engine::ui::ScrollRect* scroll = nullptr;
  engine::ui::RectTransform* content = nullptr;
  int cellClicks = 0;
};

// The offset is (1 - position) * 600, so 0.25 gives 450. Positions outside 0 to 1 are clamped
// first: -3 acts as 0 and 2 as 1.
TEST_F(Scrolling, NormalizedPositionMapsTheTopToOneAndTheBottomToZero) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
  const struct {
    float position, offset;
  } cases[] = {{0.0f, 600.0f}, {0.25f, 450.0f}, {1.0f, 0.0f}, {-3.0f, 600.0f}, {2.0f, 0.0f}};
  for (const auto& c : cases) {
    scroll->SetVerticalNormalizedPosition(c.position);
    EXPECT_NEAR(offset(), c.offset, 1e-3f) << c.position;
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), std::clamp(c.position, 0.0f, 1.0f), 1e-5f);
  }
  // Content no taller than the viewport has nothing to scroll.
  content->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical, 300.0f);
  // With content of 300 in a view of 400 the range would come out as -100; the offset must stay at
  // 0 and not push the content down.
  scroll->SetVerticalNormalizedPosition(0.0f);
  EXPECT_FLOAT_EQ(offset(), 0.0f);
}

TEST_F(Scrolling, DraggingMovesTheContentWithinBoundsAndNeverClicksTheCellItStartedOn) {
  // Both ends are within the list and the start is on the cell, so the content follows the pointer
  // by exactly 100 and the cell gets no click.
  Drag({320, 650}, {320, 750});
  EXPECT_NEAR(offset(), 100.0f, 1e-3f);
  EXPECT_EQ(cellClicks, 0);
  // From 100 a further 1000 would give 1100, so the offset stops at 600. The drag starts inside
  // the list but may end outside the window.
  Drag({320, 300}, {320, 1300}, 10);
  EXPECT_NEAR(offset(), 600.0f, 1e-3f);
  Drag({320, 600}, {320, -900}, 10);
  EXPECT_NEAR(offset(), 0.0f, 1e-3f);
  // The list is back at the top, so the cell is under this point again. The click shows that it
  // can be pressed, and that the zero above was due to the drag.
  Click({320, 650});
  EXPECT_EQ(cellClicks, 1);
}

// One unit of the wheel moves the list by 40: -2 gives 80, and 5 the other way would give -120,
// which stops at 0.
TEST_F(Scrolling, TheWheelScrollsTheListUnderTheMouse) {
  input().MouseMove({320, 480});
  input().MouseWheel({0, -2});  // rolled towards the player: further down the list
  Frames(1);
  EXPECT_NEAR(offset(), 80.0f, 1e-3f);
  input().MouseWheel({0, 5});
  Frames(1);
  EXPECT_NEAR(offset(), 0.0f, 1e-3f);
  input().MouseMove({20, 20});
  // Rolled down on purpose: the list is at its top, so rolling up would leave the offset at 0 even
  // if the wheel did reach it.
  input().MouseWheel({0, -2});
  Frames(1);
  EXPECT_NEAR(offset(), 0.0f, 1e-3f);
}

}  // namespace
