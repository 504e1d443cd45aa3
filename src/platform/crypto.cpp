#include "platform/crypto.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace platform {
namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kAesKeySize = 32;
constexpr std::size_t kAesBlockSize = 16;

// -1 marks bytes outside the alphabet; built once so decoding is a table lookup per character.
constexpr std::array<int8_t, 256> MakeBase64Lookup() {
  std::array<int8_t, 256> table{};
  table.fill(-1);
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<int8_t>(i);
  return table;
}
constexpr std::array<int8_t, 256> kBase64Lookup = MakeBase64Lookup();

struct CipherCtxDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// EVP takes int lengths, so large inputs go through in slices; ECB keeps no state across slices beyond the
// partial block OpenSSL already buffers.
std::optional<std::string> RunCipher(std::string_view key, std::string_view input, bool encrypt) {
  if (key.size() != kAesKeySize) return std::nullopt;
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return std::nullopt;
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, Bytes(key), nullptr, encrypt ? 1 : 0) != 1) {
    return std::nullopt;
  }
  std::string out(input.size() + kAesBlockSize, '\0');
  auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
  std::size_t written = 0;
  constexpr std::size_t kSlice = std::size_t{1} << 30;
  for (std::size_t pos = 0; pos < input.size(); pos += kSlice) {
    const std::size_t len = std::min(kSlice, input.size() - pos);
    int outLen = 0;
    if (EVP_CipherUpdate(ctx.get(), outBytes + written, &outLen, Bytes(input) + pos, static_cast<int>(len)) != 1) {
      return std::nullopt;
    }
    written += static_cast<std::size_t>(outLen);
  }
  int finalLen = 0;
  if (EVP_CipherFinal_ex(ctx.get(), outBytes + written, &finalLen) != 1) return std::nullopt;
  written += static_cast<std::size_t>(finalLen);
  out.resize(written);
  return out;
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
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
    const int value = kBase64Lookup[static_cast<unsigned char>(c)];
    if (value < 0) return std::nullopt;  // also catches a '=' before the trailing padding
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

std::optional<std::string> AesEcbEncrypt(std::string_view key, std::string_view plaintext) {
  return RunCipher(key, plaintext, true);
}

std::optional<std::string> AesEcbDecrypt(std::string_view key, std::string_view ciphertext) {
  if (ciphertext.empty() || ciphertext.size() % kAesBlockSize != 0) return std::nullopt;
  return RunCipher(key, ciphertext, false);
}

std::string Md5Hex(std::string_view bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int digestLen = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &digestLen, EVP_md5(), nullptr) != 1) {
    throw std::runtime_error("MD5 is not available from the crypto library");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(digestLen * 2);
  for (unsigned int i = 0; i < digestLen; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

}  // namespace platform
