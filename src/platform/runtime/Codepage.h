#pragma once
// Windows-1252 (the suite's files and databases) to and from UTF-8 (our text).
// All 256 bytes map: the five bytes the code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same number,
// so any byte text survives the round trip.

#include <string>
#include <string_view>

namespace vb {

std::string Cp1252ToUtf8(std::string_view bytes);
// Characters the code page cannot hold become "?"; an invalid UTF-8 byte too.
std::string Utf8ToCp1252(std::string_view text);

char32_t Cp1252ToCodePoint(unsigned char byte);
// The byte for a code point, or -1 when the code page has none.
int CodePointToCp1252(char32_t codePoint);

// Chr: the character of a code-page number 0..255 as UTF-8 (error 5 outside).
std::string Chr(int code);
// Asc: the code-page number of the first character (error 5 on empty text;
// 63 "?" when the code page cannot hold it).
int Asc(std::string_view text);

}  // namespace vb
