/*
 * Checks reading the size of a picture, scaling it to a bitmap file and drawing it into a box. Bad
 * input is built in memory or left missing, while the good picture is written to a temporary
 * directory and read back as bytes.
 */
#include "images/Images.h"

#include <gtest/gtest.h>

#include <cstring>

#include "PictureFixture.h"

namespace {

// A bitmap file header claiming width x height pixels, with no pixel data.
std::vector<std::uint8_t> BitmapHeader(int32_t width, int32_t height) {
    // The 54 bytes are the 14-byte file header plus the 40-byte info header, so pixel data would
    // start at offset 54.
    std::vector<std::uint8_t> b(54, 0);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    b[26] = 1;
    b[28] = 24;
    return b;
}

TEST(Images, HugeOrBrokenPicturesAreRefused) {
    std::string error;
    // The claimed 10,000,000,000 pixels must be refused from the header alone.
    EXPECT_FALSE(images::PictureSize(BitmapHeader(100000, 100000), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(images::PictureSize(std::vector<std::uint8_t>{'n', 'o'}));
    testing_support::TempDir dir{"prodinfo-img"};
    EXPECT_FALSE(images::WriteScaledBitmap((dir / "none.png").string(), 10, 10, (dir / "t.bmp").string()));
    // A failed conversion must not leave an output file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "t.bmp"));
}

TEST(Images, DrawsIntoABoxOfItsOwnSize) {
    testing_support::TempDir dir{"prodinfo-img"};
    picture_test::WritePicture(dir / "a.png", 40, 20);
    const std::string bytes = testing_support::ReadFile(dir / "a.png");
    const auto drawn =
        images::DrawInBox(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), 185, 169, 10.5, 20, 40, 20);
    ASSERT_FALSE(drawn.empty());
    // The result takes the size of the box, 185 by 169, not the 40 by 20 of the picture.
    EXPECT_EQ(images::PictureSize(drawn), (images::Size{185, 169}));
}

}  // namespace
