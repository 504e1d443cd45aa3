/*
 * Checks the path of a panel from XML to live objects. PanelAsset parses the text and keeps either
 * a usable description or an error with its file and line, and Instantiate then copies the
 * described tree under a parent. The tests feed it broken XML, compare a good copy with its source
 * down to a working click binding, and load one through the resource system. Callers have to look
 * at ok() as well as the pointer, since a broken file still yields an asset.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/resources.h"
#include "engine/ui/controls.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "support/ui_fixture.h"

namespace {

using engine::ui::PanelAsset;

class Panels : public testing_support::UiFixture {};

// Each case breaks one thing, and the line breaks inside the XML place it on a known line. The
// expected text of the malformed case stops after the line number, leaving the parser's own
// wording open.
TEST_F(Panels, AFileThatCannotBeBuiltNamesItsFileAndLineAndMakesNoCopy) {
  const struct {
    const char* what;
    const char* xml;
    const char* expected;  // in the error, after the file name
  } cases[] = {
      {"unknown element", "<Object name=\"P\">\n  <Imag color=\"#FFFFFF\"/>\n</Object>", "line 2: unknown element <Imag>"},
      {"unknown attribute", "<Object name=\"P\">\n\n  <Image colr=\"#FFFFFF\"/>\n</Object>",
       "line 3: unknown attribute 'colr' on <Image>"},
      {"unknown layout attribute", "<Object name=\"P\" anker=\"stretch\"/>", "line 1: unknown attribute 'anker' on <Object>"},
      {"bad value", "<Object name=\"P\">\n  <Text fontSize=\"big\"/>\n</Object>", "line 2: attribute 'fontSize' of <Text>: 'big' is not a number"},
      {"bad colour", "<Object name=\"P\">\n  <Image color=\"#12345\"/>\n</Object>", "line 2: attribute 'color' of <Image>"},
      {"bad enumeration", "<Object name=\"P\">\n  <Text alignment=\"Middle\"/>\n</Object>", "line 2: attribute 'alignment' of <Text>"},
      {"reference to no object", "<Object name=\"P\">\n  <Object name=\"A\">\n    <Toggle graphic=\"B\"/>\n  </Object>\n</Object>",
       "line 3: graphic names 'B', which is no object of the panel"},
      {"binding to an unknown operation", "<Object name=\"P\">\n  <Button onClick=\"Button.Explode\"/>\n</Object>",
       "line 2: attribute 'onClick' of <Button>: Button has no operation 'Explode'"},
      {"object without a name", "<Object name=\"P\">\n  <Object/>\n</Object>", "line 2: <Object> needs a name"},
      {"wrong root", "<Panel/>", "line 1: the root element must be <Object>"},
      {"malformed XML", "<Object name=\"P\">\n  <Image>\n</Object>", "line 3:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh capture for each case keeps an earlier case's message from satisfying the log check
    // below.
    testing_support::LogCapture log;
    auto panel = PanelAsset::FromBytes(c.xml, "UI/Test/Broken");
    EXPECT_FALSE(panel->ok());
    EXPECT_NE(panel->error().find(std::string("UI/Test/Broken.xml ") + c.expected), std::string::npos) << panel->error();
    EXPECT_EQ(panel->Instantiate(&canvas->transform()), nullptr);
    EXPECT_NE(log.Text().find("UI/Test/Broken.xml"), std::string::npos);
  }
  // Checked after all cases, so a half-built tree left behind by any of them would show.
  EXPECT_EQ(canvas->transform().childCount(), 0u);
}

TEST_F(Panels, ACopyHasTheTreeTheLayoutTheComponentsAndTheBindingsOfItsFile) {
  auto* root = Panel(R"(<Object name="Root" anchor="stretch" size="0 0">
                          <Object name="Hidden" active="false"/>
                          <Object name="Play" anchor="bottom" pivot="0.5 0" pos="0 40" size="300 90">
                            <Image color="#FF8000"/>
                            <Button onClick="Counter:Button.Press"/>
                            <Object name="Label" anchor="stretch" size="0 0">
                              <Text text="PLAY" fontSize="36" bold="true" alignment="MiddleCenter" enabled="false"/>
                            </Object>
                          </Object>
                          <Object name="Counter" size="10 10"><Button/></Object>
                        </Object>)");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->transform().parent(), &canvas->transform());
  EXPECT_FALSE(root->transform().Find("Hidden")->gameObject().activeSelf());
  auto& play = root->transform().Find("Play")->gameObject();
  auto rect = play.GetComponent<engine::ui::RectTransform>()->ScreenRect();
  // Anchored to the bottom middle with a centred pivot, the 300 wide button starts at 320 - 150 =
  // 170.
  EXPECT_FLOAT_EQ(rect.x, 170.0f);
  EXPECT_FLOAT_EQ(rect.y, 40.0f);
  EXPECT_EQ(play.GetComponent<engine::ui::Image>()->color, glm::vec4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
  auto* text = root->transform().Find("Play/Label")->gameObject().GetComponent<engine::ui::Text>();
  EXPECT_EQ(text->text, "PLAY");
  EXPECT_TRUE(text->bold);
  EXPECT_FALSE(text->enabled());
  // The play button's click is bound to the counter's Press.
  int counted = 0;
  // The listener sits on Counter, not on Play. Clicking Play runs Press on Counter's button, which
  // raises that button's own onClick.
  root->transform().Find("Counter")->gameObject().GetComponent<engine::ui::Button>()->onClick.Add([&] { ++counted; });
  // This is the middle of Play, which spans heights 40 to 130. Counter lies around (320, 480), so
  // the click cannot reach it directly.
  Click({320, 85});
  EXPECT_EQ(counted, 1);
}

TEST_F(Panels, PanelsLoadAsynchronouslyFromTheResourceFoldersLikeAnyAsset) {
  testing_support::TempDir folder;
  std::filesystem::create_directories(folder.path() / "UI");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the load is requested.
  std::ofstream(folder.path() / "UI" / "Panel_Small.xml") << "<Object name=\"Panel_Small\"><Image/></Object>";
  engine().resources().AddRoot(folder.path());
  auto request = engine::Resources::LoadAsync<PanelAsset>("UI/Panel_Small");
  EXPECT_FALSE(request->isDone());
  // The file is read on a worker thread: give it real time.
  for (int i = 0; i < 2000 && !request->isDone(); ++i) {
    // Frames keep the engine running while the sleep lets the worker proceed. The loop is bounded,
    // so a load that never finishes fails at the assertion below instead of hanging.
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(request->isDone());
  ASSERT_NE(request->asset, nullptr);
  ASSERT_TRUE(request->asset->ok()) << request->asset->error();
  engine::GameObject* copy = request->asset->Instantiate(&canvas->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Panel_Small");
  auto* image = copy->GetComponent<engine::ui::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->isActiveAndEnabled());
  // A path with no file gives null, unlike a file with errors, which gives an asset whose ok() is
  // false.
  EXPECT_EQ(engine::ui::LoadPanel("UI/Common/Missing"), nullptr);
}

}  // namespace
