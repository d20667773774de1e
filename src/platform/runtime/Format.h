#pragma once
// The language's Format function for the pictures the program uses, and
// fixed-decimal number text.
//
// Numeric pictures: "0" a required digit, "#" an optional digit, "." the
// locale's decimal separator, "," (among the digits) the locale's group
// separator every three digits, anything else literal ("\x" or "..." quote).
// The value is rounded half away from zero on its exact decimal value
// (Currency and text exactly, a double through its shortest round-trip text,
// so 3.445 gives 3.45 with two places). Negatives get
// a leading "-" (none when the rounded value is zero). A second section after
// ";" is used for negatives (without the sign), a third for zero.
//
// Date pictures: d dd ddd dddd, m mm mmm mmmm (minutes right after h/hh or
// before s/ss), n nn, yy yyyy, h hh, s ss, AM/PM, am/pm, A/P; "/" and ":"
// are the locale's date and time separators.
//
// A picture with date parts formats the value as a date (numbers are serial
// days, text must read as a date); any other picture formats it as a number
// (text that is not a number is returned as it stands). Null and Empty give
// "". An empty picture gives CStr of the value.

#include <string>
#include <string_view>

#include "Currency.h"
#include "Locale.h"
#include "Variant.h"

namespace vb {

std::string Format(const Variant& value, std::string_view picture);
std::string Format(const Variant& value, std::string_view picture, const Locale& locale);

// Numeric picture applied to an exact decimal text with "." ("-1234.5",
// "0.125", "1E-3"); raises 13 when the text is not such a number.
std::string FormatDecimalText(std::string_view number, std::string_view picture, const Locale& locale);

// `decimals` fixed decimals (half to even), the locale's decimal separator,
// group separators when `group`; "-" before negatives: the pictures "0.00"
// and "#,##0.00" with as many "0" after the point. Raises 5 for negative
// decimals.
std::string FormatFixed(Currency value, int decimals, bool group, const Locale& locale);
std::string FormatFixed(std::string_view decimalText, int decimals, bool group, const Locale& locale);

}  // namespace vb
