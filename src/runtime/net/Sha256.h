#pragma once
// SHA-256 digests of byte strings, and the hex form in which settings give them:
// the check that a downloaded module is the file we expect.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

using Sha256Digest = std::array<uint8_t, 32>;

Sha256Digest sha256(std::string_view bytes);
// Lowercase, 64 digits.
std::string toHex(const Sha256Digest& digest);
// Exactly 64 hex digits of either case; anything else gives nullopt.
std::optional<Sha256Digest> parseHexDigest(std::string_view hex);
// False also when hexDigest is not a well-formed digest.
bool digestMatches(std::string_view bytes, std::string_view hexDigest);

}  // namespace rt
