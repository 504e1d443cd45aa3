/*
 * Checks the MD5 digest, the composed names of the ad preferences, and the manager that keeps a
 * digest beside each safe value. The manager tests write through PlayerPrefsManager, then inspect
 * or alter the entries directly in the in-memory store that the fixture shares with the platform.
 * A value whose digest does not match must read as zero or as an empty string. The expected
 * digests are computed with the same MD5 class, so they rely on its own test against fixed
 * vectors.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "persistence/md5.h"
#include "persistence/player_prefs_manager.h"
#include "persistence/pref_keys.h"
#include "platform/build_settings.h"
#include "platform/memory_preference_store.h"
#include "platform/platform.h"

namespace rolvex {
namespace {

// The digests are lower-case hex. The last text has 80 characters, more than MD5's 64-byte block,
// so it also covers carrying state from one block to the next.
TEST(Md5Test, MatchesReferenceVectors) {
  struct Case {
    std::string text, digest;
  };
  const std::vector<Case> cases = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) EXPECT_EQ(MD5::Md5Sum(c.text), c.digest) << '"' << c.text << '"';
}

// Network, placement and suffix are joined with hyphens, and underscores within the network name
// are kept.
TEST(PrefKeysTest, NetworkPlacementKeys) {
  EXPECT_EQ(AdTierKey("ADMOB", "GameOver"), "ADMOB-GameOver-Tier");
  EXPECT_EQ(AdPriorityKey("ADMOB_VIDEO_REWARDED", "FreeTicketsVideo"), "ADMOB_VIDEO_REWARDED-FreeTicketsVideo-Priority");
}

class PlayerPrefsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = std::make_shared<platform::MemoryPreferenceStore>();
    platform::Platform::Backends backends;
    backends.device = *platform::ProfileByName("desktop");
    backends.prefs = store;
    platform::Platform::Install(std::move(backends));
  }
  void TearDown() override { platform::Platform::Reset(); }

  // The order is value text, secret, key, with no separators. Built here apart from the manager,
  // so a change to its layout shows up as a mismatch.
  static std::string ExpectedDigest(const std::string& valueText, const std::string& key) {
    return MD5::Md5Sum(valueText + platform::BuildSettings::Get().prefsDigestSecret + key);
  }
  static std::string Upper(std::string text) {
    // The cast matters because toupper is undefined for negative values, which a plain char may
    // hold.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  }

  std::shared_ptr<platform::MemoryPreferenceStore> store;
};

TEST_F(PlayerPrefsManagerTest, SafeIntStoresValueAndDigestAndReadsBack) {
  PlayerPrefsManager::SetSafeInt("X", -5);
  // The stored layout is what other builds of the game read: the value under K, the digest of
  // "-5" + secret + K under K + "XYZ".
  EXPECT_EQ(store->GetInt("X"), -5);
  // The key "X" with "XYZ" appended gives "XXYZ".
  EXPECT_EQ(store->GetString("XXYZ"), ExpectedDigest("-5", "X"));
  EXPECT_EQ(PlayerPrefsManager::GetSafeInt("X"), -5);

  // The int limits must survive the trip through text into the digest. Zero proves less than the
  // others, as it is also what a failed check returns.
  for (int value : {0, 1, INT_MAX, INT_MIN}) {
    PlayerPrefsManager::SetSafeInt("Y", value);
    EXPECT_EQ(PlayerPrefsManager::GetSafeInt("Y"), value);
  }
}

TEST_F(PlayerPrefsManagerTest, TamperedSafeIntReadsZero) {
  struct Case {
    const char* name;
    std::function<void(platform::PreferenceStore&)> tamper;
  };
  const std::vector<Case> cases = {
      {"value edited", [](auto& s) { s.SetInt("X", 7); }},
      {"digest edited", [](auto& s) { s.SetString("XXYZ", ExpectedDigest("7", "X")); }},
      {"digest in uppercase", [](auto& s) { s.SetString("XXYZ", Upper(s.GetString("XXYZ"))); }},
      {"digest made without the secret", [](auto& s) { s.SetString("XXYZ", MD5::Md5Sum("-5X")); }},
      {"digest removed", [](auto& s) { s.DeleteKey("XXYZ"); }},
      {"value stored as text", [](auto& s) { s.SetString("X", "-5"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Writes a valid pair again, which undoes the previous case's tampering. Since -5 is not zero,
    // a result of 0 can only mean the value was refused.
    PlayerPrefsManager::SetSafeInt("X", -5);
    c.tamper(*store);
    EXPECT_EQ(PlayerPrefsManager::GetSafeInt("X"), 0);
  }
  // A missing key gives the same 0, so a caller cannot tell it from a stored zero.
  EXPECT_EQ(PlayerPrefsManager::GetSafeInt("NeverWritten"), 0);
}

TEST_F(PlayerPrefsManagerTest, SafeStringStoresValueAndDigestAndReadsBack) {
  PlayerPrefsManager::SetSafeString(prefkeys::kTableTexture, "Anniversary");
  // The literal names pin the spelling behind the constant, on which already stored data depends.
  EXPECT_EQ(store->GetString("TableTexture"), "Anniversary");
  EXPECT_EQ(store->GetString("TableTextureXYZ"), ExpectedDigest("Anniversary", "TableTexture"));
  EXPECT_EQ(PlayerPrefsManager::GetSafeString(prefkeys::kTableTexture), "Anniversary");

  // The last value contains a two-byte UTF-8 character, which has to come back byte for byte.
  for (const std::string value : {"", "Classic", "K\xC3\xBCrbis"}) {
    PlayerPrefsManager::SetSafeString(prefkeys::kBallTexture, value);
    EXPECT_EQ(PlayerPrefsManager::GetSafeString(prefkeys::kBallTexture), value);
  }
  EXPECT_EQ(PlayerPrefsManager::GetSafeString("NeverWritten"), "");
}

TEST_F(PlayerPrefsManagerTest, TamperedSafeStringReadsEmpty) {
  struct Case {
    const char* name;
    std::function<void(platform::PreferenceStore&)> tamper;
  };
  const std::vector<Case> cases = {
      {"value edited", [](auto& s) { s.SetString("TableTexture", "Nature"); }},
      {"digest in uppercase", [](auto& s) { s.SetString("TableTextureXYZ", Upper(s.GetString("TableTextureXYZ"))); }},
      // The key is part of the digest, so a value and digest copied from another key do not verify.
      {"pair copied from another key",
       [](auto& s) {
         // The manager writes this pair, so it is valid under its own key and fails only after
         // being copied to the other one.
         PlayerPrefsManager::SetSafeString("BallTexture", "Nature");
         s.SetString("TableTexture", "Nature");
         s.SetString("TableTextureXYZ", s.GetString("BallTextureXYZ"));
       }},
      {"digest removed", [](auto& s) { s.DeleteKey("TableTextureXYZ"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefsManager::SetSafeString("TableTexture", "Anniversary");
    c.tamper(*store);
    EXPECT_EQ(PlayerPrefsManager::GetSafeString("TableTexture"), "");
  }
}

}  // namespace
}  // namespace rolvex
