/*
 * Passes the text straight to the platform layer's MD5 routine.
 */
#include "persistence/md5.h"

#include "platform/crypto.h"

namespace rolvex {

std::string MD5::Md5Sum(const std::string& text) { return platform::Md5Hex(text); }

}  // namespace rolvex
