// Menus and dialogs driven by the keyboard alone: what gets the focus, what Enter presses, and the
// frame the player sees around the focused control.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/ui/controls.h"
#include "engine/ui/draw_list_source.h"
#include "engine/ui/focus_navigator.h"
#include "support/ui_fixture.h"

namespace {

using engine::GameObject;
using engine::KeyCode;
using engine::ui::Button;
using engine::ui::FocusNavigator;

// A menu in two columns at the bottom and a column above them, as the main menu lays its buttons:
//        Play
//       Prizes
//   Sound      Rate
class FocusNavigation : public testing_support::UiFixture {
 protected:
  // The menu lies around the centre of a 640 by 960 screen, with y growing upwards. Title has an
  // Image and no control, so it can prove that the focus passes over plain pictures. Speed sits
  // far below the rest, where going down from Sound or Rate leads.
  void SetUp() override {
    UiFixture::SetUp();
    menu = Panel(R"(<Object name="Menu" anchor="stretch" size="0 0">
        <Object name="Play" anchor="center" pivot="0.5 0.5" pos="0 200" size="280 88"><Image/><Button/></Object>
        <Object name="Prizes" anchor="center" pivot="0.5 0.5" pos="0 80" size="280 88"><Image/><Button/></Object>
        <Object name="Sound" anchor="center" pivot="0.5 0.5" pos="-100 -60" size="120 64"><Image/><Toggle/></Object>
        <Object name="Rate" anchor="center" pivot="0.5 0.5" pos="160 -60" size="120 72"><Image/><Button/></Object>
        <Object name="Title" anchor="center" pivot="0.5 0.5" pos="0 360" size="400 100"><Image/></Object>
        <Object name="Speed" anchor="center" pivot="0.5 0.5" pos="0 -300" size="400 24"><Image/><Scrollbar/></Object>
      </Object>)");
    // Sound and Speed are left out because they are a Toggle and a Scrollbar and have no Button to
    // fetch; their tests read the value instead. The lambda may keep the bare pointer, since the
    // names are string literals.
    for (const char* name : {"Play", "Prizes", "Rate"}) {
      Find(name)->GetComponent<Button>()->onClick.Add([this, name] { clicked.push_back(name); });
    }
  }

  // The search goes by name alone, so an object added by a test needs a name of its own. Looking
  // it up anew also gives the current object after a test has rebuilt the menu.
  GameObject* Find(const std::string& name) { return GameObject::Find(name); }

  // The key is down for one frame and up for the next, so two calls with the same key count as two
  // separate presses. Checks after the call see the state after the release.
  void Press(KeyCode key) {
    input().KeyEvent(key, true);
    Frames(1);
    input().KeyEvent(key, false);
    Frames(1);
  }
  // An empty string means either that nothing has the focus or that the focus is remembered but
  // hidden. The checks depend on this, as they ask what the player would see.
  std::string Focused() {
    GameObject* f = FocusNavigator::Get().focused();
    return f && FocusNavigator::Get().isShown() ? f->name() : "";
  }
  // The bars drawn in the focus colour, as the renderer gets them (window pixels, origin top-left).
  std::vector<engine::UiQuad> FrameQuads() {
    // The list is collected on the spot, without running a frame, at the same 640 by 960 size that
    // the geometry checks use to flip y.
    std::vector<engine::UiQuad> quads, frame;
    engine::ui::CollectDrawList(quads, 640, 960);
    // Cutting both colours down to three components leaves alpha out of the match. The comparison
    // is exact, so a control drawn untextured in this very colour would be counted as part of the
    // frame.
    const glm::vec3 colour(FocusNavigator::Get().frameColor);
    for (const auto& q : quads)
      if (!q.texture && glm::vec3(q.color) == colour) frame.push_back(q);
    return frame;
  }

