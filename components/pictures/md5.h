// MD5 (RFC 1321), for the names of the shared thumbnail cache, which are
// the digest of a file's URI. Not for anything that needs a secure hash.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orrery {

std::array<uint8_t, 16> md5(std::string_view bytes);

// The digest as 32 lower-case hexadecimal digits.
std::string md5_hex(std::string_view bytes);

} // namespace orrery
