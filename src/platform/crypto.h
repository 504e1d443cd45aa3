#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Standard Base64 (alphabet A-Z a-z 0-9 + /, "=" padding, no line breaks).
std::string Base64Encode(std::string_view bytes);

// Strict decoder: only the canonical encoding of some byte string is accepted, so every value has exactly one
// textual form. Rejected: any character outside the alphabet (whitespace and newlines included), a length that
// is not a multiple of 4, "=" anywhere but the end of the text, more than two "=", and a last group whose unused
// low bits are not zero (e.g. "Zh==" is refused, "Zg==" decodes to "f"). The empty text decodes to "".
std::optional<std::string> Base64Decode(std::string_view text);

// AES-256-ECB with PKCS #7 padding. The output is always a whole number of 16-byte blocks and at least one
// block, since a full padding block is added when the plaintext already fills its last block.
// nullopt if key is not exactly 32 bytes.
std::optional<std::string> AesEcbEncrypt(std::string_view key, std::string_view plaintext);

// nullopt if key is not exactly 32 bytes, ciphertext is empty or not a multiple of 16 bytes, or the padding of
// the decrypted text is malformed (the usual symptom of a wrong key or altered data).
std::optional<std::string> AesEcbDecrypt(std::string_view key, std::string_view ciphertext);

// MD5 of the bytes as 32 lowercase hex digits.
std::string Md5Hex(std::string_view bytes);

}  // namespace platform
