/*
 * Follows a settings file from its encoded text to its effect on the ads. Encode builds signed
 * bodies, the helpers damage them, and the parameterised suite checks which of them
 * VerifyServerFile accepts. The MediationSettings tests then hand parsed documents to
 * ApplyMediationSettings and read the result from the preferences, the mediation table and the
 * ticket count. Whether the table itself reacts depends on useLocal, so the tests concerned with
 * it set or assert that flag first.
 */
#include <cctype>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ads/ad_interstitial.h"
#include "online/server_file.h"
#include "flow/game_flow.h"
#include "gameplay/score_manager.h"
#include "persistence/md5.h"
#include "persistence/save_load_manager.h"
#include "support/ads_fixture.h"

namespace {

using rolvex::AdInterstitial;
using LOCATION = AdInterstitial::LOCATION;
using NETWORK = AdInterstitial::NETWORK;

// A file as the server side writes it.
std::string Encode(const std::string& json, const std::string& secret = rolvex::GameFlow::secretKey()) {
  // The digest is taken over the plain JSON with the secret appended, not over the encrypted line,
  // so it can be checked only after decrypting.
  return rolvex::SaveLoadManager::Encrypt(json) + "\n" + rolvex::MD5::Md5Sum(json + secret) + "\n";
}

// The name also becomes the suffix of the generated test's name, so it must be unique and hold
// only letters, digits and underscores.
struct FileCase {
  const char* name;
  std::string body;
  bool accepted;
};
// GoogleTest finds this overload through the argument's type and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class MediationFileFormat : public ::testing::TestWithParam<FileCase> {};

TEST_P(MediationFileFormat, OnlyAVerifiedJsonObjectIsAccepted) {
  const auto decoded = rolvex::VerifyServerFile(GetParam().body, rolvex::GameFlow::secretKey());
  EXPECT_EQ(decoded.ok, GetParam().accepted);
  if (decoded.ok) {
    EXPECT_EQ(decoded.document["ADMOB-GameOver-Tier"], 1);
  }
}

// The accepted cases look up this key and expect 1, so a change here needs the same change in the
// test body.
const std::string kJson = R"({"ADMOB-GameOver-Tier": 1})";

// The same file with its digest written in capitals; compared character for character, it fails.
std::string UpperCaseDigest(std::string body) {
  // Starting after the first line feed leaves the encrypted line alone, because Base64 is
  // case-sensitive and changing it would fail the case for another reason.
  for (std::size_t at = body.find('\n') + 1; at < body.size() && body[at] != '\n'; ++at)
    body[at] = static_cast<char>(std::toupper(static_cast<unsigned char>(body[at])));
  return body;
}

std::string Crlf(std::string body) {
  // After the insertion the line feed sits at at + 1, so the search resumes at at + 2; from at + 1
  // it would find the same one for ever. With "a\nb\n" the first hit is 1 and the next, in the
  // lengthened text, is 4.
  for (std::size_t at = body.find('\n'); at != std::string::npos; at = body.find('\n', at + 2)) body.insert(at, "\r");
  return body;
}

// NotJson and JsonButNotAnObject carry a correct digest, so they reach the checks on the content
// itself. WrongSecret has sound JSON and fails on the digest alone.
INSTANTIATE_TEST_SUITE_P(
    Bodies, MediationFileFormat,
    ::testing::Values(FileCase{"Valid", Encode(kJson), true},
                      FileCase{"WithoutFinalLineFeedAndWithFurtherLines", Encode(kJson) + "ignored\nlines", true},
                      FileCase{"CrlfLineEnds", Crlf(Encode(kJson)), false},
                      FileCase{"UpperCaseDigest", UpperCaseDigest(Encode(kJson)), false},
                      FileCase{"OneLineOnly", rolvex::SaveLoadManager::Encrypt(kJson), false},
                      FileCase{"Empty", "", false},
                      FileCase{"WrongSecret", Encode(kJson, "0123456789"), false},
                      FileCase{"TruncatedBase64", Encode(kJson).substr(3), false},
                      FileCase{"NotJson", Encode("not json"), false},
                      FileCase{"JsonButNotAnObject", Encode("[1, 2]"), false}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

TEST(MediationFileAddress, FollowsTheSettingsSchemeWithTheFileName) {
  EXPECT_EQ(rolvex::ServerFileUrl("https://host/settings", AdInterstitial::mediationFile, 638000000000000000LL),
            "https://host/settings/android/rolvexae/1.24.0/mediation.txt?t=638000000000000000");
}

using MediationSettings = testing_support::AdsFixture;

// A parsed nlohmann object iterates in alphabetical order, which would meet the bad
// ADMOB-StartUp-Tier before the TALVOR keys. Those are stored all the same, so the order is that
// of the storing code, not of the document. The halves go to the even neighbour: 2.5 gives 2 and
// 3.5 gives 4.
TEST_F(MediationSettings, StoresInKeyOrderRoundingHalvesToEvenAndStopsAtANonNumber) {
  const auto file = nlohmann::json::parse(R"({
    "TALVOR-StartUp-Tier": 2.5, "TALVOR-StartUp-Priority": 3.5, "TALVOR-GameOver-Tier": -1,
    "ADMOB-StartUp-Tier": "two", "ADMOB-StartUp-Priority": 7, "FreeTicketsVideoReward": 30, "Unknown": 5})");
  mediation().ApplyMediationSettings(file);
  EXPECT_EQ(prefs().GetInt("TALVOR-StartUp-Tier"), 2);
  EXPECT_EQ(prefs().GetInt("TALVOR-StartUp-Priority"), 4);
  EXPECT_EQ(prefs().GetInt("TALVOR-GameOver-Tier"), -1);
  EXPECT_FALSE(prefs().HasKey("TALVOR-GameOver-Priority"));
  EXPECT_FALSE(prefs().HasKey("ADMOB-StartUp-Tier"));
  EXPECT_FALSE(prefs().HasKey("ADMOB-StartUp-Priority")) << "storing ends at the bad value";
  // 20 is the default written at start; the file's 30 comes after the bad value and is not
  // reached.
  EXPECT_EQ(prefs().GetInt("FreeTicketsVideoReward"), 20);
  EXPECT_FALSE(prefs().HasKey("Unknown"));
}

// 3e10 is above the 32-bit limit of 2147483647. Neither it nor the later ForcePXRAAd is stored, so
// both keep their start-up defaults of 1 and 0.
TEST_F(MediationSettings, AValueBeyondThirtyTwoBitsEndsTheStoring) {
  mediation().ApplyMediationSettings(nlohmann::json::parse(R"({"InterstitialInterval": 3e10, "ForcePXRAAd": 1})"));
  EXPECT_EQ(prefs().GetInt("InterstitialInterval"), 1);
  EXPECT_EQ(prefs().GetInt("ForcePXRAAd"), 0);
}

TEST_F(MediationSettings, AVerifiedFileRebuildsTheStoredTable) {
  AdInterstitial& ads = mediation();
  ads.useLocal = false;
  // Built from preferences that do not yet hold the rewarded keys, so the network starts out
  // unused and the later change can come only from the file.
  ads.SetMasterMediation();
  EXPECT_FALSE(ads.IsUsingNetwork(NETWORK::ADMOB_VIDEO_REWARDED, LOCATION::FreeTicketsVideo));
  const auto file = rolvex::VerifyServerFile(Encode(
      R"({"ADMOB_VIDEO_REWARDED-FreeTicketsVideo-Tier": 1, "ADMOB_VIDEO_REWARDED-FreeTicketsVideo-Priority": 1,
          "InterstitialInterval": 4, "DisablePXRAAd": 0, "ForcePXRAAd": 1})"),
      rolvex::GameFlow::secretKey());
  ASSERT_TRUE(file.ok);
  // No SetMasterMediation call follows: applying the settings has to rebuild the table by itself.
  ads.ApplyMediationSettings(file.document);
  EXPECT_TRUE(ads.IsUsingNetwork(NETWORK::ADMOB_VIDEO_REWARDED, LOCATION::FreeTicketsVideo));
  EXPECT_EQ(prefs().GetInt("InterstitialInterval"), 4);
  EXPECT_EQ(prefs().GetInt("DisablePXRAAd"), 0);
  EXPECT_EQ(prefs().GetInt("ForcePXRAAd"), 1);
}

TEST_F(MediationSettings, WithTheBuiltInTableOnlyTheRewardAndHouseKeysTakeEffect) {
  AdInterstitial& ads = mediation();
  ASSERT_TRUE(ads.useLocal);
  // The answer is recorded rather than assumed, so the test holds whatever the built-in table says
  // about this network.
  const bool before = ads.IsUsingNetwork(NETWORK::ADMOB_APP_OPEN, LOCATION::StartUp);
  ads.ApplyMediationSettings(nlohmann::json::parse(
      R"({"ADMOB_APP_OPEN-StartUp-Tier": 1, "ADMOB_APP_OPEN-StartUp-Priority": 1, "FreeTicketsVideoReward": 30})"));
  EXPECT_EQ(ads.IsUsingNetwork(NETWORK::ADMOB_APP_OPEN, LOCATION::StartUp), before);
  // Starting from zero makes the ticket count equal to the reward, 30 from the file instead of the
  // default 20.
  rolvex::ScoreManager::SetTickets(0);
  ads.VideoReward();
  EXPECT_EQ(rolvex::ScoreManager::GetTickets(), 30);
}

}  // namespace