  GameObject* menu = nullptr;
  std::vector<std::string> clicked;
};

// One continuous walk: every block starts from the focus the block before it left behind, so
// adding or moving a key press changes what the later checks see.
TEST_F(FocusNavigation, ArrowsWalkTheMenuByPlaceAndEnterPressesWhatIsFocused) {
  Frames(1);
  EXPECT_EQ(Focused(), "") << "no focus shows before a key";
  EXPECT_TRUE(FrameQuads().empty());
  struct Step {
    KeyCode key;
    const char* focused;
  } steps[] = {
      {KeyCode::DownArrow, "Play"},     // the first key shows the focus on the first control
      {KeyCode::DownArrow, "Prizes"},
      {KeyCode::DownArrow, "Sound"},    // the nearer of the two below
      {KeyCode::RightArrow, "Rate"},
      {KeyCode::RightArrow, "Rate"},    // nothing further right: it stays
      {KeyCode::UpArrow, "Prizes"},
      {KeyCode::UpArrow, "Play"},
      {KeyCode::UpArrow, "Play"},       // the title above is no control
  };
  for (const auto& step : steps) {
    Press(step.key);
    EXPECT_EQ(Focused(), step.focused);
  }
  // The walk ended on Play, so one step down puts Prizes under Enter. Comparing the whole vector
  // also shows that none of the arrows before it pressed a button.
  Press(KeyCode::DownArrow);
  Press(KeyCode::Return);
  EXPECT_EQ(clicked, std::vector<std::string>{"Prizes"});

  auto* sound = Find("Sound")->GetComponent<engine::ui::Toggle>();
  const bool wasOn = sound->isOn();
  // From Prizes, Sound and Rate are both 140 units down, but Sound is 100 to the side and Rate
  // 160, so the focus goes to Sound.
  Press(KeyCode::DownArrow);
  Press(KeyCode::Return);
  EXPECT_NE(sound->isOn(), wasOn) << "Enter flips a toggle as a click does";

  // A slider takes the left and right keys for its value, and lets the focus go up and down.
  auto* speed = Find("Speed")->GetComponent<engine::ui::Scrollbar>();
  // Starting in the middle leaves room on both sides. Each key moves the value by 0.1, so two to
  // the right give 0.7 and one back gives 0.6, with no clamping at an end to hide a wrong step.
  speed->SetValue(0.5f);
  Press(KeyCode::DownArrow);
  ASSERT_EQ(Focused(), "Speed");
  Press(KeyCode::RightArrow);
  Press(KeyCode::RightArrow);
  EXPECT_NEAR(speed->value(), 0.7f, 1e-4f);
  Press(KeyCode::LeftArrow);
  EXPECT_NEAR(speed->value(), 0.6f, 1e-4f);
  EXPECT_EQ(Focused(), "Speed");
  // Sound is only 240 units above the slider but 100 to the left, while Prizes is 380 above and
  // exactly in line. Distance alone would not give this result; the sideways offset has to weigh
  // more.
  Press(KeyCode::UpArrow);
  EXPECT_EQ(Focused(), "Prizes") << "straight above beats a little nearer to the side";

  // The frame is drawn around the focused control, outside its edges.
  const auto frame = FrameQuads();
  // One bar for each side. The check stops the test on another count, because the extents below
  // mean nothing without a complete frame.
  ASSERT_EQ(frame.size(), 4u);
  const engine::Rect focused = Find("Prizes")->GetComponent<engine::ui::RectTransform>()->ScreenRect();
  // The limits start inverted, so the first bar replaces all four and the loop ends with the box
  // around the bars.
  float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
  for (const auto& q : frame) left = std::min(left, q.rect.x), right = std::max(right, q.rect.z),
                              top = std::min(top, q.rect.y), bottom = std::max(bottom, q.rect.w);
  EXPECT_LT(left, focused.x);
  EXPECT_GT(right, focused.x + focused.width);
  // ScreenRect counts y from the bottom and the quads count it from the top, hence the flip.
  // Prizes covers y 516 to 604 from below, so the frame must begin above 356 and end below 444 in
  // window pixels.
  EXPECT_LT(top, 960 - (focused.y + focused.height));
  EXPECT_GT(bottom, 960 - focused.y);
}

// The focus is moved off Play first. Otherwise the last check could not tell a focus that returns
// to the first control from one that returns to where it was.
TEST_F(FocusNavigation, ADialogKeepsTheFocusToItselfAndGivesItBackWhenItCloses) {
  Press(KeyCode::DownArrow);
  Press(KeyCode::DownArrow);
  ASSERT_EQ(Focused(), "Prizes");
  GameObject* dialog = Panel(R"(<Object name="Dialog" anchor="stretch" size="0 0">
        <Image color="#00000080"/>
        <Object name="Yes" anchor="center" pivot="0.5 0.5" pos="-90 0" size="140 72"><Image/><Button/></Object>
        <Object name="No" anchor="center" pivot="0.5 0.5" pos="90 0" size="140 72"><Image/><Button/></Object>
      </Object>)");
  // Only this button closes the dialog, and neither dialog button writes to clicked, so that list
  // stays a record of the menu's buttons alone.
  Find("No")->GetComponent<Button>()->onClick.Add([dialog] { dialog->SetActive(false); });
  // No key is pressed here: one frame is enough for the focus to leave the covered Prizes and show
  // on the dialog's first control.
  Frames(1);
  EXPECT_EQ(Focused(), "Yes") << "the menu under the dialog is covered";
  for (KeyCode key : {KeyCode::UpArrow, KeyCode::DownArrow}) {
    Press(key);
    EXPECT_EQ(Focused(), "Yes") << "the menu's buttons above and below are not reachable";
  }
  Press(KeyCode::RightArrow);
  EXPECT_EQ(Focused(), "No");
  Press(KeyCode::Return);
  EXPECT_FALSE(dialog->activeSelf());
  Frames(1);
  EXPECT_EQ(Focused(), "Play") << "the menu's first control takes the focus again";
  EXPECT_TRUE(clicked.empty()) << "the Enter that closed the dialog pressed nothing under it";
}

// Each case makes Prizes unavailable in a different way, and the result must be the same: from
// Play the focus goes straight to Sound, the nearer of the two controls in the next row.
TEST_F(FocusNavigation, ControlsThatCannotBePressedAreSkipped) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  } cases[] = {
      {"a button switched off", [this] { Find("Prizes")->GetComponent<Button>()->interactable = false; }},
      {"a disabled button", [this] { Find("Prizes")->GetComponent<Button>()->SetEnabled(false); }},
      {"a group that is not interactable",
       [this] { Find("Prizes")->AddComponent<engine::ui::CanvasGroup>()->interactable = false; }},
      {"a fully transparent group", [this] { Find("Prizes")->AddComponent<engine::ui::CanvasGroup>()->alpha = 0.0f; }},
      {"an inactive object", [this] { Find("Prizes")->SetActive(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The test framework has already run SetUp once, so each case first takes that menu down and
    // builds a fresh one. Without this, the changes to Prizes would pile up and a later case could
    // pass because of an earlier one.
    TearDown();
    SetUp();
    c.arrange();
    Press(KeyCode::DownArrow);
    ASSERT_EQ(Focused(), "Play");
    Press(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "Sound");
  }
}

TEST_F(FocusNavigation, TheMouseHidesTheFocusAndASuspendedNavigatorLeavesTheKeysAlone) {
  Press(KeyCode::DownArrow);
  Press(KeyCode::DownArrow);
  ASSERT_EQ(Focused(), "Prizes");
  // The click hides the focus without forgetting it, which the Enter below shows by bringing back
  // Prizes and not Play.
  Click({20, 20});  // on no control
  EXPECT_EQ(Focused(), "");
  EXPECT_TRUE(FrameQuads().empty());
  Press(KeyCode::Return);
  EXPECT_TRUE(clicked.empty()) << "Enter only shows a hidden focus";
  EXPECT_EQ(Focused(), "Prizes") << "the focus comes back where it was";

  bool playing = true;
  // The predicate reads playing through a reference, so changing the variable is enough to suspend
  // or resume. No frame runs before the next checks, so the answer has to be taken at the time of
  // asking.
  FocusNavigator::Get().suspended = [&playing] { return playing; };
  EXPECT_EQ(Focused(), "");
  EXPECT_TRUE(FrameQuads().empty()) << "no frame over a game in play";
  Press(KeyCode::DownArrow);
  Press(KeyCode::Return);
  EXPECT_TRUE(clicked.empty());
  playing = false;
  EXPECT_EQ(Focused(), "Prizes") << "the arrow pressed in play moved nothing";
}

// A list longer than its view, as the prize room shows its items: the focus walks past the view's
// edge and the list scrolls with it.
TEST_F(FocusNavigation, AListScrollsToShowTheFocusedItem) {
  // With the menu inactive, its controls cannot take the first focus or lie in the way of the walk
  // through the list.
  menu->SetActive(false);
  std::string cells;
  // The items are 100 high and placed 120 apart, so Item7 covers 840 to 940 of the 960 units of
  // content. The view shows 300, and Item2, at 240 to 340, is already cut off at the start.
  for (int i = 0; i < 8; ++i)
    cells += "<Object name=\"Item" + std::to_string(i) + "\" anchor=\"top\" pivot=\"0.5 1\" pos=\"0 " +
             std::to_string(-i * 120) + "\" size=\"260 100\"><Image/><Button/></Object>";
  GameObject* list = Panel(R"(<Object name="List" size="300 300">
                      <Image color="#00000000"/>
                      <ScrollRect content="Viewport/Content" viewport="Viewport"/>
                      <Object name="Viewport" anchor="stretch" size="0 0">
                        <RectMask2D/>
                        <Object name="Content" anchor="topStretch" pivot="0.5 1" size="0 960">)" +
                           cells + R"(</Object></Object></Object>)");
  auto* viewport = list->transform().Find("Viewport")->gameObject().GetComponent<engine::ui::RectTransform>();
  // Only the vertical extent is compared, and the whole item must fit, with half a unit of slack
  // for rounding.
  auto inView = [&](const std::string& name) {
    const engine::Rect v = viewport->ScreenRect();
    const engine::Rect r = Find(name)->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    return r.y >= v.y - 0.5f && r.y + r.height <= v.y + v.height + 0.5f;
  };
  Press(KeyCode::DownArrow);
  ASSERT_EQ(Focused(), "Item0");
  for (int i = 1; i < 8; ++i) {
    Press(KeyCode::DownArrow);
    const std::string item = "Item" + std::to_string(i);
    EXPECT_EQ(Focused(), item);
    EXPECT_TRUE(inView(item)) << item;
  }
  // Shows that the list really moved: with all eight items in view at once, the checks in the loop
  // would have proved nothing.
  EXPECT_FALSE(inView("Item0"));
  for (int i = 0; i < 7; ++i) Press(KeyCode::UpArrow);
  EXPECT_EQ(Focused(), "Item0");
  EXPECT_TRUE(inView("Item0"));
  // Covered by a dialog, the list's hidden items are out of reach too.
  Panel(R"(<Object name="Dialog" anchor="stretch" size="0 0"><Image color="#00000080"/>
             <Object name="Ok" anchor="center" pivot="0.5 0.5" pos="0 -300" size="140 72"><Image/><Button/></Object>
           </Object>)");
  Frames(1);
  EXPECT_EQ(Focused(), "Ok");
  // Ok lies below the list, so the items are straight above it, and only the dialog's cover keeps
  // the focus from going there.
  Press(KeyCode::UpArrow);
  EXPECT_EQ(Focused(), "Ok");
}

}  // namespace
