// The number routines' shortcuts for the common case must agree with their
// general paths on every input: each test compares the two over many texts
// and values, under both conventions.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "runtime/Decimal.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Locale.h"
#include "runtime/Variant.h"
#include "testing/ErrorOf.h"

using namespace vb;
using testing_support::ErrorOf;

namespace {

// Every text of up to five characters over digits, both separators, signs,
// blanks and an exponent mark, then longer random texts of the same kind.
std::vector<std::string> NumberTexts() {
    static const std::string alphabet = "0159.,-+ E";
    std::vector<std::string> texts{""};
    std::vector<std::string> level{""};
    for (int len = 1; len <= 5; ++len) {
        std::vector<std::string> next;
        for (const auto& t : level)
            for (char c : alphabet) next.push_back(t + c);
        texts.insert(texts.end(), next.begin(), next.end());
        level = std::move(next);
    }
    std::mt19937 rng(20260117);
    const std::string longAlphabet = "0123456789000.,-";
    for (int k = 0; k < 20000; ++k) {
        std::string t(std::uniform_int_distribution<size_t>(6, 60)(rng), '0');
        for (char& c : t) c = longAlphabet[std::uniform_int_distribution<size_t>(0, longAlphabet.size() - 1)(rng)];
        texts.push_back(t);
    }
    // At the shortcut's length limit, with blanks around and a tab.
    texts.push_back(std::string(38, '7') + ",5");
    texts.push_back(std::string(39, '7') + ".5");
    texts.push_back("-00" + std::string(36, '0') + ".5");
    texts.push_back("  -" + std::string(44, '1') + ".25\t");
    texts.push_back("0." + std::string(60, '0') + "1");
    return texts;
}

// The double of an exact decimal text; nullopt beyond the double's range.
std::optional<double> FromText(const std::string& plain) {
    double d = 0;
    const auto res = std::from_chars(plain.data(), plain.data() + plain.size(), d);
    if (res.ec != std::errc()) return std::nullopt;
    return d;
}

}  // namespace

TEST(NumberShortcuts, PlainNumbersReadAsTheGeneralReaderReadsThem) {
    const std::vector<std::string> texts = NumberTexts();
    for (const bool es : {false, true}) {
        const Locale locale = es ? Locale::esAR() : Locale::enUS();
        for (const NumberGrouping grouping : {NumberGrouping::Workstation, NumberGrouping::Stored}) {
            int numbers = 0;
            for (const std::string& t : texts) {
                const auto general = ReadNumberTextGeneral(t, locale, grouping);
                const auto read = ReadNumberText(t, locale, grouping);
                ASSERT_EQ(read, general) << "\"" << t << "\"" << (es ? " (comma)" : " (point)");
                if (!general) continue;
                ++numbers;
                const auto value = ReadNumber(t, locale, grouping);
                ASSERT_TRUE(value.has_value());
                const Decimal parsed = *Decimal::parse(*general);
                ASSERT_EQ(value->digits, parsed.digits) << t;
                ASSERT_EQ(value->exponent, parsed.exponent) << t;
                ASSERT_EQ(value->negative, parsed.negative) << t;
                ASSERT_EQ(value->toText(), *general) << t;
                if (const auto d = FromText(*general)) {
                    ASSERT_EQ(value->toDouble(), *d) << t;
                }
            }
            EXPECT_GT(numbers, 1000);  // the table reaches the shortcut, not only refusals
        }
    }
}

// Up to 15 digits and powers of ten up to 22 are computed, anything else is
// read from the text: both give the double nearest the value.
TEST(NumberShortcuts, DecimalToDoubleIsTheNearestDouble) {
    std::mt19937_64 rng(7);
    for (int k = 0; k < 200000; ++k) {
        const int digits = std::uniform_int_distribution<int>(1, 18)(rng);
        std::string text = std::uniform_int_distribution<int>(0, 1)(rng) ? "-" : "";
        for (int i = 0; i < digits; ++i) text += static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(rng));
        text += "E" + std::to_string(std::uniform_int_distribution<int>(-30, 30)(rng));
        const Decimal d = *Decimal::parse(text);
        const std::string plain = d.toText();
        ASSERT_EQ(Decimal::parse(plain)->toText(), plain);
        ASSERT_EQ(d.toDouble(), FromText(plain).value()) << text;
    }
    EXPECT_EQ(Decimal::parse("0.1")->toDouble(), 0.1);
    EXPECT_EQ(Decimal::parse("-123456789012345")->toDouble(), -123456789012345.0);
    EXPECT_EQ(Decimal::parse("1E-400")->toDouble(), 0.0);
    EXPECT_EQ(ErrorOf([] { Decimal::parse("1E400")->toDouble(); }), err::Overflow);
}

