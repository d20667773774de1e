#pragma once
// Helpers shared by the control implementations (not part of the interface).

#include <string>
#include <string_view>

#include "runtime/Errors.h"
#include "runtime/Variant.h"

namespace forms::detail {

// Property names are matched in lower case.
std::string Lower(std::string_view s);

inline int ToInt(const vb::Variant& v) { return static_cast<int>(v.toLong()); }

// Characters of a UTF-8 text and the byte offset of character `n` (0-based).
int CharCount(std::string_view s);
size_t ByteOffset(std::string_view s, int n);
// Characters [start, start + length) of a text.
std::string Chars(std::string_view s, int start, int length = -1);

// The key of a collection item: a key that reads as a number raises 35603.
void CheckKey(const std::string& key);

// Typing into an edit field: Backspace and printable characters replace the
// selection; Enter types a line break only in a multi-line field; maxLength
// (0: none) refuses what would exceed it. Returns whether the text changed.
bool TypeKey(std::string& text, int& selStart, int& selLength, int keyAscii, int maxLength, bool multiLine);
// Replaces the selection with `with` and leaves the caret after it.
void ReplaceSelection(std::string& text, int& selStart, int& selLength, const std::string& with);

}  // namespace forms::detail
