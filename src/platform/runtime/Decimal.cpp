#include "Decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "Errors.h"

namespace vb {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Adds one unit at the last digit of a digit text (which may grow by one digit).
void incrementDigits(std::string& digits) {
    // The carry runs leftward through nines: "199" becomes "200".
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            ++digits[i];
            return;
        }
    }
    // Reached when every digit was 9: "99" has become "00" and now becomes "100".
    digits.insert(digits.begin(), '1');
}

// Exponent texts beyond this are never numbers the program meets; refusing
// them keeps a hostile "1E999999999" from allocating gigabytes of zeros.
constexpr int kMaxExponent = 4000;

}  // namespace

// Strips zeros at both ends and moves the trailing ones into the exponent: "001200" with exponent
// -2 becomes "12" with exponent 0.
void Decimal::normalize() {
    size_t lead = digits.find_first_not_of('0');
    // All zeros collapse to the single form of zero, which also drops the sign of "-0".
    if (lead == std::string::npos) {
        digits.clear();
        exponent = 0;
        negative = false;
        return;
    }
    digits.erase(0, lead);
    size_t last = digits.find_last_not_of('0');
    // Must come before the erase, since it counts the trailing zeros from the current length.
    exponent += static_cast<int>(digits.size() - 1 - last);
    digits.erase(last + 1);
}

// Digits on both sides of the point go into one text, and each fractional digit lowers the
// exponent. "-12.50E3" collects "1250" with exponent -2, then 1, and is normalized to "125" with
// exponent 2. "5." and ".5" are accepted, "." is not.
std::optional<Decimal> Decimal::parse(std::string_view text) {
    Decimal d;
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) d.negative = text[i++] == '-';
    bool any = false;
    while (i < text.size() && isDigit(text[i])) { d.digits += text[i++]; any = true; }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            d.digits += text[i++];
            --d.exponent;
            any = true;
        }
    }
    if (!any) return std::nullopt;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negExp = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) negExp = text[i++] == '-';
        if (i >= text.size() || !isDigit(text[i])) return std::nullopt;
        long e = 0;
        while (i < text.size() && isDigit(text[i])) {
            // The cap stops a long exponent from overflowing while the remaining digits are still
            // consumed.
            e = std::min<long>(e * 10 + (text[i++] - '0'), 1000000);
        }
        d.exponent += static_cast<int>(negExp ? -e : e);
    }
    if (i != text.size()) return std::nullopt;
    // Comes before the size check so that "0E99999" is already plain zero and is accepted.
    d.normalize();
    if (!d.isZero() && std::abs(d.exponent + static_cast<int>(d.digits.size())) > kMaxExponent) {
        if (d.exponent < 0) return Decimal{};  // vanishingly small: zero
        return std::nullopt;
    }
    return d;
}

Decimal Decimal::fromDouble(double value) {
    if (!std::isfinite(value)) Raise(err::Overflow);
    char buf[64];
    // The shortest text turns 0.1 into "0.1" and not its long binary expansion. It may come out as
    // "1e+23", which `parse` also reads.
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return *parse(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
}

// Kept apart from `fromDouble` because widening first would expose the float's error: 0.1f would
// read as 0.10000000149.
Decimal Decimal::fromFloat(float value) {
    if (!std::isfinite(value)) Raise(err::Overflow);
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return *parse(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
}

Decimal Decimal::fromInteger(int64_t value) { return fromScaled(value, 0); }

Decimal Decimal::fromScaled(int64_t raw, int scale) {
    Decimal d;
    d.negative = raw < 0;
    // Negating in unsigned arithmetic also works for the smallest `int64_t`, whose magnitude has
    // no signed counterpart.
    uint64_t mag = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    d.digits = std::to_string(mag);
    d.exponent = -scale;
    d.normalize();
    return d;
}

int Decimal::fractionDigits() const { return exponent < 0 ? -exponent : 0; }

// Cuts the digit text and decides from the dropped digits whether to add one unit. 2.345 to 2
// decimals keeps "234" and drops a lone 5; half to even leaves 2.34, while 2.355 becomes 2.36.
// With -2 decimals, 1250 becomes 1200.
Decimal Decimal::rounded(int decimals, Rounding mode) const {
    if (isZero() || fractionDigits() <= decimals) return *this;
    // Digits to drop from the right; `keep` digits stay.
    const long drop = static_cast<long>(-exponent) - decimals;
    if (drop <= 0) return *this;
    const long keep = static_cast<long>(digits.size()) - drop;
    Decimal r;
    r.negative = negative;
    r.exponent = -decimals;
    char first = '0';      // first dropped digit
    bool restNonZero = false;  // anything nonzero after it
    // `keep` of 0 means the first digit sits just below the last kept unit, as for 0.5 to 0
    // decimals; a negative `keep` means there is a zero in between, as for 0.05.
    if (keep >= 0) {
        r.digits = digits.substr(0, static_cast<size_t>(keep));
        first = digits[static_cast<size_t>(keep)];
        restNonZero = digits.find_first_not_of('0', static_cast<size_t>(keep) + 1) != std::string::npos;
    } else {
        restNonZero = true;  // the value lies below a tenth of the last kept unit
    }
    bool up = false;
    // The modes work on the magnitude, so Down goes toward zero and Up away from it: -2.5 to 0
    // decimals gives -3 with HalfUp.
    switch (mode) {
    case Rounding::Down: up = false; break;
    case Rounding::Up: up = true; break;  // something nonzero was dropped
    case Rounding::HalfUp: up = first >= '5'; break;
    case Rounding::HalfEven:
        if (first > '5' || (first == '5' && restNonZero)) {
            up = true;
        } else if (first == '5') {
            // With no digits kept the last one counts as 0, which is even, so 0.5 rounds to 0.
            const char lastKept = r.digits.empty() ? '0' : r.digits.back();
            up = (lastKept - '0') % 2 == 1;
        }
        break;
    }
    if (up) {
        if (r.digits.empty()) r.digits.push_back('0');
        incrementDigits(r.digits);
    }
    // Needed after a carry (9.99 to 1 decimal gives "100" with exponent -1, stored as "1" with
    // exponent 1) and to clear the sign when -0.4 rounds to zero.
    r.normalize();
    return r;
}

std::string Decimal::toText() const {
    if (isZero()) return "0";
    const long n = static_cast<long>(digits.size());
    // Its sign selects the layout: "5" with exponent -3 gives -2 and "0.005"; "12345" with
    // exponent -2 gives 3 and "123.45".
    const long whole = n + exponent;  // digits before the point
    std::string out;
    out.reserve(static_cast<size_t>(std::max(n, whole) + (whole <= 0 ? 2 - whole : 1) + 1));
    if (negative) out += '-';
    if (whole <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-whole), '0');
        out += digits;
    } else if (exponent >= 0) {
        out += digits;
        out.append(static_cast<size_t>(exponent), '0');
    } else {
        out.append(digits, 0, static_cast<size_t>(whole));
        out += '.';
        out.append(digits, static_cast<size_t>(whole));
    }
    return out;
}

