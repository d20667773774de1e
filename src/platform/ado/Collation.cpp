// The comparison alone, without SQLite: the loadable module var_sqlite_ci
// compiles this same file, so the embedded provider and every other
// connection order keys alike.

#include "ado/Collation.h"

#include <algorithm>
#include <cstddef>

#include "runtime/LikePattern.h"

namespace ado {

namespace {

constexpr char32_t kMalformed = 0x110000;  // + the byte: above every code point

std::string_view TrimTrailingBlanks(std::string_view s) noexcept {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

bool IsContinuation(unsigned char c) noexcept { return (c & 0xC0) == 0x80; }

// The code point at s[i], advancing i past it; an ill-formed sequence
// (stray continuation, truncated, overlong, surrogate, beyond U+10FFFF)
// yields kMalformed + its first byte and advances by one byte.
char32_t NextCodePoint(std::string_view s, size_t& i) noexcept {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    size_t extra;
    char32_t cp, min;
    if (lead >= 0xC2 && lead <= 0xDF) extra = 1, cp = lead & 0x1F, min = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) extra = 2, cp = lead & 0x0F, min = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) extra = 3, cp = lead & 0x07, min = 0x10000;
    else extra = 0, cp = 0, min = 1;
    bool ok = extra > 0 && extra < s.size() - i;
    for (size_t k = 1; ok && k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        ok = IsContinuation(c);
        cp = (cp << 6) | (c & 0x3F);
    }
    ok = ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    if (!ok) {
        ++i;
        return kMalformed + lead;
    }
    i += extra + 1;
    return cp;
}

// The small letter of a capital in ASCII, Latin-1 and Latin Extended-A.
char32_t Fold(char32_t c) noexcept {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
    if (c >= 0xC0 && c <= 0xDE) return c == 0xD7 ? c : c + 0x20;
    if (c < 0x100 || c > 0x17F) return c;
    if (c == 0x178) return 0xFF;
    // Capital and small letters alternate, capitals on even code points
    // except in U+0139..U+0148 and U+0179..U+017E; U+0130, U+0131, U+0138,
    // U+0149 and U+017F have no partner.
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    const bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    return (c % 2 == 1) == oddCapitals ? c + 1 : c;
}

// The base letter of a small letter of Latin-1 and Latin Extended-A; the
// letter itself when it has none.
char32_t BaseLetter(char32_t c) noexcept {
    // U+00E0..U+00FF and U+0100..U+017F; "." keeps the letter.
    static constexpr char kLatin1[] = "aaaaaa.ceeeeiiii.nooooo..uuuuy.y";
    static constexpr char kExtendedA[] =
        "aaaaaaccccccccdd..eeeeeeeeeegggggggghh..iiiiiiiii...jjkk.llllll....nnnnnn...oooooo..rrrrrrsssssssstttt.."
        "uuuuuuuuuuuuwwyyyzzzzzz.";
    static_assert(sizeof kLatin1 == 0x20 + 1 && sizeof kExtendedA == 0x80 + 1);
    char base = '.';
    if (c >= 0xE0 && c < 0x100) base = kLatin1[c - 0xE0];
    else if (c >= 0x100 && c < 0x180) base = kExtendedA[c - 0x100];
    return base == '.' ? c : static_cast<char32_t>(base);
}

template <bool AccentsCount>
int Compare(std::string_view a, std::string_view b) noexcept {
    a = TrimTrailingBlanks(a);
    b = TrimTrailingBlanks(b);
    // Equal leading bytes are equal letters (codes padded with blanks share
    // long ones): the comparison starts after the last ASCII byte of them,
    // where a character starts in both.
    size_t same = 0;
    const size_t shorter = std::min(a.size(), b.size());
    while (same < shorter && a[same] == b[same]) ++same;
    while (same > 0 && static_cast<unsigned char>(a[same - 1]) >= 0x80) --same;
    size_t i = same, j = same;
    while (i < a.size() && j < b.size()) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[j]);
        char32_t x, y;
        if ((ca | cb) < 0x80) {
            x = ca >= 'A' && ca <= 'Z' ? ca + 0x20 : ca;
            y = cb >= 'A' && cb <= 'Z' ? cb + 0x20 : cb;
            ++i, ++j;
        } else {
            x = Fold(NextCodePoint(a, i));
            y = Fold(NextCodePoint(b, j));
            if constexpr (!AccentsCount) x = BaseLetter(x), y = BaseLetter(y);
        }
        if (x != y) return x < y ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

std::u32string Folded(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) out.push_back(Fold(NextCodePoint(s, i)));
    return out;
}

}  // namespace

int CompareCiAs(std::string_view a, std::string_view b) noexcept { return Compare<true>(a, b); }
int CompareCiAi(std::string_view a, std::string_view b) noexcept { return Compare<false>(a, b); }

bool LikeCiAs(std::string_view text, std::string_view pattern, std::string_view escape) {
    using namespace vb::likepattern;
    char32_t esc = kNoEscape;
    if (!escape.empty()) {
        size_t i = 0;
        esc = Fold(NextCodePoint(escape, i));
    }
    const auto items = Compile(Folded(pattern), Syntax::Sql, esc);
    if (Match(*items, Folded(text))) return true;
    // The text's trailing blanks do not count.
    const std::string_view trimmed = TrimTrailingBlanks(text);
    return trimmed.size() != text.size() && Match(*items, Folded(trimmed));
}

}  // namespace ado
