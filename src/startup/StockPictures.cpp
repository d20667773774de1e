/*
 * Draws the frames of a busy indicator and wraps each as an in-memory PNG, and picks stock
 * pictures for message kinds. For a frame, a Canvas starts transparent, Circle blends dots into it
 * through Fill and Blend, and Png turns the pixels into file bytes that AsPicture puts into a
 * forms::Picture. No state outlives a call, so BusyFrames redraws its frames each time.
 */
#include "startup/StockPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace startup_pictures {
namespace {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w * h)) {}

    // Pixels are blended by coverage sampled 4x4, so edges stay smooth.
    template <class Inside>
    void Fill(Rgba c, Inside inside) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                int hits = 0;
                // Samples sit at the centres of a 4 x 4 grid: for pixel 10 at 10.125, 10.375,
                // 10.625 and 10.875.
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        if (inside(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0)) ++hits;
                if (hits) Blend(x, y, c, hits / 16.0);
            }
    }
    void Circle(double cx, double cy, double r, Rgba c) {
        Fill(c, [&](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; });
    }
    void Rect(double x0, double y0, double x1, double y1, Rgba c) {
        Fill(c, [&](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; });
    }
    std::vector<uint8_t> Png() const;

private:
    // Source-over blending with colours not premultiplied by alpha. An opaque colour at coverage
    // 0.5 over a transparent pixel keeps its own r, g and b and gets alpha 128.
    void Blend(int x, int y, Rgba c, double cover) {
        Rgba& d = px_[static_cast<size_t>(y * w_ + x)];
        const double sa = c.a / 255.0 * cover, da = d.a / 255.0;
        const double oa = sa + da * (1 - sa);
        // Both sides are fully transparent here, and mix would divide by zero.
        if (oa <= 0) return;
        auto mix = [&](uint8_t s, uint8_t t) {
            return static_cast<uint8_t>(std::lround((s * sa + t * da * (1 - sa)) / oa));
        };
        d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), static_cast<uint8_t>(std::lround(oa * 255))};
    }
    int w_, h_;
    std::vector<Rgba> px_;
};

// CRC-32 as PNG requires it, one bit at a time. The subtraction yields a mask of all ones when the
// low bit is set, else zero, so the polynomial applies without a branch.
uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// The length counts the data alone, while the CRC covers the four type letters as well, hence the
// joined body.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, Crc32(body.data(), body.size()));
}

// An RGBA PNG whose image data is zlib with stored (uncompressed) blocks:
// the pictures are small and no compression library is needed.
std::vector<uint8_t> Canvas::Png() const {
    std::vector<uint8_t> raw;
    for (int y = 0; y < h_; ++y) {
        // Each row must start with its filter type; 0 means the bytes follow unfiltered.
        raw.push_back(0);
        for (int x = 0; x < w_; ++x) {
            const Rgba& p = px_[static_cast<size_t>(y * w_ + x)];
            raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
        }
    }
    std::vector<uint8_t> z{0x78, 0x01};
    // A stored block holds at most 65535 bytes, so longer data is split and the last block alone
    // carries the final flag. A 73 x 65 picture has 65 * (1 + 73 * 4) = 19045 bytes and fits in
    // one. The raw.empty() test lets empty data still emit one final block.
    for (size_t pos = 0; pos < raw.size() || raw.empty();) {
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + n >= raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n & 0xFF));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n & 0xFF));
        z.push_back(static_cast<uint8_t>((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
        pos += n;
        if (last) break;
    }
    // Adler-32 of the uncompressed bytes, which must close the zlib stream.
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Put32(ihdr, static_cast<uint32_t>(w_));
    Put32(ihdr, static_cast<uint32_t>(h_));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

forms::Picture AsPicture(const Canvas& c) {
    forms::Picture p;
    p.Bytes = c.Png();
    return p;
}

}  // namespace

std::vector<forms::Picture> BusyFrames() {
    // 73 x 65 pixels: the sign's picture box at 15 twips a pixel.
    constexpr int W = 73, H = 65, kDots = 12;
    constexpr double kPi = 3.14159265358979323846;
    std::vector<forms::Picture> frames;
    for (int f = 0; f < kDots; ++f) {
        Canvas c(W, H);
        for (int d = 0; d < kDots; ++d) {
            // The quarter turn back puts dot 0 at the top; y grows downwards, so higher numbers
            // run clockwise.
            const double angle = 2 * kPi * d / kDots - kPi / 2;
            // The dots trail behind the bright one, fading.
            const int age = (f - d + kDots) % kDots;
            // In frame 2, dot 0 has age 2 and shade 114, and dot 3 has age 11 and shade 220 (222
            // capped).
            const uint8_t shade = static_cast<uint8_t>(age == 0 ? 40 : std::min(220, 90 + age * 12));
            c.Circle(W / 2.0 + 22 * std::cos(angle), H / 2.0 + 22 * std::sin(angle), age == 0 ? 6 : 4.5,
                     Rgba{shade, shade, static_cast<uint8_t>(std::min(255, shade + 60)), 255});
        }
        frames.push_back(AsPicture(c));
    }
    return frames;
}

forms::Picture MessagePicture(MessageKind kind) {
    // The desktop's own message pictures, as its message boxes show them.
    switch (kind) {
    case MessageKind::Stop: return forms::StockPicture("message-critical");
    case MessageKind::Information: return forms::StockPicture("message-information");
    case MessageKind::Question: return forms::StockPicture("message-question");
    case MessageKind::Exclamation: return forms::StockPicture("message-warning");
    // Leaves for the return after the switch, which also serves a value outside the enumeration.
    case MessageKind::Notice: break;
    }
    return forms::StockPicture("message-notice");
}

forms::Picture MessageWindowIcon() { return forms::StockPicture("message-information"); }

}  // namespace startup_pictures
