/*
 * Implements the language's text functions over UTF-8, with NextCodePoint deciding what counts as
 * one character. Searches take one of two paths: findAscii compares bytes directly where ASCII
 * allows it, while decode builds code points with their byte offsets, so that a match found by
 * character can be cut from the original bytes. Both paths must fold case alike, or a result would
 * depend on which one ran. Numbers go through leadingNumber, which gives exact decimal text that
 * Val turns into a double. No state is kept between calls.
 */
#include "Strings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "Decimal.h"
#include "Errors.h"

namespace vb {
namespace {

// Invalid bytes decode to a lone surrogate of their own, never a real character.
constexpr char32_t kInvalidBase = 0xDC00;

// Adding 32 serves A-Z and the Latin-1 capitals, as in "Ñ" 0xD1 to "ñ" 0xF1; 0xD7 is the
// multiplication sign and has no case. The listed letters have their pair at another distance. One
// character always folds to one, so folding never shifts a position.
char32_t lowerOf(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
    switch (c) {
    case 0x178: return 0xFF;
    case 0x160: return 0x161;
    case 0x17D: return 0x17E;
    case 0x152: return 0x153;
    default: return c;
    }
}

// The inverse of lowerOf: a pair added to one belongs in the other too. 0xF7 is the division sign,
// and "ß" (0xDF) lies outside the range, so it stays as it is.
char32_t upperOf(char32_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
    switch (c) {
    case 0xFF: return 0x178;
    case 0x161: return 0x160;
    case 0x17E: return 0x17D;
    case 0x153: return 0x152;
    default: return c;
    }
}

// The characters of a text with the byte offset where each begins (plus the
// end), folded to lower case for text comparison.
struct Chars {
    std::u32string cps;
    std::vector<size_t> offsets;
};

// offsets ends up one entry longer than cps, so a match that reaches the end can be cut like any
// other. The offsets point into s itself, whose case is untouched; only cps is folded.
Chars decode(std::string_view s, Compare compare) {
    Chars c;
    c.cps.reserve(s.size());
    c.offsets.reserve(s.size() + 1);
    size_t pos = 0;
    while (pos < s.size()) {
        c.offsets.push_back(pos);
        const char32_t cp = NextCodePoint(s, pos);
        c.cps.push_back(compare == Compare::Text ? lowerOf(cp) : cp);
    }
    c.offsets.push_back(s.size());
    return c;
}

// Byte offset of the character at 0-based index `i` (clamped to the end).
size_t byteOffset(std::string_view s, long i) {
    // Walks from the start on each call, so the cost grows with i; an index of zero or less gives
    // 0.
    size_t pos = 0;
    for (long k = 0; k < i && pos < s.size(); ++k) NextCodePoint(s, pos);
    return pos;
}

bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

unsigned char asciiLower(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

// Byte offset of an ASCII `find` in `s` at or after byte `from`, npos when
// absent. An ASCII byte is never part of a longer character and no other
// character folds to an ASCII letter, so bytes compare as characters do.
size_t findAscii(std::string_view s, std::string_view find, size_t from, Compare compare) {
    if (from > s.size()) return std::string_view::npos;
    if (compare == Compare::Binary) return s.find(find, from);
    if (find.empty()) return from;
    // Without this the subtraction for last would wrap to a huge unsigned value and the loop would
    // read past the end of s.
    if (find.size() > s.size()) return std::string_view::npos;
    const auto isLetter = [](unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; };
    // Only letters have another case: without one the bytes compare as they are.
    size_t at = 0;
    while (at < find.size() && !isLetter(static_cast<unsigned char>(find[at]))) ++at;
    if (at == find.size()) return s.find(find, from);
    // Candidates are found by one byte of find: its first, looked for as it is,
    // unless that is a letter or a blank (texts are full of them); else its
    // first letter in either case (a byte folds to a lower-case letter by
    // 0x20 only when it is that letter).
    const unsigned char first = static_cast<unsigned char>(find[0]);
    const bool byFirst = first != ' ' && !isLetter(first);
    // For find " Total", at is 1 and letter is 't', so candidate i is tested by s[i + 1]; i <=
    // last keeps that index inside s.
    const unsigned char letter = static_cast<unsigned char>(find[at]) | 0x20;
    const size_t last = s.size() - find.size();
    for (size_t i = from; i <= last; ++i) {
        if (byFirst) {
            // Jumps to the next possible start; when the full comparison fails there, the loop's
            // ++i moves past it.
            i = s.find(static_cast<char>(first), i);
            if (i == std::string_view::npos || i > last) return std::string_view::npos;
        } else if ((static_cast<unsigned char>(s[i + at]) | 0x20) != letter) {
            continue;
        }
        size_t k = 0;
        while (k < find.size() &&
               asciiLower(static_cast<unsigned char>(s[i + k])) == asciiLower(static_cast<unsigned char>(find[k])))
            ++k;
        if (k == find.size()) return i;
    }
    return std::string_view::npos;
}

// 0-based index of `find` in `s` at or after `from`, npos when absent.
size_t search(const std::u32string& s, const std::u32string& find, size_t from) {
    if (from > s.size()) return std::u32string::npos;
    return s.find(find, from);
}

bool isValBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The leading number of a text as exact decimal text, or the value of a
// "&H"/"&O" literal as an integer text. `otherPoint`, when given, is read
// as the decimal point as well as ".".
std::string leadingNumber(std::string_view s, std::string_view otherPoint = {}) {
    // Collects the characters that belong to the number and stops at the first that does not: " 1
    // 2.5x" collects "12.5". A "&H" or "&O" literal returns early; the rest goes through Decimal
    // to get its final form.
    size_t i = 0;
    auto skipBlanks = [&] { while (i < s.size() && isValBlank(s[i])) ++i; };
    skipBlanks();
    if (i + 1 < s.size() && s[i] == '&') {
        const char kind = static_cast<char>(s[i + 1] | 0x20);
        if (kind == 'h' || kind == 'o') {
            const int base = kind == 'h' ? 16 : 8;
            i += 2;
            uint64_t value = 0;
            bool tooLong = false;
            for (;; ++i) {
                skipBlanks();
                if (i >= s.size()) break;
                int digit = -1;
                const char c = s[i];
                if (c >= '0' && c <= '9') digit = c - '0';
                else if (base == 16 && (c | 0x20) >= 'a' && (c | 0x20) <= 'f') digit = (c | 0x20) - 'a' + 10;
                if (digit < 0 || digit >= base) break;
                // Tested before multiplying, because the product can wrap: for "&H1" followed by
                // sixteen zeros the last step turns 2^60 into 0, and only the flag still shows
                // that the literal was too long.
                if (value > (UINT64_MAX >> 4)) tooLong = true;
                value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
            }
            if (tooLong || value > 0xFFFFFFFFull) Raise(err::Overflow);
            // Up to 16 bits the literal is an Integer, up to 32 a Long, so the
            // top bit is the sign: "&HFFFF" is -1.
            int64_t v = static_cast<int64_t>(value);
            // The value decides the width, not the number of digits: "&H8000" is -32768 and
            // "&H0000FFFF" is -1, while "&H10000" is 65536 and "&HFFFFFFFF" is -1 again.
            if (value <= 0xFFFF) v = static_cast<int16_t>(static_cast<uint16_t>(value));
            else v = static_cast<int32_t>(static_cast<uint32_t>(value));
            return std::to_string(v);
        }
    }
    std::string text;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) text += s[i++];
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (isValBlank(c)) continue;
        if (c >= '0' && c <= '9') { text += c; digits = true; continue; }
        if (c == '.' && !point) { text += c; point = true; continue; }
        // Both kinds of point share one flag, so with a comma as otherPoint "1,234.5" is read as
        // 1.234 and ends at the ".".
        if (!point && !otherPoint.empty() && s.substr(i, otherPoint.size()) == otherPoint) {
            text += '.';
            point = true;
            // One less than the separator's length, as the loop's own ++i steps over the last
            // byte.
            i += otherPoint.size() - 1;
            continue;
        }
        break;
    }
    // A sign or a point alone is no number: "-" and "." give "0".
    if (!digits) return "0";
    skipBlanks();
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        // The exponent is read ahead with j and added only if it has digits, so "12E" and "12 e+"
        // are both 12. "D" is rewritten as "E": "1.5D3" becomes "1.5E3".
        std::string exponent = "E";
        size_t j = i + 1;
        while (j < s.size() && isValBlank(s[j])) ++j;
        if (j < s.size() && (s[j] == '-' || s[j] == '+')) exponent += s[j++];
        bool expDigits = false;
        for (; j < s.size(); ++j) {
            if (isValBlank(s[j])) continue;
            if (s[j] < '0' || s[j] > '9') break;
            exponent += s[j];
            expDigits = true;
        }
        if (expDigits) text += exponent;
    }
    if (text.back() == '.') text.pop_back();
    auto d = Decimal::parse(text);
    if (!d) Raise(err::Overflow);
    return d->toText();
}

}  // namespace

