#pragma once
// Fixed-point money: a signed 64-bit count of ten-thousandths.
// Conversions from double or text round half to even to four decimals;
// a value outside the range raises error 6 (Overflow); text that is not a
// number raises error 13 (Type mismatch).

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace vb {

class Locale;

enum class Rounding { HalfEven, HalfUp, Down, Up };

class Currency {
public:
    static constexpr int64_t kScale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t tenThousandths) { Currency c; c.raw_ = tenThousandths; return c; }
    static Currency fromDouble(double value);
    static Currency fromLong(int64_t units);
    // Text with "." as the decimal point, optional sign and exponent
    // ("-1.5", "2E3"), blanks around.
    static Currency fromText(std::string_view text);
    // Text in the locale: its decimal and group separators.
    static Currency fromLocaleText(std::string_view text, const Locale& locale);

    constexpr int64_t raw() const { return raw_; }
    double toDouble() const;
    // Plain text with "." and as many decimals as needed (0 to 4): "1234.5", "-0.0001", "12".
    std::string toText() const;
    // Fixed number of decimals with "."; rounds half to even first.
    std::string toText(int decimals) const;

    // Exact decimal rounding to 0..4 decimals.
    Currency rounded(int decimals, Rounding mode = Rounding::HalfEven) const;

    Currency operator-() const;
    Currency operator+(Currency o) const;  // overflow raises 6
    Currency operator-(Currency o) const;
    Currency operator*(Currency o) const;  // product rounded half to even to 4 decimals
    Currency operator/(Currency o) const;  // division by zero raises 11
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    constexpr auto operator<=>(const Currency&) const = default;

private:
    int64_t raw_ = 0;
};

}  // namespace vb
