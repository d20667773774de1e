#pragma once
// Exact decimal numbers as digit text, the common ground of Currency, Val and
// the numeric pictures: nothing here passes through a binary double except
// the explicit reading of a double's shortest round-trip text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Currency.h"
#include "Variant.h"

namespace vb {

struct Decimal {
    bool negative = false;
    std::string digits;  // no leading zeros; empty for zero
    int exponent = 0;    // value = digits x 10^exponent

    bool isZero() const { return digits.empty(); }

    // Strict reading of "[-+]digits[.digits][(E|e)[-+]digits]" (at least one
    // digit, no blanks); nullopt otherwise.
    static std::optional<Decimal> parse(std::string_view text);
    // The shortest decimal text that reads back as the same double; raises 6
    // for infinities and NaN.
    static Decimal fromDouble(double value);
    static Decimal fromFloat(float value);
    static Decimal fromInteger(int64_t value);
    // raw x 10^-scale.
    static Decimal fromScaled(int64_t raw, int scale);

    // Rounded to `decimals` fractional digits (may be negative: tens, hundreds).
    Decimal rounded(int decimals, Rounding mode) const;
    // Number of fractional digits the value needs (0 for integers).
    int fractionDigits() const;

    // Plain text with "." and no exponent: "-1234.5", "0", "0.0001".
    std::string toText() const;
    // Sign-less integer and fraction digit texts for exactly `decimals`
    // fractional digits, the value being already rounded to them; the
    // integer text is "" for a zero integer part.
    void split(int decimals, std::string& integerDigits, std::string& fractionDigits) const;
    // value x 10^scale as an integer; nullopt when it does not fit (the value
    // must have at most `scale` fractional digits).
    std::optional<int64_t> toScaled(int scale) const;
    int compareMagnitude(const Decimal& other) const;
    // The nearest double (as reading toText() would give); raises 6 when the
    // value is beyond the double's range.
    double toDouble() const;

private:
    void normalize();
};

// ReadNumberText's reading as a value.
std::optional<Decimal> ReadNumber(std::string_view text, const Locale& locale,
                                  NumberGrouping grouping = NumberGrouping::Workstation);
// The general reader behind both, without their shortcut for plain numbers
// (the tests compare the two).
std::optional<std::string> ReadNumberTextGeneral(std::string_view text, const Locale& locale,
                                                 NumberGrouping grouping);

}  // namespace vb
