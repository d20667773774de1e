#pragma once
// The variant value of the program's routines: Empty and Null are distinct
// from "" and 0. Types carry the language's VarType codes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "Currency.h"
#include "DateTime.h"

namespace vb {

enum class VarType : int {
    Empty = 0, Null = 1, Integer = 2, Long = 3, Single = 4, Double = 5,
    Currency = 6, Date = 7, String = 8, Boolean = 11, Byte = 17, LongLong = 20,
};

struct NullValue { bool operator==(const NullValue&) const = default; };

// A Boolean written as text takes the Spanish run-time's words, whatever the
// number format; CBool reads them and the English ones.
inline constexpr const char* kTextoVerdadero = "Verdadero";
inline constexpr const char* kTextoFalso = "Falso";
inline constexpr NullValue Null{};

class Variant {
public:
    Variant() = default;                       // Empty
    Variant(NullValue) : v_(NullValue{}) {}
    Variant(bool b) : v_(b) {}
    Variant(int16_t i) : v_(i) {}
    Variant(int32_t i) : v_(i) {}
    Variant(int64_t i) : v_(i) {}
    // long long where it is not int64_t itself (sqlite3_int64 on LP64 targets).
    template <typename T>
        requires(std::is_same_v<T, long long> && !std::is_same_v<long long, int64_t>)
    Variant(T i) : v_(static_cast<int64_t>(i)) {}
    Variant(uint8_t b) : v_(b) {}
    Variant(float f) : v_(f) {}
    Variant(double d) : v_(d) {}
    Variant(Currency c) : v_(c) {}
    Variant(DateTime d) : v_(d) {}
    Variant(std::string s) : v_(std::move(s)) {}
    Variant(const char* s) : v_(std::string(s)) {}
    Variant(std::string_view s) : v_(std::string(s)) {}

    VarType type() const;
    bool isEmpty() const { return v_.index() == 0; }
    bool isNull() const { return std::holds_alternative<NullValue>(v_); }
    // IsNumeric: numbers, Booleans and Empty; text that reads as a number in
    // the current locale; never Null or a Date.
    bool isNumeric() const;
    bool isText() const { return std::holds_alternative<std::string>(v_); }

    // Conversions as the language does them, in the current locale
    // (Locale::current()). Null raises 94, text that does not convert raises
    // 13, out of range raises 6; Empty converts to 0 / "" / false.
    std::string toString() const;   // CStr; a Boolean in the run-time's words
    double toDouble() const;        // CDbl
    int32_t toLong() const;         // CLng: half to even
    int16_t toInteger() const;      // CInt: half to even
    int64_t toLongLong() const;
    Currency toCurrency() const;    // CCur
    DateTime toDate() const;        // CDate
    bool toBool() const;            // CBool: "Verdadero"/"Falso" or "True"/"False", numbers nonzero

    // Raw access for code that knows the type.
    const auto& raw() const { return v_; }

    // Strict equality of type and value (Empty == Empty, Null == Null).
    bool operator==(const Variant& o) const { return v_ == o.v_; }

private:
    std::variant<std::monostate, NullValue, bool, uint8_t, int16_t, int32_t, int64_t, float,
                 double, Currency, DateTime, std::string>
        v_;
};

// Text of a value where Null and Empty read as "" (the common `& ""` idiom).
std::string TextOf(const Variant& v);

bool IsNull(const Variant& v);
bool IsEmpty(const Variant& v);
bool IsNumeric(const Variant& v);
bool IsDate(const Variant& v);

class Locale;

// How a number text may use the locale's group separator: as the operator
// writes it (Workstation), or not at all, as in a number the program stores
// (Stored: a lone "." or "," is the decimal point on every workstation).
enum class NumberGrouping { Workstation, Stored };

// The locale-aware text readings behind the conversions. A number text takes
// the locale's decimal and group separators, blanks around, a sign before or
// after, "(...)" for negatives, an exponent and "&H"/"&O" prefixes; it comes
// back as exact decimal text with "." ("-1234.5"), or nullopt when it is no
// number. A group separator groups only where thousands are grouped: a
// leading group of 1 to 3 digits not starting with 0, then exactly three
// digits after each one, all before the decimal separator ("1.000" and
// "1.234.567,5" on a comma workstation). One that cannot group is the
// decimal separator when the text has no other ("0.10" and "10.5" are 0.1
// and 10.5 there, "10,5" is 10.5 on a "." one); anything else ("1.0.0",
// "1.00,5", "1,2.3,4") is no number. A date text is the
// locale's short date (day, month, year in the locale's order, any of "/",
// "-", "." or the locale's separator; the year may be left out or have two
// digits: 0-29 are 2000s), the ISO form "yyyy-mm-dd", a time "h:mm[:ss]"
// with optional AM/PM, or a date followed by a time.
std::optional<std::string> ReadNumberText(std::string_view text, const Locale& locale,
                                          NumberGrouping grouping = NumberGrouping::Workstation);
std::optional<DateTime> ReadDateText(std::string_view text, const Locale& locale);
// The Val-style reading of a text the operator or a setting gives: its
// leading number, "." or the current workstation's decimal separator as the
// decimal point (Val with that separator).
double ValLocal(std::string_view text);

// CStr of a double in a locale: up to 15 significant digits, the locale's
// decimal separator, exponent form ("1E+20", "1.5E-07") from 1E15 up and
// below 1E-4, as printf's %.15G.
std::string DoubleText(double value, const Locale& locale);
// CStr of a date: the locale's short date, the time only when there is one
// (a time alone when the date part is zero).
std::string DateText(DateTime value, const Locale& locale);

}  // namespace vb
