/*
 * Checks the calls that pass between the game and the Android plugin and how a cloud save text is
 * merged into the local one. Off Android, a counting plugin shows that nothing gets through; on
 * Android, the tests read the plugin's recorded calls and press its dialog button to send the
 * answer back. The merge tests build a text from the live data, hand it straight to CloudLoad
 * without a sign-in, and compare the save file and the statistics afterwards.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "ads/ad_interstitial.h"
#include "flow/game_flow.h"
#include "gameplay/score_manager.h"
#include "persistence/save_load_manager.h"
#include "platform/android_plugin.h"
#include "platform/android_native_helper.h"
#include "services/google_play.h"
#include "services/native_handler.h"
#include "services/native_utilities.h"
#include "support/game_fixture.h"

namespace {

using rolvex::AdInterstitial;
using rolvex::NativeHandler;
using rolvex::NativeUtilities;
using rolvex::SaveLoadManager;
using rolvex::ScoreManager;

// Reads the raw bytes, since the tests compare the byte-order mark as well.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Its answers, true and "x", differ from the false and empty string expected off Android, so a
// call that got through would show in the result as well as in the count.
class CountingPlugin : public platform::AndroidPlugin {
 public:
  int calls = 0;
  void Call(const std::string&, const std::vector<std::string>&) override { ++calls; }
  bool CallBool(const std::string&, const std::vector<std::string>&) override { return ++calls, true; }
  std::string CallString(const std::string&, const std::vector<std::string>&) override { return ++calls, "x"; }
};

TEST(NativeBridgeOffAndroid, CallsReturnAtOnceWithoutReachingThePlugin) {
  for (const char* device : {"desktop", "iphone"}) {
    auto plugin = std::make_shared<CountingPlugin>();
    platform::Platform::Backends backends;
    backends.device = *platform::ProfileByName(device);
    backends.androidPlugin = plugin;
    // Installed afresh and reset in each round, so one device's backends don't carry over to the
    // next.
    platform::Platform::Install(backends);
    rolvex::AndroidNativeHelper::AndroidCall("_ShowAlert", {"a", "b"});
    EXPECT_FALSE(rolvex::AndroidNativeHelper::AndroidCallBool("_CheckPackageAppIsPresent", {"p"}));
    EXPECT_EQ(rolvex::AndroidNativeHelper::AndroidCallString("GetFilesDir"), "");
    NativeUtilities::ShowAlertDialog("t", "b");
    NativeUtilities::OpenUrl("u", "d");
    EXPECT_FALSE(NativeUtilities::IsATTNotDetermined());
    EXPECT_EQ(plugin->calls, 0) << device;
    platform::Platform::Reset();
  }
}

class AndroidBridge : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    Boot("android");
    Frames(12);
  }
  // Searches from the newest call backwards, so repeated calls give the latest arguments. An empty
  // result can mean either no such call or a call without arguments.
  std::vector<std::string> LastCall(const std::string& method) {
    for (auto it = plugin()->calls().rbegin(); it != plugin()->calls().rend(); ++it) {
      if (it->method == method) return it->args;
    }
    return {};
  }
};

TEST_F(AndroidBridge, RewardAlertGrantsTheTicketsOnlyWhenItsButtonIsPressed) {
  // This preference sets the size of the reward: the alert names 35 tickets and 100 + 35 gives the
  // 135 checked below.
  prefs().SetInt("FreeTicketsVideoReward", 35);
  ScoreManager::SetTickets(100);
  int rewarded = 0;
  AdInterstitial::instance()->VideoRewarded.Add([&](const engine::EventArgs&) { ++rewarded; });
  NativeHandler::instance()->VideoRewardPopup();
  // The third and fourth arguments name the object and the method that the button press leads back
  // to.
  EXPECT_EQ(LastCall("_ShowAlertWithCallback"),
            (std::vector<std::string>{"Congratulations!", "You earned 35 tickets.", "NativeHandler", "VideoReward", ""}));
  // Letting frames pass with the dialog open shows that the grant waits for the button and not for
  // time.
  Frames(3);
  EXPECT_EQ(ScoreManager::GetTickets(), 100);
  ASSERT_TRUE(plugin()->PressDialogButton());
  // Gives the message sent by the press a frame to arrive.
  Frames(1);
  EXPECT_EQ(ScoreManager::GetTickets(), 135);
  EXPECT_EQ(rewarded, 1);
  EXPECT_EQ(SaveLoadManager::instance().gameData().stats.tickets, 135);
  EXPECT_TRUE(std::filesystem::exists(plugin()->filesDir() / "data.txt"));
}

TEST_F(AndroidBridge, ASecondGrantAtTheSameClockReadingIsDropped) {
  const auto fixed = AdInterstitial::Clock::now();
  // Static, so the lambda below can use it without a capture; only a captureless lambda converts
  // to the plain function pointer that `now` holds.
  static AdInterstitial::Clock::time_point clock;
  clock = fixed;
  // The clock hook is shared by the whole class, so the old one is put back at the end for later
  // tests.
  auto* saved = AdInterstitial::now;
  AdInterstitial::now = [] { return clock; };
  ScoreManager::SetTickets(0);
  NativeHandler::instance()->VideoReward();
  NativeHandler::instance()->VideoReward();
  // Two grants at one reading add 20 once. Moving the clock by a single microsecond is enough for
  // the next 20 to count, giving 40.
  EXPECT_EQ(ScoreManager::GetTickets(), 20);
  clock += std::chrono::microseconds(1);
  NativeHandler::instance()->VideoReward();
  EXPECT_EQ(ScoreManager::GetTickets(), 40);
  AdInterstitial::now = saved;
}

TEST_F(AndroidBridge, LinksOpenInTheSocialAppOnlyWhenItIsInstalled) {
  std::vector<std::string> opened;
  platform::Platform::Backends b;
  b.device = platform::Platform::device();
  // The empty deleter keeps this shared pointer from freeing a plugin that it doesn't own.
  b.androidPlugin = std::shared_ptr<platform::AndroidPlugin>(plugin(), [](platform::AndroidPlugin*) {});
  b.openUrl = [&](const std::string& url) { opened.push_back(url); };
  b.dataDirectory = dataDir();
  platform::Platform::Install(b);
  // The same call is made before and after the package is installed: first the web address opens,
  // then the app link.
  NativeUtilities::OpenUrl("app://page", "https://web/page");
  plugin()->SetInstalledPackages({"com.facebook.katana"});
  NativeUtilities::OpenUrl("app://page", "https://web/page");
  EXPECT_EQ(opened, (std::vector<std::string>{"https://web/page", "app://page"}));
}

TEST_F(AndroidBridge, InteractiveSignInFailureShowsTheAlert) {
  NativeHandler::instance()->GooglePlaySignIn();
  EXPECT_EQ(LastCall("_ShowAlert"),
            (std::vector<std::string>{"Google Play Game Services",
                                      "There was a problem logging into Google Play Game Services.  Please check "
                                      "your internet connection and try again later."}));
  EXPECT_FALSE(rolvex::GooglePlay::IsSignedIn());
}

TEST_F(AndroidBridge, TrackingStateIsFixedOnAndroidAndLeavesTheAnswerUnrecorded) {
  EXPECT_FALSE(NativeUtilities::CanRequestIDFA());
  EXPECT_TRUE(NativeUtilities::IsATTNotDetermined());
  EXPECT_FALSE(NativeUtilities::IsATTAuthorized());
  EXPECT_FALSE(NativeUtilities::IsATTDenied());
  // True means that the message found its receiver, so the missing key below isn't due to a lost
  // message.
  EXPECT_TRUE(engine::SendMessage("NativeHandler", "GameUpdateATT", ""));
  EXPECT_FALSE(prefs().HasKey("Att_Replied"));
}

class CloudMerge : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Frames(12);
  }
  // The save text another device would have put into the snapshot.
  std::string CloudText(int tickets, int games, int high, bool dirtRedeemed) {
    // The live record is changed only while the text is made and then restored from the copy, so
    // building a cloud save leaves the local game as it was.
    auto& data = SaveLoadManager::instance().gameData();
    auto keep = data;
    data.stats = rolvex::StatVO(tickets, games, high);
    data.AddItem("Ball-NatureDirt", dirtRedeemed);
    std::string text = SaveLoadManager::instance().GetEncryptedData("");
    data = keep;
    return text;
  }
  void Local(int tickets, int games, int high) {
    ScoreManager::SetTickets(tickets);
    ScoreManager::SetGamesPlayed(games);
    ScoreManager::SetHighScore(high);
    rolvex::GameFlow::instance()->SaveGameData();
  }
};

TEST_F(CloudMerge, MoreGamesPlayedInTheCloudWinsWholeRecord) {
  Local(500, 10, 3000);
  // Redeemed locally but not in the cloud text. After the merge the item must be unredeemed, which
  // shows that the record is replaced and not combined item by item.
  SaveLoadManager::instance().gameData().AddItem("Ball-NatureDirt", true);
  const std::string cloud = CloudText(20, 12, 900, false);
  NativeHandler::CloudLoad(cloud);
  const std::string file = ReadFile(dataDir() / "data.txt");
  EXPECT_EQ(file, "\xEF\xBB\xBF" + cloud);
  EXPECT_EQ(ScoreManager::GetTickets(), 20);
  EXPECT_EQ(ScoreManager::GetGamesPlayed(), 12);
  EXPECT_EQ(ScoreManager::GetHighScore(), 900);
  EXPECT_FALSE(SaveLoadManager::instance().gameData().GetItemState("Ball-NatureDirt"));
}

TEST_F(CloudMerge, TiesAndFewerGamesKeepTheLocalData) {
  // Covers a tie at 12 and a lower count of 10; larger cloud tickets and scores don't help in
  // either case.
  for (int cloudGames : {12, 10}) {
    Local(50, 12, 400);
    const std::string before = ReadFile(dataDir() / "data.txt");
    NativeHandler::CloudLoad(CloudText(9999, cloudGames, 99999, true));
    EXPECT_EQ(ReadFile(dataDir() / "data.txt"), before) << cloudGames;
    EXPECT_EQ(ScoreManager::GetTickets(), 50);
  }
}

TEST_F(CloudMerge, EmptyOrUnreadableCloudTextChangesNothing) {
  Local(50, 3, 400);
  const std::string before = ReadFile(dataDir() / "data.txt");
  // The texts fail at different depths: nothing at all, text that isn't base64, a readable text
  // with the wrong root element, and the right structure with a ticket count that isn't a number.
  const std::string bad[] = {"", "not base64!", rolvex::SaveLoadManager::Encrypt("<NotASave/>"),
                             rolvex::SaveLoadManager::Encrypt("<Data><Stats><Tickets>x</Tickets></Stats></Data>")};
  for (const auto& text : bad) {
    NativeHandler::CloudLoad(text);
    EXPECT_EQ(ReadFile(dataDir() / "data.txt"), before);
    EXPECT_EQ(ScoreManager::GetTickets(), 50);
  }
}

}  // namespace
