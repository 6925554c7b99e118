/*
 * Checks the SHA-256 function and the helpers that print, parse and compare its digests in hex.
 * One table of inputs and known digests drives the first test and lends its digests to the later
 * ones, which pick them by position: the first row must stay the digest of "abc", the second that
 * of some other input.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/net/Sha256.h"

namespace {

struct Vector {
    std::string input;
    const char* hex;
};

// FIPS 180-4 example values.
const Vector kVectors[] = {
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
};

TEST(Sha256, StandardVectors) {
    for (const auto& v : kVectors) {
        EXPECT_EQ(rt::toHex(rt::sha256(v.input)), v.hex) << '"' << v.input << '"';
        EXPECT_TRUE(rt::digestMatches(v.input, v.hex));
    }
}

TEST(Sha256, BytesAfterNulCount) {
    // The length of 4 is given because a string built from the bare literal would end at the NUL
    // and equal "ab".
    std::string withNul("ab\0c", 4);
    EXPECT_NE(rt::sha256(withNul), rt::sha256("ab"));
}

TEST(Sha256, DigestMatchesAnyCaseButOnlyTheSameBytes) {
    std::string upper = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
    EXPECT_TRUE(rt::digestMatches("abc", upper));
    EXPECT_FALSE(rt::digestMatches("abd", upper));
    // A well-formed digest, but of another input: the comparison itself must refuse it, not the
    // parser.
    EXPECT_FALSE(rt::digestMatches("abc", kVectors[1].hex));
}

TEST(Sha256, MalformedDigestsAreRefused) {
    // Each bad digest is one change to a good one. Apart from the empty, short and long ones they
    // keep all 64 characters, so a check of the length alone would let them through.
    const std::string good = kVectors[0].hex;
    const std::string bad[] = {
        "",
        good.substr(0, 63),                 // one digit short
        good + "0",                          // one digit long
        good.substr(0, 62) + "g5",           // not hex
        " " + good.substr(1),                // blank
        good.substr(0, 63) + std::string(1, '\0'),
        "0x" + good.substr(2),
    };
    for (const auto& hex : bad) {
        EXPECT_FALSE(rt::parseHexDigest(hex).has_value()) << hex;
        EXPECT_FALSE(rt::digestMatches("abc", hex)) << hex;
    }
    auto parsed = rt::parseHexDigest(good);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, rt::sha256("abc"));
}

}  // namespace
