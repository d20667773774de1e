#pragma once
// The text comparison of SQL Server's default collation, registered on
// every SQLite connection as "CI_AS": case is ignored (ASCII and the Latin-1
// and Latin Extended-A letters), accents are not, and trailing blanks do not
// count, so 'abc' = 'ABC  '. Header-only so the loadable module built for
// ODBC connections to SQLite shares it.

#include <cstddef>

namespace ado::collation {

inline constexpr const char* kName = "CI_AS";

inline char32_t nextCodePoint(const unsigned char* s, size_t n, size_t& i) {
    unsigned char c = s[i++];
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = c & (0x3F >> extra);
    while (extra-- > 0 && i < n && (s[i] & 0xC0) == 0x80) cp = (cp << 6) | (s[i++] & 0x3F);
    return cp;
}

inline char32_t fold(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c >= 0x100 && c <= 0x17F) {
        // Pairs of capital and small letters; the ranges shifted by one
        // between U+0139 and U+0148 and between U+0179 and U+017E.
        bool shifted = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (shifted ? (c % 2 == 1) : (c % 2 == 0)) return c + 1;
    }
    return c;
}

inline int compare(int n1, const void* p1, int n2, const void* p2) {
    auto a = static_cast<const unsigned char*>(p1);
    auto b = static_cast<const unsigned char*>(p2);
    size_t la = static_cast<size_t>(n1), lb = static_cast<size_t>(n2);
    while (la > 0 && a[la - 1] == ' ') --la;
    while (lb > 0 && b[lb - 1] == ' ') --lb;
    size_t i = 0, j = 0;
    while (i < la && j < lb) {
        char32_t x = fold(nextCodePoint(a, la, i));
        char32_t y = fold(nextCodePoint(b, lb, j));
        if (x != y) return x < y ? -1 : 1;
    }
    if (i < la) return 1;
    if (j < lb) return -1;
    return 0;
}

inline int compareCallback(void*, int n1, const void* p1, int n2, const void* p2) { return compare(n1, p1, n2, p2); }

}  // namespace ado::collation
