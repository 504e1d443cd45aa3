#include "platform/crypto.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace platform {
namespace {

using namespace std::string_literals;

std::string FromHex(std::string_view hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  }
  return out;
}

std::string ToHex(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char c : bytes) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

struct Base64Vector {
  std::string bytes;
  std::string text;
};

class Base64KnownAnswer : public testing::TestWithParam<Base64Vector> {};

TEST_P(Base64KnownAnswer, EncodesAndDecodes) {
  EXPECT_EQ(Base64Encode(GetParam().bytes), GetParam().text);
  EXPECT_EQ(Base64Decode(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64KnownAnswer,
                         testing::Values(Base64Vector{"", ""}, Base64Vector{"f", "Zg=="}, Base64Vector{"fo", "Zm8="},
                                         Base64Vector{"foo", "Zm9v"}, Base64Vector{"foob", "Zm9vYg=="},
                                         Base64Vector{"fooba", "Zm9vYmE="}, Base64Vector{"foobar", "Zm9vYmFy"},
                                         // High bytes and '+' '/' catch sign-extension and alphabet-tail faults.
                                         Base64Vector{"\xfb\xff\xbf"s, "+/+/"}, Base64Vector{"\0\0"s, "AAA="}));

TEST(Base64, EveryByteValueRoundTrips) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  for (std::size_t len = 0; len <= 4; ++len) {  // each tail length, shifted so every byte sits in every slot
    const std::string bytes = all.substr(len) + all.substr(0, len);
    EXPECT_EQ(Base64Decode(Base64Encode(bytes)), bytes);
  }
}

class Base64Rejects : public testing::TestWithParam<std::string> {};

TEST_P(Base64Rejects, Text) { EXPECT_EQ(Base64Decode(GetParam()), std::nullopt) << GetParam(); }

INSTANTIATE_TEST_SUITE_P(
    Strict, Base64Rejects,
    testing::Values("Zm9v!mFy", "Zm-v", "Zm_v",        // outside the alphabet, incl. the URL-safe variant
                    "Zm9v\nYmFy", "Zm9vYmFy\n", "Zm9v YmFy", "\xc3\xa9Zm9v", "Zm\0v"s,  // whitespace, non-ASCII, NUL
                    "Zm9vYmE", "Zm9", "Z", "Zm9vY",   // length not a multiple of 4 (one character missing)
                    "Zm=v", "Zg==Zg==", "=Zm9", "Zg=a",  // '=' before the end
                    "Z===", "====",                   // more than two '='
                    "Zh==", "Zm9=", "Zm9vYh=="));     // non-zero unused bits in the last group

TEST(Md5Hex, Rfc1321TestSuite) {
  const struct {
    std::string input;
    std::string digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) EXPECT_EQ(Md5Hex(c.input), c.digest) << '"' << c.input << '"';
}

TEST(Md5Hex, HashesEmbeddedNulBytes) {
  EXPECT_NE(Md5Hex("a\0b"s), Md5Hex("a"));
}

class AesEcb : public testing::Test {
 protected:
  const std::string key = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
};

TEST_F(AesEcb, Fips197AppendixC3) {
  const std::string block = FromHex("00112233445566778899aabbccddeeff");
  // Two equal blocks must encrypt to two equal blocks: a chained mode with a zero IV would pass the first-block
  // check alone.
  const auto ciphertext = AesEcbEncrypt(key, block + block);
  ASSERT_TRUE(ciphertext.has_value());
  ASSERT_EQ(ciphertext->size(), 48u);  // full-block input gets a whole padding block
  EXPECT_EQ(ToHex(ciphertext->substr(0, 16)), "8ea2b7ca516745bfeafc49904b496089");
  EXPECT_EQ(ToHex(ciphertext->substr(16, 16)), "8ea2b7ca516745bfeafc49904b496089");
  EXPECT_EQ(AesEcbDecrypt(key, *ciphertext), block + block);
}

TEST_F(AesEcb, PadsToWholeBlocksAndRoundTrips) {
  const struct {
    std::size_t plainSize;
    std::size_t cipherSize;
  } cases[] = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {17, 32}, {31, 32}, {32, 48}, {1000, 1008}};
  for (const auto& c : cases) {
    std::string plaintext;
    for (std::size_t i = 0; i < c.plainSize; ++i) plaintext += static_cast<char>(i * 7);
    const auto ciphertext = AesEcbEncrypt(key, plaintext);
    ASSERT_TRUE(ciphertext.has_value()) << c.plainSize;
    EXPECT_EQ(ciphertext->size(), c.cipherSize) << c.plainSize;
    EXPECT_EQ(AesEcbDecrypt(key, *ciphertext), plaintext) << c.plainSize;
  }
}

TEST_F(AesEcb, RejectsKeysThatAreNot32Bytes) {
  const std::string ciphertext = *AesEcbEncrypt(key, "secret");
  for (const std::size_t size : {0u, 16u, 24u, 31u, 33u}) {
    const std::string badKey(size, 'k');
    EXPECT_EQ(AesEcbEncrypt(badKey, "secret"), std::nullopt) << size;
    EXPECT_EQ(AesEcbDecrypt(badKey, ciphertext), std::nullopt) << size;
  }
}

TEST_F(AesEcb, RejectsCiphertextOfWrongLength) {
  const std::string ciphertext = *AesEcbEncrypt(key, std::string(20, 'x'));  // two blocks
  for (const std::string& bad :
       {std::string(), ciphertext.substr(0, 31), ciphertext.substr(0, 15), ciphertext + "x", std::string(1, 'x')}) {
    EXPECT_EQ(AesEcbDecrypt(key, bad), std::nullopt) << bad.size();
  }
}

// In ECB the first block of a 16-byte message's ciphertext is the bare encryption of that block, which lets the
// test forge a last block whose decrypted padding is whatever it likes.
TEST_F(AesEcb, RejectsMalformedPadding) {
  const auto forge = [&](const std::string& lastBlock) { return AesEcbEncrypt(key, lastBlock)->substr(0, 16); };
  const std::string body(14, 'p');
  for (const std::string& badTail : {"\x01\x00"s, "p\x11"s, "\x03\x02"s}) {
    const std::string block = body + badTail;
    ASSERT_EQ(block.size(), 16u);
    EXPECT_EQ(AesEcbDecrypt(key, forge(block)), std::nullopt) << ToHex(badTail);
  }
  EXPECT_EQ(AesEcbDecrypt(key, forge(body + "\x02\x02"s)), body);  // the same path accepts good padding
}

TEST_F(AesEcb, WrongKeyDoesNotRevealPlaintext) {
  const std::string plaintext = "level 12 unlocked";
  const std::string otherKey(32, 'z');
  const auto decrypted = AesEcbDecrypt(otherKey, *AesEcbEncrypt(key, plaintext));
  EXPECT_NE(decrypted, plaintext);
}

}  // namespace
}  // namespace platform