// pos must be below s.size(), as the first byte is read unchecked. A malformed sequence uses up
// its first byte only, so loops over a text still advance and the following bytes are decoded
// afresh. "Ñ" is C3 91: 3 from the lead byte, shifted left by 6, plus 0x11 gives 0xD1.
char32_t NextCodePoint(std::string_view s, size_t& pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) { ++pos; return b0; }
    int len = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; }
    // len is still 0 for a byte that cannot begin a character. The length test keeps the loop
    // below from reading past the end when a text is cut inside a character.
    if (len == 0 || pos + static_cast<size_t>(len) > s.size()) { ++pos; return kInvalidBase + b0; }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[pos + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) { ++pos; return kInvalidBase + b0; }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Indexed by len: the smallest code point that needs that many bytes, so C0 80 is not taken
    // for 0. Refusing encoded surrogates as well keeps the values from kInvalidBase up free for
    // invalid bytes.
    static const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++pos; return kInvalidBase + b0; }
    pos += static_cast<size_t>(len);
    return cp;
}

// The range of cp picks the length: 0xF1 gives C3 B1. cp is not checked, so the value
// NextCodePoint returns for an invalid byte would come out as three bytes, not as the original
// one.
std::string Utf8Of(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

long Len(std::string_view s) {
    long n = 0;
    for (size_t pos = 0; pos < s.size(); ++n) NextCodePoint(s, pos);
    return n;
}

std::string Left(std::string_view s, long length) {
    if (length < 0) Raise(err::InvalidProcedureCall);
    return std::string(s.substr(0, byteOffset(s, length)));
}

std::string Right(std::string_view s, long length) {
    if (length < 0) Raise(err::InvalidProcedureCall);
    // Counts all characters first, then skips the n - length in front: "Año" with length 2 skips
    // one and gives "ño".
    const long n = Len(s);
    if (length >= n) return std::string(s);
    return std::string(s.substr(byteOffset(s, n - length)));
}

std::string Mid(std::string_view s, long start, long length) {
    if (start < 1) Raise(err::InvalidProcedureCall);
    // byteOffset stops at the end of the text, so a start beyond it leaves substr an offset it
    // accepts and the result is "".
    const size_t from = byteOffset(s, start - 1);
    if (length < 0) return std::string(s.substr(from));
    const std::string_view rest = s.substr(from);
    return std::string(rest.substr(0, byteOffset(rest, length)));
}

long InStr(long start, std::string_view s, std::string_view find, Compare compare) {
    if (start < 1) Raise(err::InvalidProcedureCall);
    // Only s has to be ASCII: a find with other characters contains bytes of 0x80 and up, which
    // match nothing in s, so it is reported as absent.
    if (isAscii(s)) {
        // Bytes are characters, and no other character matches an ASCII one.
        const long n = static_cast<long>(s.size());
        if (n == 0 || start > n + 1) return 0;
        if (find.empty()) return start;
        const size_t at = findAscii(s, find, static_cast<size_t>(start - 1), compare);
        return at == std::string_view::npos ? 0 : static_cast<long>(at) + 1;
    }
    const Chars hay = decode(s, compare);
    const long n = static_cast<long>(hay.cps.size());
    if (n == 0 || start > n + 1) return 0;
    if (find.empty()) return start;
    // The index already counts characters, so adding 1 gives the position without consulting the
    // offsets.
    const size_t at = search(hay.cps, decode(find, compare).cps, static_cast<size_t>(start - 1));
    return at == std::u32string::npos ? 0 : static_cast<long>(at) + 1;
}

long InStr(std::string_view s, std::string_view find, Compare compare) { return InStr(1, s, find, compare); }

long InStrRev(std::string_view s, std::string_view find, long start, Compare compare) {
    if (start == 0 || start < -1) Raise(err::InvalidProcedureCall);
    const Chars hay = decode(s, compare);
    const long n = static_cast<long>(hay.cps.size());
    if (n == 0) return 0;
    if (start == -1) start = n;
    if (start > n) return 0;
    if (find.empty()) return start;
    const std::u32string needle = decode(find, compare).cps;
    const long m = static_cast<long>(needle.size());
    // Keeps start - m from going negative and turning into a huge index in the cast below.
    if (m > start) return 0;
    // rfind limits where a match begins, while start limits where it ends, hence the subtraction.
    // For "bc" in "abcabc" with start 5 it looks from index 3 back, finds index 1 and returns 2.
    const size_t at = hay.cps.rfind(needle, static_cast<size_t>(start - m));
    return at == std::u32string::npos ? 0 : static_cast<long>(at) + 1;
}

std::string LTrim(std::string_view s) {
    // A space byte is never part of a longer UTF-8 character, so the trims can search bytes
    // without decoding.
    const size_t b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string RTrim(std::string_view s) {
    const size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

namespace {
template <bool Upper>
std::string mapCase(std::string_view s) {
    const auto map = Upper ? upperOf : lowerOf;
    std::string out(s);
    // Plain ASCII, the common case, is mapped in place: only its letters change.
    size_t pos = 0;
    for (; pos < s.size() && static_cast<unsigned char>(s[pos]) < 0x80; ++pos) {
        const char c = s[pos];
        if (Upper ? (c >= 'a' && c <= 'z') : (c >= 'A' && c <= 'Z')) out[pos] = static_cast<char>(Upper ? c - 32 : c + 32);
    }
    if (pos == s.size()) return out;
    // Drops the copied tail, which is rebuilt character by character from the first non-ASCII byte
    // on.
    out.resize(pos);
    while (pos < s.size()) {
        const auto byte = static_cast<unsigned char>(s[pos]);
        if (byte < 0x80) {
            out += static_cast<char>(map(byte));
            ++pos;
            continue;
        }
        const size_t begin = pos;
        const char32_t cp = NextCodePoint(s, pos);
        const char32_t mapped = map(cp);
        // Copying the source bytes keeps an invalid byte as it was; Utf8Of would turn it into
        // three.
        if (mapped == cp) out.append(s.substr(begin, pos - begin));
        else out += Utf8Of(mapped);
    }
    return out;
}
}  // namespace

std::string UCase(std::string_view s) { return mapCase<true>(s); }
std::string LCase(std::string_view s) { return mapCase<false>(s); }

std::string Replace(std::string_view s, std::string_view find, std::string_view with, long start, long count,
                    Compare compare) {
    if (start < 1 || count < -1) Raise(err::InvalidProcedureCall);
    const std::string_view rest = s.substr(byteOffset(s, start - 1));
    // An empty find has to leave here: it would match at the same place forever without moving
    // from.
    if (find.empty() || count == 0) return std::string(rest);
    // rest may hold any characters: an ASCII find cannot match inside a longer one, so byte
    // offsets are enough.
    if (isAscii(find)) {
        std::string out;
        size_t from = 0;
        for (long done = 0; count < 0 || done < count; ++done) {
            const size_t at = findAscii(rest, find, from, compare);
            if (at == std::string_view::npos) break;
            out.append(rest.substr(from, at - from));
            out.append(with);
            // The search resumes after the match and never looks into the inserted text: "aaa"
            // with "aa" replaced by "b" gives "ba".
            from = at + find.size();
        }
        out.append(rest.substr(from));
        return out;
    }
    const Chars hay = decode(rest, compare);
    const std::u32string needle = decode(find, compare).cps;
    std::string out;
    size_t copied = 0;  // character index up to which `rest` has been copied
    size_t from = 0;
    for (long done = 0; count < 0 || done < count; ++done) {
        const size_t at = search(hay.cps, needle, from);
        if (at == std::u32string::npos) break;
        // Matches are found in the folded characters, but the text between them is cut from rest,
        // so it keeps its case and its invalid bytes.
        out.append(rest.substr(hay.offsets[copied], hay.offsets[at] - hay.offsets[copied]));
        out.append(with);
        copied = from = at + needle.size();
    }
    out.append(rest.substr(hay.offsets[copied]));
    return out;
}

std::vector<std::string> Split(std::string_view s, std::string_view delimiter, long limit, Compare compare) {
    if (limit < -1) Raise(err::InvalidProcedureCall);
    std::vector<std::string> parts;
    if (s.empty() || limit == 0) return parts;
    if (delimiter.empty()) {
        parts.emplace_back(s);
        return parts;
    }
    const Chars hay = decode(s, compare);
    const std::u32string needle = decode(delimiter, compare).cps;
    size_t from = 0;
    // Stops one part short of limit, as the remainder becomes the last part: "a,b,c" split at ","
    // with limit 2 gives "a" and "b,c".
    while (limit < 0 || static_cast<long>(parts.size()) < limit - 1) {
        const size_t at = search(hay.cps, needle, from);
        if (at == std::u32string::npos) break;
        parts.emplace_back(s.substr(hay.offsets[from], hay.offsets[at] - hay.offsets[from]));
        from = at + needle.size();
    }
    // Runs even when nothing is left, so "a," gives "a" and ""; offsets[from] is then the length
    // of s.
    parts.emplace_back(s.substr(hay.offsets[from]));
    return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view delimiter) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out.append(delimiter);
        out.append(parts[i]);
    }
    return out;
}

std::string Space(long n) {
    if (n < 0) Raise(err::InvalidProcedureCall);
    return std::string(static_cast<size_t>(n), ' ');
}

std::string String(long n, std::string_view ch) {
    // An empty ch must be refused before NextCodePoint, which reads its first byte unchecked.
    if (n < 0 || ch.empty()) Raise(err::InvalidProcedureCall);
    size_t pos = 0;
    NextCodePoint(ch, pos);
    // pos is now the byte length of the first character, so "ñ" is repeated whole.
    const std::string_view one = ch.substr(0, pos);
    std::string out;
    out.reserve(one.size() * static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) out.append(one);
    return out;
}

// The order is that of code points, not of a dictionary: "ñ" (0xF1) comes after "z". Folding to
// lower case also moves letters relative to signs: "A" sorts before "_" in Binary but after it in
// Text.
int StrComp(std::string_view a, std::string_view b, Compare compare) {
    const std::u32string x = decode(a, compare).cps;
    const std::u32string y = decode(b, compare).cps;
    const int c = x.compare(y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() == b.size() && a == b) return true;
    // Plain ASCII on both sides, the common case of names: byte by byte.
    if (a.size() == b.size()) {
        size_t i = 0;
        for (; i < a.size(); ++i) {
            const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
            if (x >= 0x80 || y >= 0x80) break;
            const unsigned char lx = x >= 'A' && x <= 'Z' ? x + 32 : x, ly = y >= 'A' && y <= 'Z' ? y + 32 : y;
            if (lx != ly) {
                bool ascii = true;
                // The bytes before i are known to be ASCII, so the check begins at i. If the rest
                // is ASCII too, the difference is final; otherwise the decoded comparison at the
                // end decides.
                for (size_t k = i; k < a.size() && ascii; ++k)
                    ascii = static_cast<unsigned char>(a[k]) < 0x80 && static_cast<unsigned char>(b[k]) < 0x80;
                if (ascii) return false;
                break;
            }
        }
        if (i == a.size()) return true;
    } else {
        // ASCII folding keeps the length, so two ASCII texts of different sizes cannot be equal.
        bool ascii = true;
        for (char c : a) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        for (char c : b) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (ascii) return false;
    }
    return decode(a, Compare::Text).cps == decode(b, Compare::Text).cps;
}

size_t FindNoCase(std::string_view s, std::string_view find, size_t fromByte) {
    if (fromByte > s.size()) return std::string_view::npos;
    // An ASCII match begins a character, so a start inside one needs no care.
    if (!find.empty() && isAscii(find)) return findAscii(s, find, fromByte, Compare::Text);
    const Chars hay = decode(s, Compare::Text);
    // Moves a start inside a character on to the next one: "ñu" has offsets 0, 2, 3, so fromByte 1
    // gives index 1. The last offset is s.size(), so a valid fromByte always finds an entry.
    const auto first = std::lower_bound(hay.offsets.begin(), hay.offsets.end(), fromByte);
    const size_t at = search(hay.cps, decode(find, Compare::Text).cps, static_cast<size_t>(first - hay.offsets.begin()));
    return at == std::u32string::npos ? std::string_view::npos : hay.offsets[at];
}

double Val(std::string_view s) { return Val(s, {}); }

double Val(std::string_view s, std::string_view decimalSeparator) {
    // Blanks, the separator and "&H" literals are settled here, so from_chars gets plain decimal
    // text, which it reads with "." under any C locale.
    const std::string text = leadingNumber(s, decimalSeparator);
    double d = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), d);
    if (res.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; only a number beyond the double's range overflows.
        const Decimal v = *Decimal::parse(text);
        // Exponent plus digit count tells the two cases apart: one digit with exponent 400 gives
        // 401 and raises, with exponent -400 it gives -399 and the result is 0.
        if (v.exponent + static_cast<int>(v.digits.size()) > 0) Raise(err::Overflow);
        return 0;
    }
    return d;
}

// Reads by the same rules as Val, so "&H10" gives "16", but the double's range plays no part.
std::string LeadingNumberText(std::string_view s) { return leadingNumber(s); }

std::string LeadingNumberText(std::string_view s, std::string_view decimalSeparator) {
    return leadingNumber(s, decimalSeparator);
}

}  // namespace vb
