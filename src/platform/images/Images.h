#pragma once
// Picture files through Qt's image classes: reading a picture's size,
// writing scaled Windows bitmaps, and drawing a picture fitted into a box.
// Bitmap, JPEG, PNG, GIF and icon files are read. Decoding is bounded: a
// picture of more than kMaxPixels pixels, or one whose decoding would need
// more than the allocation limit, is refused as not readable.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace images {

inline constexpr long long kMaxPixels = 40LL * 1000 * 1000;

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

// The pixel size of a picture file or of encoded picture bytes; nullopt with
// the reader's description in `error` when it is no readable picture.
std::optional<Size> PictureSize(const std::string& path, std::string* error = nullptr);
std::optional<Size> PictureSize(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);

// Reads `source`, scales the whole picture to width x height with smooth
// filtering and writes it to `target` as a Windows bitmap (replacing it).
bool WriteScaledBitmap(const std::string& source, int width, int height, const std::string& target);

// Decodes encoded picture bytes and writes them to `target` as a Windows bitmap.
bool WriteBitmap(const std::vector<std::uint8_t>& encoded, const std::string& target);

// A transparent boxWidth x boxHeight picture with `encoded` drawn scaled into
// the rectangle (pixels, fractions kept), as PNG bytes; empty when the
// picture cannot be read.
std::vector<std::uint8_t> DrawInBox(const std::vector<std::uint8_t>& encoded, int boxWidth, int boxHeight,
                                    double left, double top, double width, double height);

}  // namespace images