TEST(NumberShortcuts, DecimalTextPlacesThePoint) {
    const struct { const char* in; const char* out; } rows[] = {
        {"0", "0"},          {"-0.000", "0"},       {"12", "12"},         {"1200", "1200"},
        {"1.2E3", "1200"},   {"0.05", "0.05"},      {"-0.0001", "-0.0001"}, {"123.4500", "123.45"},
        {"-98.7", "-98.7"},  {"1E-7", "0.0000001"}, {"5E0", "5"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.in);
        EXPECT_EQ(Decimal::parse(r.in)->toText(), r.out);
    }
}

// A double's text is printf's "%.15G" with the locale's decimal separator.
TEST(NumberShortcuts, DoubleTextIsPrintfsFifteenDigits) {
    std::vector<double> values = {1, -1, 0.1, 1.0 / 3, 2.0 / 3, 1e15, 1e14, 999999999999999.0, 1e-4, 1e-5, 0.000123456,
                                  123456789012345678.0, 1.5e-7, 1e20, -2.5e300, 5e-324, 1.7976931348623157e308,
                                  0.5, 12.345, 100, 121.0 / 1.21, std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    std::mt19937_64 rng(11);
    for (int k = 0; k < 100000; ++k) {
        const double scale = std::pow(10.0, std::uniform_int_distribution<int>(-12, 18)(rng));
        values.push_back(std::uniform_real_distribution<double>(-1, 1)(rng) * scale);
        // Cents and their quotients, as the price arithmetic makes them.
        const double cents = static_cast<double>(std::uniform_int_distribution<int64_t>(-10000000, 10000000)(rng)) / 100;
        values.push_back(cents);
        values.push_back(cents / 1.21);
        values.push_back((cents / 37.5 - 1) * 100);
    }
    for (const bool es : {false, true}) {
        const Locale locale = es ? Locale::esAR() : Locale::enUS();
        for (const double v : values) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.15G", v);
            std::string expected = v == 0 ? "0" : buf;
            if (es) std::replace(expected.begin(), expected.end(), '.', ',');
            ASSERT_EQ(DoubleText(v, locale), expected) << buf;
        }
    }
}

// An amount's double is the one nearest its exact value, at any size.
TEST(NumberShortcuts, CurrencyToDoubleIsTheNearestDouble) {
    std::vector<int64_t> raws = {0, 1, -1, 10000, 12345, -99999999, (int64_t{1} << 53) - 1, int64_t{1} << 53,
                                 (int64_t{1} << 53) + 1, -(int64_t{1} << 53), std::numeric_limits<int64_t>::max(),
                                 std::numeric_limits<int64_t>::min()};
    std::mt19937_64 rng(13);
    for (int k = 0; k < 100000; ++k) {
        raws.push_back(static_cast<int64_t>(rng()) >> std::uniform_int_distribution<int>(0, 60)(rng));
    }
    for (const int64_t raw : raws) {
        const Currency c = Currency::fromRaw(raw);
        ASSERT_EQ(c.toDouble(), FromText(c.toText()).value()) << c.toText();
    }
}

