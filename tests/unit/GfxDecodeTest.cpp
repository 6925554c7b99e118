/*
 * Checks that pictures become bitmaps with the right size and colours, that failed calls give a
 * false result and one log line, and that sizes can be read from headers alone. The fixture swaps
 * the log sink for one that collects lines, so a test can count and search what was logged. Files
 * are built in a temporary directory or as byte strings assembled in the code, and the library's
 * PNG writer supplies valid input for the reader. The header test needs no fixture.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "runtime/core/Log.h"
#include "runtime/gfx/ImageHeader.h"
#include "runtime/gfx/ImageIO.h"

using rt::Bitmap;
using rt::Color;

namespace {

namespace fs = std::filesystem;

// The sink captures this fixture, so it must be taken out again in TearDown, before the members it
// writes to are destroyed.
class GfxDecode : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldSink = rt::setLogSink([this](const std::string& line) { m_log.push_back(line); });
    }
    void TearDown() override {
        rt::setLogSink(m_oldSink);
    }
    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, so it is closed and flushed at the end of this statement,
        // before the caller opens the file. Binary mode keeps bytes such as newline unchanged.
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }
    std::string read(const std::string& file) const {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A small PNG of w x h made by our own writer.
    std::string pngBytes(int w, int h) {
        // Each call overwrites the same file, so the bytes are read back at once and returned by
        // value.
        const std::string file = path("made.png");
        EXPECT_TRUE(rt::writePng(Bitmap(w, h, Color{1, 2, 3, 255}), file));
        return read(file);
    }

    hctest::TempDir m_temp{"hc-gfx-"};
    // Initialised from m_temp, so it has to stay declared after it.
    const fs::path m_dir = m_temp.path();
    rt::LogSink m_oldSink;
    std::vector<std::string> m_log;
};

bool samePixels(const Bitmap& x, const Bitmap& y) {
    // The sizes are compared first because std::equal reads as many bytes from y as x holds. The
    // comparison is by raw byte, so the colour under a clear pixel counts too.
    return x.width() == y.width() && x.height() == y.height() &&
           std::equal(x.data(), x.data() + size_t(x.stride()) * x.height(), y.data());
}

std::string bytes(std::initializer_list<int> list) {
    std::string s;
    // Takes ints so that values above 127 can be listed without a cast, and push_back keeps zero
    // bytes, which a plain string literal would end at.
    for (int b : list) s.push_back(char(b));
    return s;
}

}  // namespace

TEST_F(GfxDecode, SvgRasterisesAtTheAskedSizeAndColour) {
    const std::string file = write("box.svg",
                                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\" "
                                   "viewBox=\"0 0 30 20\"><rect width=\"30\" height=\"20\" fill=\"#3366cc\"/></svg>");
    // 30 x 20 to 24 x 16 is a factor of 0.8 both ways, so the rectangle fills the result and even
    // the corner pixels have the full colour.
    auto bmp = rt::loadSvgFile(file, 24, 16);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->width(), 24);
    EXPECT_EQ(bmp->height(), 16);
    for (auto [x, y] : {std::pair{0, 0}, {12, 8}, {23, 15}}) EXPECT_EQ(bmp->pixel(x, y), Color::fromHex(0x3366cc));
    EXPECT_TRUE(m_log.empty());
}

TEST_F(GfxDecode, SvgOfOtherProportionsIsCentredInTheAskedSize) {
    const std::string file = write("square.svg",
                                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                                   "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>");
    // The square grows by 2, the smaller of 40/10 and 20/10, to 20 x 20. Centred, it covers
    // columns 10 to 29, so columns 2 and 37 stay clear.
    auto bmp = rt::loadSvgFile(file, 40, 20);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->width(), 40);
    EXPECT_EQ(bmp->height(), 20);
    EXPECT_EQ(bmp->pixel(20, 10), (Color{255, 0, 0, 255}));
    EXPECT_EQ(bmp->pixel(2, 10).a, 0);
    EXPECT_EQ(bmp->pixel(37, 10).a, 0);
}

TEST_F(GfxDecode, FileFailuresLogOneLineNamingTheFile) {
    const std::string missing = path("missing.svg");
    const std::string junk = write("junk.png", "this is not a picture");
    EXPECT_FALSE(rt::loadSvgFile(missing, 10, 10));
    EXPECT_FALSE(rt::loadSvgFile(write("ok.svg", "<svg width=\"4\" height=\"4\"></svg>"), 0, 10));
    EXPECT_FALSE(rt::loadImageFile(junk));
    EXPECT_FALSE(rt::writePng(Bitmap(2, 2), path("no-such-dir/out.png")));
    // The indexes below follow the order of the four calls, and the ASSERT keeps them in range.
    // The zero-width request is m_log[1], which is only counted.
    ASSERT_EQ(m_log.size(), 4u);
    EXPECT_NE(m_log[0].find(missing), std::string::npos) << m_log[0];
    EXPECT_NE(m_log[2].find(junk), std::string::npos) << m_log[2];
    EXPECT_NE(m_log[3].find("out.png"), std::string::npos) << m_log[3];
}

TEST_F(GfxDecode, PngRoundTripKeepsStraightAlpha) {
    // The clear pixels carry grey on purpose: a trip through premultiplied alpha would turn them
    // black and fail the byte comparison.
    Bitmap art(5, 3, Color{128, 128, 128, 0});
    art.setPixel(1, 1, Color{200, 100, 50, 128});
    art.setPixel(4, 2, Color{9, 8, 7, 255});
    const std::string file = path("art.png");
    ASSERT_TRUE(rt::writePng(art, file));
    auto fromFile = rt::loadImageFile(file);
    ASSERT_TRUE(fromFile);
    EXPECT_TRUE(samePixels(*fromFile, art));
    auto fromBytes = rt::decodeImage(read(file), 1 << 20, 64);
    ASSERT_TRUE(fromBytes);
    EXPECT_TRUE(samePixels(*fromBytes, art));
}

// One refused input with the limits it is decoded under; name only labels a failure.
struct RefusedCase {
    const char* name;
    std::string bytes;
    size_t maxBytes;
    int maxDimension;
};

// Pictures from the network: each refusal is a null and one log line, never a crash.
TEST_F(GfxDecode, NetworkPicturesAreRefusedSafely) {
    const std::string png = pngBytes(33, 8);
    // Signature and a header that claims 100000 x 100000 pixels, then nothing.
    const std::string bomb = std::string("\x89PNG\r\n\x1a\n", 8) + bytes({0, 0, 0, 13}) + "IHDR" +
                             bytes({0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0, 8, 6, 0, 0, 0}) + bytes({0, 0, 0, 0});
    // The screen is 4 x 4, while the frame claims 65535 x 65535 (0xFFFF each way, low byte first).
    const std::string bigGifFrame = "GIF89a" + bytes({4, 0, 4, 0, 0, 0, 0}) +
                                    bytes({0x21, 0xF9, 4, 0, 0, 0, 0, 0}) +
                                    bytes({0x2C, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0}) + bytes({2, 2, 0x44, 1, 0});
    const RefusedCase cases[] = {
        {"garbage", "definitely not a picture at all", 1 << 20, 4096},
        {"empty", "", 1 << 20, 4096},
        {"over the byte limit", png, png.size() - 1, 4096},
        {"wider than allowed", png, 1 << 20, 32},
        {"header claims a huge picture", bomb, 1 << 20, 4096},
        {"cut short", png.substr(0, png.size() / 2), 1 << 20, 4096},
        {"gif frame larger than its screen", bigGifFrame, 1 << 20, 4096},
        {"svg is not taken from the network", "<svg width=\"4\" height=\"4\"></svg>", 1 << 20, 4096},
        {"jpeg without a frame", bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 1, 2, 0xFF, 0xDA, 0, 2}), 1 << 20, 4096},
    };
    for (const RefusedCase& c : cases) {
        // Cleared for each case, so the count below belongs to this input alone.
        m_log.clear();
        EXPECT_FALSE(rt::decodeImage(c.bytes, c.maxBytes, c.maxDimension, "pic")) << c.name;
        ASSERT_EQ(m_log.size(), 1u) << c.name;
        EXPECT_NE(m_log[0].find("pic"), std::string::npos) << m_log[0];
    }
    // Both limits are inclusive: the exact byte count and a width of 33 pass, while one byte less
    // or a limit of 32 is refused above.
    auto atLimit = rt::decodeImage(png, png.size(), 33);
    ASSERT_TRUE(atLimit);
    EXPECT_EQ(atLimit->width(), 33);
    EXPECT_EQ(atLimit->pixel(32, 7), (Color{1, 2, 3, 255}));
}

TEST(GfxImageHeader, ReadsSizesBeforeDecoding) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* type;
        int w, h;
    };
    // Expected sizes follow from the bytes. PNG is high byte first: 1, 2 is 258. JPEG skips the
    // app segment by its length, then gives height (1, 2) before width (3, 4 is 772). The GIF
    // takes the larger of screen and frame on each axis: 300 from the frame, 20 from the screen.
    // The BMP height is -9, read as 9. Extended WebP stores size minus one: 0x3E7 is 999, so 1000.
    const Case cases[] = {
        {"png", std::string("\x89PNG\r\n\x1a\n", 8) + bytes({0, 0, 0, 13}) + "IHDR" + bytes({0, 0, 1, 2, 0, 0, 0, 9}),
         "PNG", 258, 9},
        {"jpeg after an app segment", bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xC2, 0, 17, 8, 1, 2, 3, 4}),
         "JPG", 772, 258},
        {"gif frame wider than screen",
         "GIF89a" + bytes({10, 0, 20, 0, 0x80, 0, 0}) + std::string(6, '\0') +
             bytes({0x2C, 0, 0, 0, 0, 0x2C, 1, 5, 0, 0}),
         "GIF", 300, 20},
        {"bmp top-down", "BM" + std::string(12, '\0') + bytes({40, 0, 0, 0, 7, 0, 0, 0, 0xF7, 0xFF, 0xFF, 0xFF}),
         "BMP", 7, 9},
        {"webp extended", "RIFF" + std::string(4, '\0') + "WEBPVP8X" + std::string(8, '\0') + bytes({0xE7, 3, 0, 0xCF, 7, 0}),
         "WEBP", 1000, 2000},
    };
    for (const Case& c : cases) {
        const auto h = rt::readImageHeader(c.bytes);
        ASSERT_TRUE(h) << c.name;
        EXPECT_STREQ(h->type, c.type) << c.name;
        EXPECT_EQ(h->width, c.w) << c.name;
        EXPECT_EQ(h->height, c.h) << c.name;
    }
    // A signature with no size after it yields no header, even though the format is already
    // recognisable.
    EXPECT_FALSE(rt::readImageHeader(std::string("\x89PNG\r\n\x1a\n", 8)));
    EXPECT_FALSE(rt::readImageHeader("GIF89a"));
    EXPECT_FALSE(rt::readImageHeader(bytes({0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8, 0, 0, 0, 4})));  // height 0
}
