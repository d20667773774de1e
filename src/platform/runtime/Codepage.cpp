/*
 * Converts text between single bytes and UTF-8, one character at a time. One table serves both
 * directions, indexed by byte when decoding and searched by value when encoding. Chr and Asc use
 * the same two lookups, so they agree with the string conversions.
 */
#include "Codepage.h"

#include "Errors.h"
#include "Strings.h"

namespace vb {
namespace {

// 0x80..0x9F; the undefined bytes keep their own number.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char32_t Cp1252ToCodePoint(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? kHigh[byte - 0x80] : byte;
}

int CodePointToCp1252(char32_t codePoint) {
    // Code points 0x80..0x9F must go through the table: 0x81 is found at index 1 and gives 0x81,
    // but 0x80 is not in it and gives -1.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<int>(codePoint);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == codePoint) return 0x80 + i;
    }
    return -1;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes) {
        // Where char is signed, byte 0x80 would be -128 and pass the ASCII test below.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) out += c;
        else out += Utf8Of(Cp1252ToCodePoint(b));
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const int b = CodePointToCp1252(NextCodePoint(text, pos));
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

std::string Chr(int code) {
    if (code < 0 || code > 255) Raise(err::InvalidProcedureCall);
    return Utf8Of(Cp1252ToCodePoint(static_cast<unsigned char>(code)));
}

int Asc(std::string_view text) {
    if (text.empty()) Raise(err::InvalidProcedureCall);
    size_t pos = 0;
    const int b = CodePointToCp1252(NextCodePoint(text, pos));
    return b < 0 ? '?' : b;
}

}  // namespace vb