// Fixed decimals are written straight from the amount's digits; the numeric
// pictures they stand for ("0.00", "#,##0.00" and the amount pictures
// "############0." and "###,###,###,###0.") give the same text.
TEST(NumberShortcuts, FixedDecimalsAreTheirPictures) {
    std::vector<int64_t> raws = {0, 1, -1, 4999, 5000, 5001, 15000, 25000, -25000, 125, 375, -125, 10050, 10150,
                                 99995000, -99995000, 9999999999, std::numeric_limits<int64_t>::max(),
                                 std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max() - 5000};
    std::mt19937_64 rng(17);
    for (int k = 0; k < 20000; ++k) {
        raws.push_back(static_cast<int64_t>(rng()) >> std::uniform_int_distribution<int>(0, 62)(rng));
    }
    for (const bool es : {false, true}) {
        const Locale locale = es ? Locale::esAR() : Locale::enUS();
        for (const int64_t raw : raws) {
            for (int decimals = 0; decimals <= 6; ++decimals) {
                const std::string exact = Decimal::fromScaled(raw, 4).rounded(decimals, Rounding::HalfEven).toText();
                const std::string zeros(static_cast<size_t>(decimals), '0');
                const std::string point = decimals > 0 ? "." + zeros : "";
                for (const bool group : {false, true}) {
                    const std::string fixed = FormatFixed(Currency::fromRaw(raw), decimals, group, locale);
                    ASSERT_EQ(fixed, FormatDecimalText(exact, (group ? "#,##0" : "0") + point, locale)) << raw;
                    std::string amount =
                        FormatDecimalText(exact, (group ? "###,###,###,###0." : "############0.") + zeros, locale);
                    if (decimals == 0) amount.pop_back();
                    ASSERT_EQ(fixed, amount) << raw;
                }
            }
        }
    }
    EXPECT_EQ(ErrorOf([] { FormatFixed(Currency::fromRaw(1), -1, false, Locale::enUS()); }), err::InvalidProcedureCall);
}

// A double becomes an amount as its shortest text rounds half to even to
// four decimals; the shortcuts that skip the text agree with it, also next
// to the halves where the text decides.
TEST(NumberShortcuts, DoubleToCurrencyRoundsAsItsShortestText) {
    std::vector<double> values = {0.00005, 0.00015, 1.00005, 2.67505, -2.67505, 1.23455, 0.1 + 0.2, 1e11 - 0.00005,
                                  -1e11 + 0.00005, 99999999999.99995, 5e-324, 1e-20, 0.5, -0.5, 123.456789};
    std::mt19937_64 rng(19);
    for (int k = 0; k < 200000; ++k) {
        const double scale = std::pow(10.0, std::uniform_int_distribution<int>(-8, 11)(rng));
        values.push_back(std::uniform_real_distribution<double>(-1, 1)(rng) * scale);
        // Halves of the fourth decimal and their neighbours a few steps away.
        const int64_t units = std::uniform_int_distribution<int64_t>(-1000000000000, 1000000000000)(rng) >>
                              std::uniform_int_distribution<int>(0, 40)(rng);
        double half = (static_cast<double>(units) + 0.5) / 10000.0;
        for (int step = 0; step < 4; ++step) half = std::nextafter(half, -HUGE_VAL);
        for (int step = 0; step < 9; ++step, half = std::nextafter(half, HUGE_VAL)) values.push_back(half);
        // Prices times rates and markups, as the run computes them.
        const double cents = static_cast<double>(std::uniform_int_distribution<int64_t>(1, 100000000)(rng)) / 100;
        values.push_back(cents * 1.21);
        values.push_back(cents / 1.105);
        values.push_back(cents * (1 + static_cast<double>(std::uniform_int_distribution<int>(1, 999)(rng)) / 1000));
    }
    for (const double v : values) {
        const auto expected = Decimal::fromDouble(v).rounded(4, Rounding::HalfEven).toScaled(4);
        ASSERT_TRUE(expected.has_value());
        ASSERT_EQ(Currency::fromDouble(v).raw(), *expected) << Decimal::fromDouble(v).toText();
        ASSERT_EQ(Variant(v).toCurrency().raw(), *expected);
    }
    EXPECT_EQ(ErrorOf([] { Currency::fromDouble(1e300); }), err::Overflow);
    EXPECT_EQ(ErrorOf([] { Variant(std::numeric_limits<double>::infinity()).toCurrency(); }), err::Overflow);
}

TEST(NumberShortcuts, WholeNumbersOfIntegersKeepTheirRange) {
    EXPECT_EQ(Variant(int16_t{-2}).toInteger(), -2);
    EXPECT_EQ(Variant(int32_t{40000}).toLong(), 40000);
    EXPECT_EQ(Variant(int64_t{5}).toInteger(), 5);
    EXPECT_EQ(ErrorOf([] { Variant(int32_t{40000}).toInteger(); }), err::Overflow);
    EXPECT_EQ(ErrorOf([] { Variant(int64_t{1} << 40).toLong(); }), err::Overflow);
    EXPECT_EQ(Variant(int64_t{1} << 40).toLongLong(), int64_t{1} << 40);
}