// Digits beyond `decimals` are dropped without rounding, so round first. 12.05 with 2 decimals
// gives "12" and "05"; the fraction is filled with zeros beforehand, so places without a digit are
// already right.
void Decimal::split(int decimals, std::string& integerDigits, std::string& fractionDigitsOut) const {
    integerDigits.clear();
    fractionDigitsOut.assign(static_cast<size_t>(std::max(decimals, 0)), '0');
    if (isZero()) return;
    const long n = static_cast<long>(digits.size());
    // Position of each digit: power of ten = exponent + (n - 1 - i).
    for (long i = 0; i < n; ++i) {
        const long power = exponent + (n - 1 - i);
        if (power >= 0) {
            integerDigits += digits[static_cast<size_t>(i)];
        } else if (-power <= decimals) {
            fractionDigitsOut[static_cast<size_t>(-power - 1)] = digits[static_cast<size_t>(i)];
        }
    }
    // A positive exponent stands for zeros the digit text lacks: "12" with exponent 2 gives
    // "1200".
    if (exponent > 0 && !integerDigits.empty()) integerDigits.append(static_cast<size_t>(exponent), '0');
}

std::optional<int64_t> Decimal::toScaled(int scale) const {
    if (isZero()) return 0;
    // 1.5 at scale 4 has power 3, so 15 becomes 15000. A negative power means more decimals than
    // the scale can hold.
    const long power = exponent + scale;  // value x 10^scale = digits x 10^power
    if (power < 0) return std::nullopt;
    if (static_cast<long>(digits.size()) + power > 19) return std::nullopt;
    unsigned __int128 mag = 0;
    for (char c : digits) mag = mag * 10 + static_cast<unsigned>(c - '0');
    for (long i = 0; i < power; ++i) mag *= 10;
    // The negative range reaches one further, so the smallest `int64_t` is accepted; the negation
    // below is unsigned for the same value.
    const unsigned __int128 limit = static_cast<unsigned __int128>(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
    if (mag > limit) return std::nullopt;
    if (negative) return static_cast<int64_t>(0 - static_cast<uint64_t>(mag));
    return static_cast<int64_t>(mag);
}

double Decimal::toDouble() const {
    // Up to 15 digits and a power of ten up to 22 are both exact doubles, so
    // one multiplication or division rounds once, as reading the text does.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (digits.size() <= 15 && exponent >= -22 && exponent <= 22) {
        int64_t m = 0;
        for (char c : digits) m = m * 10 + (c - '0');
        const double mag = static_cast<double>(m);
        const double v = exponent < 0 ? mag / kPowers[-exponent] : mag * kPowers[exponent];
        return negative ? -v : v;
    }
    const std::string text = toText();
    double d = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), d);
    if (res.ec == std::errc::result_out_of_range) {
        // The place of the top digit tells the two range errors apart: 1E400 gives 401 and raises,
        // 1E-400 gives -399 and returns 0.
        if (exponent + static_cast<int>(digits.size()) > 0) Raise(err::Overflow);
        return 0;
    }
    return d;
}

int Decimal::compareMagnitude(const Decimal& other) const {
    if (isZero() || other.isZero()) return isZero() == other.isZero() ? 0 : (isZero() ? -1 : 1);
    const long topA = exponent + static_cast<long>(digits.size());
    const long topB = other.exponent + static_cast<long>(other.digits.size());
    if (topA != topB) return topA < topB ? -1 : 1;
    const int c = digits.compare(other.digits);  // aligned at the top digit; normalized, so text order works
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace vb
