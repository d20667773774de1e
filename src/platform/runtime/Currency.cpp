#include "Currency.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "Decimal.h"
#include "Errors.h"
#include "Locale.h"
#include "Variant.h"

namespace vb {
namespace {

Currency fromDecimal(const Decimal& d) {
    auto raw = d.rounded(4, Rounding::HalfEven).toScaled(4);
    if (!raw) Raise(err::Overflow);
    return Currency::fromRaw(*raw);
}

Currency checked(__int128 raw) {
    if (raw > std::numeric_limits<int64_t>::max() || raw < std::numeric_limits<int64_t>::min()) Raise(err::Overflow);
    return Currency::fromRaw(static_cast<int64_t>(raw));
}

// num / den rounded half to even; den > 0.
__int128 divideHalfEven(__int128 num, __int128 den) {
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) r = -r;
    const __int128 twice = 2 * r;
    if (twice > den || (twice == den && q % 2 != 0)) q += num < 0 ? -1 : 1;
    return q;
}

}  // namespace

Currency Currency::fromDouble(double value) {
    // A double that reads back from a whole number of ten-thousandths is
    // that amount (below 1e11 two such amounts are further apart than the
    // double's precision): no text in between.
    if (std::fabs(value) < 1e11) {
        const double scaled = std::nearbyint(value * 10000.0);
        if (static_cast<double>(static_cast<int64_t>(scaled)) / 10000.0 == value)
            return fromRaw(static_cast<int64_t>(scaled));
        // Any other double's shortest text lies within half its spacing of
        // it, so, scaled, within 10000 x that of the exact product value x
        // 10000 (product + error below). Unless the product is that close to
        // a half, the text rounds to the same nearest whole number.
        const double product = value * 10000.0;
        const double error = std::fma(value, 10000.0, -product);
        const double whole = std::floor(product);
        const double fromHalf = (product - (whole + 0.5)) + error;
        const double spacing = std::nextafter(std::fabs(value), HUGE_VAL) - std::fabs(value);
        if (std::fabs(fromHalf) > 10000.0 * spacing)
            return fromRaw(static_cast<int64_t>(fromHalf > 0 ? whole + 1 : whole));
    }
    return fromDecimal(Decimal::fromDouble(value));
}

Currency Currency::fromLong(int64_t units) { return checked(static_cast<__int128>(units) * kScale); }

Currency Currency::fromText(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    auto d = Decimal::parse(text);
    if (!d) Raise(err::TypeMismatch);
    return fromDecimal(*d);
}

Currency Currency::fromLocaleText(std::string_view text, const Locale& locale) {
    auto d = ReadNumber(text, locale);
    if (!d) Raise(err::TypeMismatch);
    return fromDecimal(*d);
}

double Currency::toDouble() const {
    // The double nearest the amount: one division of two exact doubles
    // rounds once, as reading the exact text does.
    constexpr int64_t kExact = int64_t{1} << 53;
    if (raw_ > -kExact && raw_ < kExact) return static_cast<double>(raw_) / 10000.0;
    const std::string text = toText();
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}

std::string Currency::toText() const {
    // The whole part, then the ten-thousandths without their trailing zeros.
    const bool negative = raw_ < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(raw_) : static_cast<uint64_t>(raw_);
    std::string out = negative ? "-" : "";
    out += std::to_string(magnitude / 10000);
    uint64_t fraction = magnitude % 10000;
    if (fraction == 0) return out;
    int decimals = 4;
    while (fraction % 10 == 0) fraction /= 10, --decimals;
    const std::string digits = std::to_string(fraction);
    out += '.';
    out.append(static_cast<size_t>(decimals) - digits.size(), '0');
    return out + digits;
}

std::string Currency::toText(int decimals) const {
    if (decimals < 0) Raise(err::InvalidProcedureCall);
    const Decimal d = Decimal::fromScaled(raw_, 4).rounded(decimals, Rounding::HalfEven);
    std::string intDigits, fracDigits;
    d.split(decimals, intDigits, fracDigits);
    std::string out = d.negative ? "-" : "";
    out += intDigits.empty() ? "0" : intDigits;
    if (decimals > 0) out += "." + fracDigits;
    return out;
}

Currency Currency::rounded(int decimals, Rounding mode) const {
    if (decimals < 0) Raise(err::InvalidProcedureCall);
    if (decimals >= 4) return *this;
    return fromDecimal(Decimal::fromScaled(raw_, 4).rounded(decimals, mode));
}

Currency Currency::operator-() const { return checked(-static_cast<__int128>(raw_)); }
Currency Currency::operator+(Currency o) const { return checked(static_cast<__int128>(raw_) + o.raw_); }
Currency Currency::operator-(Currency o) const { return checked(static_cast<__int128>(raw_) - o.raw_); }

Currency Currency::operator*(Currency o) const {
    return checked(divideHalfEven(static_cast<__int128>(raw_) * o.raw_, kScale));
}

Currency Currency::operator/(Currency o) const {
    if (o.raw_ == 0) Raise(err::DivisionByZero);
    __int128 num = static_cast<__int128>(raw_) * kScale;
    __int128 den = o.raw_;
    if (den < 0) { num = -num; den = -den; }
    return checked(divideHalfEven(num, den));
}

}  // namespace vb
