/*
 * Checks Currency, which holds an amount as a 64-bit count of ten-thousandths, so 2.675 is 26750.
 * The tests build amounts from text, doubles, whole numbers or raw counts and compare the raw
 * count or the text that comes back. Results that need more than four decimals are rounded half to
 * even, and what does not fit raises Overflow. ErrorOf runs a call and yields the number of the
 * error it raised.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "runtime/Currency.h"
#include "runtime/Decimal.h"
#include "runtime/Errors.h"
#include "runtime/Locale.h"
#include "testing/ErrorOf.h"

using namespace vb;
using testing_support::ErrorOf;

// A tie goes to the even neighbour: 1.015 lies midway between 1.01 and 1.02 and gives 1.02, while
// 0.125 gives 0.12. An amount that rounds to zero loses its minus sign, so -0.004 reads 0.00.
TEST(Currency, RoundsHalfToEvenOnTheExactDecimal) {
    const struct { const char* in; int decimals; const char* out; } rows[] = {
        {"1.015", 2, "1.02"}, {"0.125", 2, "0.12"}, {"0.375", 2, "0.38"}, {"2.5", 0, "2"},
        {"3.5", 0, "4"},      {"2.675", 2, "2.68"}, {"-2.5", 0, "-2"},   {"-0.125", 2, "-0.12"},
        {"0.0050", 2, "0.00"}, {"0.0051", 2, "0.01"}, {"999.995", 2, "1000.00"}, {"12", 2, "12.00"},
        {"-0.004", 2, "0.00"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.in);
        const Currency c = Currency::fromText(r.in);
        EXPECT_EQ(c.rounded(r.decimals, Rounding::HalfEven).toText(r.decimals), r.out);
        // toText with fewer decimals must round by itself exactly as the explicit HalfEven call
        // above does.
        EXPECT_EQ(c.toText(r.decimals), r.out);
    }
}

TEST(Currency, OtherRoundingModes) {
    // HalfUp sends a tie away from zero, so -2.5 becomes -3. Down cuts toward zero and Up moves
    // away from it, but Up leaves an amount that is already whole alone.
    const struct { const char* in; Rounding mode; const char* out; } rows[] = {
        {"2.5", Rounding::HalfUp, "3"},  {"-2.5", Rounding::HalfUp, "-3"}, {"2.49", Rounding::HalfUp, "2"},
        {"-2.7", Rounding::Down, "-2"},  {"2.7", Rounding::Down, "2"},     {"2.1", Rounding::Up, "3"},
        {"-2.1", Rounding::Up, "-3"},    {"2", Rounding::Up, "2"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.in);
        EXPECT_EQ(Currency::fromText(r.in).rounded(0, r.mode).toText(), r.out);
    }
}

TEST(Currency, FromDoubleReadsTheShortestDecimalOfTheDouble) {
    // 2.675 is 2.67499999... in binary; the amount is what the text says.
    EXPECT_EQ(Currency::fromDouble(2.675).raw(), 26750);
    EXPECT_EQ(Currency::fromDouble(2.675).toText(2), "2.68");
    // The sum is 0.30000000000000004 as a double; four decimals are kept, and toText without an
    // argument drops the trailing zeros.
    EXPECT_EQ(Currency::fromDouble(0.1 + 0.2).toText(), "0.3");
    EXPECT_EQ(Currency::fromDouble(1.00005).raw(), 10000);   // half to even at the fourth decimal
    EXPECT_EQ(Currency::fromDouble(1.00015).raw(), 10002);
    EXPECT_EQ(Currency::fromDouble(-1234.56789).raw(), -12345679);
    EXPECT_EQ(Currency::fromDouble(1e-9).raw(), 0);
    // The lowest raw value matters here: its magnitude is one more than int64_t can hold, so
    // writing it by negating first would overflow.
    for (int64_t raw : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{10}, int64_t{-99999}, int64_t{100000}, int64_t{1234500},
                        int64_t{-1234567}, std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()})
        EXPECT_EQ(Currency::fromRaw(raw).toText(), Decimal::fromScaled(raw, 4).toText()) << raw;
    // Whatever the path, the amount is the double's shortest text rounded.
    for (int i = -20000; i <= 20000; ++i) {
        // Odd multiples of 0.00005 fall on or next to a tie at the fourth decimal, and the last
        // form gives large values with a fraction.
        for (double d : {i * 0.01, i * 0.37, i / 7.0, i * 1.1, i * 12345.6789, i * 0.00005, i * 1e6 + 0.5}) {
            char text[64];
            // to_chars writes the shortest text that reads back as the same double, possibly with
            // an exponent, and adds no terminating zero; hence the view built from the length.
            const auto end = std::to_chars(text, text + sizeof text, d).ptr;
            const Currency c = Currency::fromDouble(d);
            // ASSERT stops at the first mismatch, where EXPECT could report up to 280,007 values.
            ASSERT_EQ(c.raw(), Currency::fromText(std::string_view(text, end - text)).raw()) << d;
            ASSERT_EQ(c.toText(), Decimal::fromScaled(c.raw(), 4).toText()) << d;
        }
    }
    EXPECT_DOUBLE_EQ(Currency::fromText("0.1").toDouble(), 0.1);
    // Doubles are 0.125 apart at this size, so the result has to be the very double nearest to the
    // amount.
    EXPECT_EQ(Currency::fromText("922337203685477.5807").toDouble(), 922337203685477.5807);
}

TEST(Currency, TextForms) {
    // Surrounding blanks, a plus sign, an exponent and a missing leading zero are all accepted.
    // The second column is the shortest form, the third is padded to four decimals.
    const struct { const char* in; const char* plain; const char* four; } rows[] = {
        {"12", "12", "12.0000"}, {"1234.5", "1234.5", "1234.5000"}, {"-0.0001", "-0.0001", "-0.0001"},
        {"  +7.25  ", "7.25", "7.2500"}, {"0", "0", "0.0000"}, {"1E3", "1000", "1000.0000"}, {".5", "0.5", "0.5000"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.in);
        const Currency c = Currency::fromText(r.in);
        EXPECT_EQ(c.toText(), r.plain);
        EXPECT_EQ(c.toText(4), r.four);
    }
    EXPECT_EQ(Currency::fromText("1.23456").toText(), "1.2346");
}

TEST(Currency, BadTextRaisesTypeMismatch) {
    // fromText takes only the point as decimal sign, so "1,5" is refused here; text with a decimal
    // comma goes through fromLocaleText.
    for (const char* text : {"", "abc", "1,5", "1.2.3", "12abc", "- 1", "1e", "$5"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ErrorOf([&] { Currency::fromText(text); }), err::TypeMismatch);
    }
}

TEST(Currency, OutOfRangeRaisesOverflow) {
    EXPECT_EQ(Currency::fromText("922337203685477.5807").raw(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Currency::fromText("-922337203685477.5808").raw(), std::numeric_limits<int64_t>::min());
    const Currency max = Currency::fromRaw(std::numeric_limits<int64_t>::max());
    const Currency min = Currency::fromRaw(std::numeric_limits<int64_t>::min());
    // Each row passes the 64-bit range by its own route. Negating the minimum gives one more than
    // the maximum, 10^11 times 10^4 gives 10^15 against a limit near 9.22 * 10^14, and rounding
    // the maximum up to a whole amount needs ...478.0000. Infinity and NaN count as Overflow too,
    // not as a type mismatch.
    const struct { const char* what; std::function<void()> f; } rows[] = {
        {"text above", [] { Currency::fromText("922337203685477.5808"); }},
        {"double above", [] { Currency::fromDouble(1e15); }},
        {"infinity", [] { Currency::fromDouble(std::numeric_limits<double>::infinity()); }},
        {"nan", [] { Currency::fromDouble(std::nan("")); }},
        {"long", [] { Currency::fromLong(1000000000000000); }},
        {"sum", [&] { (void)(max + Currency::fromRaw(1)); }},
        {"difference", [&] { (void)(min - Currency::fromRaw(1)); }},
        {"negation", [&] { (void)(-min); }},
        {"product", [] { (void)(Currency::fromLong(100000000000) * Currency::fromLong(10000)); }},
        {"quotient", [&] { (void)(max / Currency::fromText("0.5")); }},
        {"rounding up to above", [&] { (void)max.rounded(0, Rounding::Up); }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(ErrorOf(r.f), err::Overflow);
    }
}

TEST(Currency, ProductAndQuotientRoundHalfToEven) {
    const auto c = [](const char* t) { return Currency::fromText(t); };
    EXPECT_EQ((c("1.5") * c("1.5")).toText(), "2.25");
    EXPECT_EQ((c("0.0001") * c("0.5")).raw(), 0);    // 0.00005 -> even 0
    EXPECT_EQ((c("0.0003") * c("0.5")).raw(), 2);    // 0.00015 -> 0.0002
    EXPECT_EQ((c("-0.0003") * c("0.5")).raw(), -2);
    // The raw counts are 9 * 10^15 and 10^5, whose product 9 * 10^20 exceeds int64_t although the
    // final count, 9 * 10^16, fits.
    EXPECT_EQ((c("900000000000") * c("10")).toText(), "9000000000000");  // intermediate beyond 64 bits
    EXPECT_EQ((c("10") / c("3")).toText(), "3.3333");
    EXPECT_EQ((c("2") / c("3")).toText(), "0.6667");
    EXPECT_EQ((c("-2") / c("-3")).toText(), "0.6667");
    EXPECT_EQ((c("2") / c("-3")).toText(), "-0.6667");
    EXPECT_EQ((c("0.0001") / c("2")).raw(), 0);
    // 0.0003 / 2 is 0.00015, a tie between counts 1 and 2, and the even 2 wins.
    EXPECT_EQ((c("0.0003") / c("2")).raw(), 2);
    EXPECT_EQ(ErrorOf([&] { (void)(c("1") / c("0")); }), err::DivisionByZero);
}

TEST(Currency, LocaleTextUsesTheLocaleSeparators) {
    EXPECT_EQ(Currency::fromLocaleText("1.234,5678", Locale::esAR()).toText(), "1234.5678");
    EXPECT_EQ(Currency::fromLocaleText("1,234.5678", Locale::enUS()).toText(), "1234.5678");
    EXPECT_EQ(Currency::fromLocaleText(" -0,125 ", Locale::esAR()).toText(), "-0.125");
    // The group separator groups only thousands; elsewhere it is the decimal point.
    EXPECT_EQ(Currency::fromLocaleText("1.5", Locale::esAR()).toText(), "1.5");
    // Three digits follow the point, so it groups thousands; in "1.5" above only one does, and it
    // is read as a decimal point.
    EXPECT_EQ(Currency::fromLocaleText("1.500", Locale::esAR()).toText(), "1500");
    EXPECT_EQ(ErrorOf([] { Currency::fromLocaleText("1,2,", Locale::esAR()); }), err::TypeMismatch);
    EXPECT_EQ(ErrorOf([] { Currency::fromLocaleText("abc", Locale::enUS()); }), err::TypeMismatch);
}
