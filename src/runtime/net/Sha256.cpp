/*
 * Hashes byte strings through OpenSSL's EVP calls and compares the result with a digest written in
 * hex. sha256 and digestMatches share computeDigest: the first turns its failure into a zero
 * digest, the second into false. digestMatches parses the hex text before hashing, so a malformed
 * one costs no hashing.
 */
#include "runtime/net/Sha256.h"

#include <openssl/evp.h>

#include <memory>

#include "runtime/core/Log.h"

namespace rt {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Sha256Digest> computeDigest(std::string_view bytes) {
    Sha256Digest out{};
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned int len = 0;
    // The chain stops at the first step that fails, so a null context never reaches OpenSSL; the
    // reported length must also fill the whole array.
    bool ok = ctx && EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) == 1 &&
              EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) == 1 &&
              EVP_DigestFinal_ex(ctx.get(), out.data(), &len) == 1 && len == out.size();
    if (!ok) {
        logLine("sha256: digest computation failed");
        return std::nullopt;
    }
    return out;
}

}  // namespace

Sha256Digest sha256(std::string_view bytes) {
    // All zeros only if the library fails; digestMatches never trusts that case.
    return computeDigest(bytes).value_or(Sha256Digest{});
}

std::string toHex(const Sha256Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(digest.size() * 2);
    for (uint8_t b : digest) {
        // High half first: 0xa7 gives 'a', then '7'.
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0f]);
    }
    return out;
}

std::optional<Sha256Digest> parseHexDigest(std::string_view hex) {
    Sha256Digest out{};
    // Checked before the loop, which keeps hex[2 * i + 1] in range.
    if (hex.size() != out.size() * 2) return std::nullopt;
    for (size_t i = 0; i < out.size(); ++i) {
        int hi = hexValue(hex[2 * i]);
        int lo = hexValue(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // For "a7", hi is 10 and lo is 7, giving 160 | 7 = 167.
        out[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    return out;
}

bool digestMatches(std::string_view bytes, std::string_view hexDigest) {
    auto expected = parseHexDigest(hexDigest);
    if (!expected) {
        // A broken setting would otherwise look like a corrupt download.
        logLine("sha256: expected digest is not 64 hex digits");
        return false;
    }
    auto actual = computeDigest(bytes);
    return actual && *actual == *expected;
}

}  // namespace rt
