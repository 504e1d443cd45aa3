/*
 * Converts byte strings to and from Base64 and AES-256-ECB, and digests them with MD5. The
 * functions share no mutable state and can be called in any order; each builds its result in a
 * fresh string. The two decoding directions check their input strictly and answer nullopt instead
 * of a partial result, so a caller must test the optional before using it.
 */
#include "platform/crypto.h"

#include <nettle/aes.h>
#include <nettle/md5.h>

#include <array>
#include <cstdint>

namespace platform {
namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kAesKeySize = 32;
constexpr std::size_t kAesBlockSize = 16;

// -1 marks bytes outside the alphabet; built once so decoding is a table lookup per character.
constexpr std::array<int8_t, 256> MakeBase64Lookup() {
  std::array<int8_t, 256> table{};
  table.fill(-1);
  // 'A' maps to 0 and '/' to 63; '=' keeps -1, since padding is stripped before the lookup.
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<int8_t>(i);
  return table;
}
constexpr std::array<int8_t, 256> kBase64Lookup = MakeBase64Lookup();

const std::uint8_t* Bytes(std::string_view s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }
std::uint8_t* Bytes(std::string& s) { return reinterpret_cast<std::uint8_t*>(s.data()); }

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Three bytes become four 6-bit indexes: "Man" is 0x4D616E, which splits into 19, 22, 5 and 46,
  // giving "TWFu".
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t group = (uint32_t{static_cast<unsigned char>(bytes[i])} << 16) |
                           (uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8) |
                           uint32_t{static_cast<unsigned char>(bytes[i + 2])};
    out += kBase64Alphabet[(group >> 18) & 63];
    out += kBase64Alphabet[(group >> 12) & 63];
    out += kBase64Alphabet[(group >> 6) & 63];
    out += kBase64Alphabet[group & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest == 0) return out;
  // One or two bytes remain, placed at the top of the group with zeros below: "f" (0x66) gives
  // indexes 25 and 32, hence "Zg==".
  uint32_t group = uint32_t{static_cast<unsigned char>(bytes[i])} << 16;
  if (rest == 2) group |= uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8;
  out += kBase64Alphabet[(group >> 18) & 63];
  out += kBase64Alphabet[(group >> 12) & 63];
  out += rest == 2 ? kBase64Alphabet[(group >> 6) & 63] : '=';
  out += '=';
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  while (padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  if (padding > 2) return std::nullopt;
  const std::string_view body = text.substr(0, text.size() - padding);

  std::string out;
  out.reserve(body.size() / 4 * 3 + 2);
  uint32_t bits = 0;
  int bitCount = 0;
  for (const char c : body) {
    // The cast matters where char is signed: a byte from 0x80 up would otherwise be a negative
    // index.
    const int value = kBase64Lookup[static_cast<unsigned char>(c)];
    if (value < 0) return std::nullopt;  // also catches a '=' before the trailing padding
    // Old bits fall off the top harmlessly, as at most 12 are still unread. For "Zg", 25 and 32
    // combine to 1632; shifting out the 4 spare bits yields 102, which is 'f'.
    bits = (bits << 6) | static_cast<uint32_t>(value);
    bitCount += 6;
    if (bitCount >= 8) {
      bitCount -= 8;
      out += static_cast<char>((bits >> bitCount) & 0xFF);
    }
  }
  // Leftover bits are 4 after "xx==", 2 after "xxx=", 0 otherwise; they must be zero for a canonical text.
  if ((bits & ((1u << bitCount) - 1)) != 0) return std::nullopt;
  return out;
}

// Nettle rather than OpenSSL: the same cipher without a library that loads its providers and
// error tables at first use (a few megabytes resident for a save file and a checksum).
std::optional<std::string> AesEcbEncrypt(std::string_view key, std::string_view plaintext) {
  if (key.size() != kAesKeySize) return std::nullopt;
  aes256_ctx ctx;
  aes256_set_encrypt_key(&ctx, Bytes(key));
  // Ranges from 1 to 16, never 0, so decryption can always read a padding length: 5 bytes get
  // eleven bytes of value 11, and 16 bytes get a whole block of 16s.
  const std::size_t padding = kAesBlockSize - plaintext.size() % kAesBlockSize;
  std::string out(plaintext);
  out.append(padding, static_cast<char>(padding));
  aes256_encrypt(&ctx, out.size(), Bytes(out), Bytes(out));  // block by block: ECB
  return out;
}

std::optional<std::string> AesEcbDecrypt(std::string_view key, std::string_view ciphertext) {
  if (key.size() != kAesKeySize) return std::nullopt;
  // Ruling out empty input also keeps `out.back()` below valid.
  if (ciphertext.empty() || ciphertext.size() % kAesBlockSize != 0) return std::nullopt;
  aes256_ctx ctx;
  aes256_set_decrypt_key(&ctx, Bytes(key));
  std::string out(ciphertext);
  aes256_decrypt(&ctx, out.size(), Bytes(out), Bytes(out));
  const std::size_t padding = static_cast<unsigned char>(out.back());
  // With the length at most 16 and the text at least one block, the start index of the loop below
  // cannot wrap under zero.
  if (padding == 0 || padding > kAesBlockSize) return std::nullopt;
  // Every padding byte must repeat the length: a final 3 is accepted only when the last three
  // bytes are all 3.
  for (std::size_t i = out.size() - padding; i < out.size(); ++i)
    if (static_cast<unsigned char>(out[i]) != padding) return std::nullopt;
  out.resize(out.size() - padding);
  return out;
}

std::string Md5Hex(std::string_view bytes) {
  md5_ctx ctx;
  md5_init(&ctx);
  md5_update(&ctx, bytes.size(), Bytes(bytes));
  std::array<std::uint8_t, MD5_DIGEST_SIZE> digest{};
  md5_digest(&ctx, digest.size(), digest.data());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(digest.size() * 2);
  for (const std::uint8_t byte : digest) {
    // High half first, so the byte 0xA7 is written as "a7".
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  }
  return out;
}

}  // namespace platform
