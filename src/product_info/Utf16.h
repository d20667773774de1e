#pragma once
// UTF-8 (the program's text) to and from UTF-16 code units, the units the
// JSON reader and its text buffer count in. Invalid UTF-8 bytes read as
// U+FFFD; a lone surrogate is written as U+FFFD.

#include <string>
#include <string_view>

namespace product_info {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace product_info
