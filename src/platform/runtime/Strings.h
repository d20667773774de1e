#pragma once
// Text functions of the language over UTF-8 text. Positions and lengths count
// characters (code points), 1-based, so "Año" has length 3 and "ñ" is at 2;
// an invalid byte counts as one character. Blanks are the space character only.
// Arguments that the language rejects (start below 1, negative length)
// raise error 5.

#include <string>
#include <string_view>
#include <vector>

namespace vb {

// Binary compares code points; Text compares without regard to case
// (ASCII and the accented Latin-1 letters: "Ñ" equals "ñ", "É" equals "é").
enum class Compare { Binary = 0, Text = 1 };

long Len(std::string_view s);
std::string Left(std::string_view s, long length);
std::string Right(std::string_view s, long length);
// From character `start` (1-based) on; length < 0 takes the rest. A start
// beyond the end gives "".
std::string Mid(std::string_view s, long start, long length = -1);

// Position of `find` in `s` at or after `start`, 0 when absent. An empty `s`
// or a start beyond Len(s) + 1 gives 0; otherwise an empty `find` gives start.
long InStr(long start, std::string_view s, std::string_view find, Compare compare = Compare::Binary);
long InStr(std::string_view s, std::string_view find, Compare compare = Compare::Binary);
// Last position of `find` ending at or before `start` (-1 = the end), 0 when absent.
long InStrRev(std::string_view s, std::string_view find, long start = -1, Compare compare = Compare::Binary);

std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string Trim(std::string_view s);
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);

// Replaces up to `count` (-1 = all) occurrences, searching from `start`; as in
// the language, the result begins at `start` (the text before it is dropped).
std::string Replace(std::string_view s, std::string_view find, std::string_view with, long start = 1,
                    long count = -1, Compare compare = Compare::Binary);
// Empty text gives no parts; an empty delimiter gives the whole text as one part.
std::vector<std::string> Split(std::string_view s, std::string_view delimiter = " ", long limit = -1,
                               Compare compare = Compare::Binary);
std::string Join(const std::vector<std::string>& parts, std::string_view delimiter = " ");

std::string Space(long n);
// n copies of the first character of `ch` (error 5 when `ch` is empty).
std::string String(long n, std::string_view ch);
// -1, 0 or 1.
int StrComp(std::string_view a, std::string_view b, Compare compare = Compare::Binary);

bool EqualsNoCase(std::string_view a, std::string_view b);
// Position (0-based byte offset) of `find` in `s` without regard to case, npos when absent.
size_t FindNoCase(std::string_view s, std::string_view find, size_t fromByte = 0);

// The language's Like operator: "?" any character, "*" any run, "#" a digit,
// "[a-z]" / "[!a-z]" a character in / not in the list.
bool LikeText(std::string_view text, std::string_view pattern, Compare compare = Compare::Binary);

// Val: the leading number of a text. Blanks (also tabs and line feeds) are
// skipped anywhere in it, "." is always the decimal point, an exponent "E"/"D"
// is read, "&H" / "&O" give hexadecimal / octal; 0 when the text does not
// begin with a number. Raises 6 only for a number beyond the double's range.
double Val(std::string_view s);
// Val that also reads `decimalSeparator` (the workstation's) as the decimal
// point: "0,25" is 0.25 where the comma is the decimal separator, as "0.25"
// is everywhere. Still one point at most, and no group separators.
double Val(std::string_view s, std::string_view decimalSeparator);
// Val as text: the leading number's digits with "." ("-12.5", "0"), read
// exactly (no binary double), for amounts that go on to Currency.
std::string LeadingNumberText(std::string_view s);
std::string LeadingNumberText(std::string_view s, std::string_view decimalSeparator);

// One code point as UTF-8 / the code point at byte `pos` (advancing it).
std::string Utf8Of(char32_t cp);
char32_t NextCodePoint(std::string_view s, size_t& pos);

}  // namespace vb
