#include "Variant.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "Decimal.h"
#include "Errors.h"
#include "Format.h"
#include "Locale.h"
#include "Strings.h"

namespace vb {
namespace {

// Merges a set of lambdas into one callable so that std::visit picks a handler by type. The
// handlers name exact types, which keeps a bool from being treated as an integer.
template <class... Ts>
struct Overloaded : Ts... { using Ts::operator()...; };
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Being noreturn, it lets the Null handlers declare a result type without returning anything.
[[noreturn]] void nullUse() { Raise(err::InvalidUseOfNull); }

// The exact decimal value of a numeric variant (text read in the locale).
Decimal decimalOf(const Variant& v) {
    // True counts as -1, not 1, and a Currency as its raw integer with four decimals, so raw 12345
    // becomes 1.2345.
    return std::visit(Overloaded{
        [](std::monostate) { return Decimal{}; },
        [](NullValue) -> Decimal { nullUse(); },
        [](bool b) { return Decimal::fromInteger(b ? -1 : 0); },
        [](uint8_t i) { return Decimal::fromInteger(i); },
        [](int16_t i) { return Decimal::fromInteger(i); },
        [](int32_t i) { return Decimal::fromInteger(i); },
        [](int64_t i) { return Decimal::fromInteger(i); },
        [](float f) { return Decimal::fromFloat(f); },
        [](double d) { return Decimal::fromDouble(d); },
        [](Currency c) { return Decimal::fromScaled(c.raw(), 4); },
        [](DateTime d) { return Decimal::fromDouble(d.serial()); },
        [](const std::string& s) {
            auto d = ReadNumber(s, Locale::current());
            if (!d) Raise(err::TypeMismatch);
            return *std::move(d);
        },
    }, v.raw());
}

// Whole number, a half going to the even neighbour, within [lo, hi].
int64_t wholeNumber(const Variant& v, int64_t lo, int64_t hi) {
    const auto inRange = [&](int64_t whole) {
        if (whole < lo || whole > hi) Raise(err::Overflow);
        return whole;
    };
    // Integers skip the decimal arithmetic: they are already whole, so only the range needs
    // checking.
    if (const auto* i = std::get_if<int16_t>(&v.raw())) return inRange(*i);
    if (const auto* i = std::get_if<int32_t>(&v.raw())) return inRange(*i);
    if (const auto* i = std::get_if<int64_t>(&v.raw())) return inRange(*i);
    // Rounding comes before the range check. For an Integer, 32767.4 becomes 32767 and fits, while
    // 32767.5 goes to the even 32768 and overflows; 2.5 gives 2 and 3.5 gives 4.
    const Decimal d = decimalOf(v).rounded(0, Rounding::HalfEven);
    auto whole = d.toScaled(0);
    if (!whole || *whole < lo || *whole > hi) Raise(err::Overflow);
    return *whole;
}

}  // namespace

// The storage index cannot stand in for the code: int16_t sits at index 4, yet Integer is 2.
VarType Variant::type() const {
    return std::visit(Overloaded{
        [](std::monostate) { return VarType::Empty; },
        [](NullValue) { return VarType::Null; },
        [](bool) { return VarType::Boolean; },
        [](uint8_t) { return VarType::Byte; },
        [](int16_t) { return VarType::Integer; },
        [](int32_t) { return VarType::Long; },
        [](int64_t) { return VarType::LongLong; },
        [](float) { return VarType::Single; },
        [](double) { return VarType::Double; },
        [](Currency) { return VarType::Currency; },
        [](DateTime) { return VarType::Date; },
        [](const std::string&) { return VarType::String; },
    }, v_);
}

bool Variant::isNumeric() const {
    switch (type()) {
    case VarType::Null:
    case VarType::Date: return false;
    case VarType::String: return ReadNumber(std::get<std::string>(v_), Locale::current()).has_value();
    default: return true;
    }
}

std::string Variant::toString() const {
    const Locale& locale = Locale::current();
    return std::visit(Overloaded{
        [](std::monostate) { return std::string(); },
        [](NullValue) -> std::string { nullUse(); },
        [](bool b) { return std::string(b ? kTextoVerdadero : kTextoFalso); },
        [](uint8_t i) { return std::to_string(i); },
        [](int16_t i) { return std::to_string(i); },
        [](int32_t i) { return std::to_string(i); },
        [](int64_t i) { return std::to_string(i); },
        [&](float) { return Format(*this, "", locale); },
        [&](double d) { return DoubleText(d, locale); },
        [&](Currency) { return Format(*this, "", locale); },
        [&](DateTime d) { return DateText(d, locale); },
        [](const std::string& s) { return s; },
    }, v_);
}

// A LongLong beyond 2^53 may lose its low digits here; decimalOf keeps them.
double Variant::toDouble() const {
    return std::visit(Overloaded{
        [](std::monostate) { return 0.0; },
        [](NullValue) -> double { nullUse(); },
        [](bool b) { return b ? -1.0 : 0.0; },
        [](uint8_t i) { return static_cast<double>(i); },
        [](int16_t i) { return static_cast<double>(i); },
        [](int32_t i) { return static_cast<double>(i); },
        [](int64_t i) { return static_cast<double>(i); },
        [](float f) { return static_cast<double>(f); },
        [](double d) { return d; },
        [](Currency c) { return c.toDouble(); },
        [](DateTime d) { return d.serial(); },
        [](const std::string& s) {
            auto d = ReadNumber(s, Locale::current());
            if (!d) Raise(err::TypeMismatch);
            return d->toDouble();
        },
    }, v_);
}

// The cast loses nothing, because wholeNumber has already raised for a value outside the limits
// passed.
int32_t Variant::toLong() const {
    return static_cast<int32_t>(
        wholeNumber(*this, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int16_t Variant::toInteger() const {
    return static_cast<int16_t>(
        wholeNumber(*this, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

int64_t Variant::toLongLong() const {
    return wholeNumber(*this, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

Currency Variant::toCurrency() const {
    if (const auto* c = std::get_if<Currency>(&v_)) return *c;
    // A Double takes Currency's own conversion; the other types round through Decimal, where
    // 1.00005 gives 1.0000 and 1.00015 gives 1.0002.
    if (const auto* d = std::get_if<double>(&v_)) return Currency::fromDouble(*d);
    const Decimal d = decimalOf(*this);
    auto raw = d.rounded(4, Rounding::HalfEven).toScaled(4);
    if (!raw) Raise(err::Overflow);
    return Currency::fromRaw(*raw);
}

DateTime Variant::toDate() const {
    if (const auto* d = std::get_if<DateTime>(&v_)) return *d;
    if (isNull()) nullUse();
    // Text must read as a date. A bare number such as "45000" raises a type mismatch, although the
    // number 45000 converts.
    if (const auto* s = std::get_if<std::string>(&v_)) {
        if (auto date = ReadDateText(*s, Locale::current())) return *date;
        Raise(err::TypeMismatch);
    }
    // Empty gives serial 0. The range test below is written negated so that NaN, which fails both
    // comparisons, also overflows.
    const double serial = toDouble();
    // 0100-01-01 .. 9999-12-31 23:59:59
    if (!(serial >= -657434.0 && serial < 2958466.0)) Raise(err::Overflow);
    return DateTime::fromSerial(serial);
}

bool Variant::toBool() const {
    if (const auto* b = std::get_if<bool>(&v_)) return *b;
    if (isNull()) nullUse();
    // The words are tried first, ignoring case; other text must be a number, so "-3" is true, "0"
    // is false and "" raises a type mismatch.
    if (const auto* s = std::get_if<std::string>(&v_)) {
        const std::string t = Trim(*s);
        if (EqualsNoCase(t, kTextoVerdadero) || EqualsNoCase(t, "True")) return true;
        if (EqualsNoCase(t, kTextoFalso) || EqualsNoCase(t, "False")) return false;
    }
    return !decimalOf(*this).isZero();
}

// Null has to be caught before toString, which would raise.
std::string TextOf(const Variant& v) { return v.isNull() || v.isEmpty() ? std::string() : v.toString(); }

bool IsNull(const Variant& v) { return v.isNull(); }
bool IsEmpty(const Variant& v) { return v.isEmpty(); }
bool IsNumeric(const Variant& v) { return v.isNumeric(); }

// Numbers answer false even where toDate would accept them.
bool IsDate(const Variant& v) {
    if (std::holds_alternative<DateTime>(v.raw())) return true;
    if (const auto* s = std::get_if<std::string>(&v.raw())) return ReadDateText(*s, Locale::current()).has_value();
    return false;
}

}  // namespace vb
