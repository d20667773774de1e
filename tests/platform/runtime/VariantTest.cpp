/*
 * Checks how values change type in the run-time: the text a Variant gives, and the numbers,
 * amounts, Booleans and dates it yields, together with the Locale that governs them. The
 * conversions take no locale argument and use the current one, so tests whose result depends on it
 * pin one with ScopedLocale, which restores the previous one at the end of its block. Several
 * tables run the same input under en-US, with a decimal point and month first, and es-AR, with a
 * decimal comma and day first. Refused conversions are compared with err codes through ErrorOf.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runtime/Errors.h"
#include "runtime/Locale.h"
#include "runtime/Variant.h"
#include "testing/ErrorOf.h"

using namespace vb;
using testing_support::ErrorOf;

TEST(Locale, FromPosixNames) {
    // An encoding suffix such as ".UTF-8" changes nothing, and an empty name gets the same
    // conventions as "C".
    const struct { const char* name; const char* decimal; const char* group; DateOrder order; } rows[] = {
        {"es_AR.UTF-8", ",", ".", DateOrder::DMY}, {"es_AR", ",", ".", DateOrder::DMY},
        {"C", ".", ",", DateOrder::MDY},           {"C.UTF-8", ".", ",", DateOrder::MDY},
        {"POSIX", ".", ",", DateOrder::MDY},       {"en_US.UTF-8", ".", ",", DateOrder::MDY},
        {"", ".", ",", DateOrder::MDY},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const Locale l = Locale::fromName(r.name);
        EXPECT_EQ(l.decimalSeparator, r.decimal);
        EXPECT_EQ(l.groupSeparator, r.group);
        EXPECT_EQ(l.dateOrder, r.order);
        EXPECT_EQ(l.dateSeparator, "/");
        EXPECT_EQ(l.currencyDigits, 2);
    }
    // The stored name uses a hyphen and drops the encoding.
    EXPECT_EQ(Locale::fromName("es_AR.UTF-8").name, "es-AR");
}

TEST(Locale, ScopedLocaleRestoresThePrevious) {
    // The locale in force before the test is read, not assumed. It is kept as a copy, so the pins
    // below cannot change it.
    const std::string before = Locale::current().decimalSeparator;
    {
        ScopedLocale outer(Locale::esAR());
        EXPECT_EQ(Locale::current().decimalSeparator, ",");
        {
            // The inner block ends first, so its pin must give back the comma of the outer one and
            // not the locale from before the test.
            ScopedLocale inner(Locale::enUS());
            EXPECT_EQ(Locale::current().decimalSeparator, ".");
        }
        EXPECT_EQ(Locale::current().decimalSeparator, ",");
    }
    EXPECT_EQ(Locale::current().decimalSeparator, before);
}

TEST(Variant, TypesAndEmptyNull) {
    EXPECT_EQ(Variant().type(), VarType::Empty);
    EXPECT_EQ(Variant(Null).type(), VarType::Null);
    // The C++ type of the argument picks the VarType: a 16-bit value is an Integer, a plain int a
    // Long. This is why the casts in these tests matter.
    EXPECT_EQ(Variant(int16_t{1}).type(), VarType::Integer);
    EXPECT_EQ(Variant(1).type(), VarType::Long);
    EXPECT_EQ(Variant(1.0).type(), VarType::Double);
    EXPECT_EQ(Variant(Currency()).type(), VarType::Currency);
    EXPECT_EQ(Variant("x").type(), VarType::String);
    // Empty, Null and an empty text are three different values, even though TextOf gives "" for
    // both Empty and Null.
    EXPECT_FALSE(Variant() == Variant(Null));
    EXPECT_FALSE(Variant("") == Variant());
    EXPECT_EQ(TextOf(Variant(Null)), "");
    EXPECT_EQ(TextOf(Variant()), "");
    EXPECT_EQ(Variant().toDouble(), 0);
    EXPECT_EQ(Variant().toString(), "");
    // Empty converts to 0 or "", but Null raises an error in each conversion tried here. Code that
    // may meet Null and wants text uses TextOf.
    EXPECT_EQ(ErrorOf([] { Variant(Null).toString(); }), err::InvalidUseOfNull);
    EXPECT_EQ(ErrorOf([] { Variant(Null).toDouble(); }), err::InvalidUseOfNull);
    EXPECT_EQ(ErrorOf([] { Variant(Null).toCurrency(); }), err::InvalidUseOfNull);
    EXPECT_EQ(ErrorOf([] { Variant(Null).toBool(); }), err::InvalidUseOfNull);
    EXPECT_EQ(ErrorOf([] { Variant(Null).toDate(); }), err::InvalidUseOfNull);
}

TEST(Variant, TextOfNumbersFollowsTheLocale) {
    // Both day and month are 12 or less, so a swapped order would still be a valid date and shows
    // up in the text alone.
    const DateTime afternoon = DateTime::fromParts(2026, 12, 6, 14, 5, 9);
    // Doubles are written with at most 15 significant digits, so 0.1 + 0.2, which is slightly
    // above 0.3, gives "0.3". 1E+20 needs more digits than that and takes an exponent. A date at
    // midnight leaves out the time, and a serial without whole days leaves out the date: 0.25 is
    // six in the morning. Serial 0 has neither and is written as midnight.
    const struct { Variant v; const char* enUS; const char* esAR; } rows[] = {
        {Variant(1234.5), "1234.5", "1234,5"},
        {Variant(-0.25), "-0.25", "-0,25"},
        {Variant(0.1 + 0.2), "0.3", "0,3"},
        {Variant(1.0 / 3), "0.333333333333333", "0,333333333333333"},
        {Variant(1e20), "1E+20", "1E+20"},
        {Variant(1.5e-7), "1.5E-07", "1,5E-07"},
        {Variant(123456789012345.0), "123456789012345", "123456789012345"},
        {Variant(-0.0), "0", "0"},
        {Variant(0.0001), "0.0001", "0,0001"},
        {Variant(2.5f), "2.5", "2,5"},
        {Variant(Currency::fromText("1234.5")), "1234.5", "1234,5"},
        {Variant(Currency::fromText("-0.0001")), "-0.0001", "-0,0001"},
        {Variant(int64_t{-42}), "-42", "-42"},
        // Booleans take the run-time's words in both number formats.
        {Variant(true), "Verdadero", "Verdadero"},
        {Variant(false), "Falso", "Falso"},
        {Variant(afternoon), "12/6/2026 2:05:09 PM", "06/12/2026 14:05:09"},
        {Variant(afternoon.datePart()), "12/6/2026", "06/12/2026"},
        {Variant(DateTime::fromSerial(0.25)), "6:00:00 AM", "06:00:00"},
        {Variant(DateTime::fromSerial(0)), "12:00:00 AM", "00:00:00"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.enUS);
        {
            // toString reads the current locale at the time of the call, so the same Variant gives
            // both texts. Each pin has its own block to end it before the next.
            ScopedLocale pin(Locale::enUS());
            EXPECT_EQ(r.v.toString(), r.enUS);
        }
        {
            ScopedLocale pin(Locale::esAR());
            EXPECT_EQ(r.v.toString(), r.esAR);
        }
    }
}

// Every text under both conventions: the value read, or nullptr for a text
// refused as no number.
TEST(Variant, TextToNumberInTheLocale) {
    // A lone separator groups when it is the locale's group separator and the digits around it
    // form a proper group: "1.000" is 1000 under es-AR and 1 under en-US. In "1234.567" four
    // digits precede the point and in "0.125" a single zero does, so there it is the decimal point
    // under both. With both separators present, each must play its own role, so "1.234,5" is
    // refused under en-US.
    const struct { const char* text; const char* enUS; const char* esAR; } rows[] = {
        // a separator that cannot group is the decimal point
        {"10.5", "10.5", "10.5"},       {"10,5", "10.5", "10.5"},       {"0.10", "0.1", "0.1"},
        {"0,10", "0.1", "0.1"},         {"1.5", "1.5", "1.5"},          {"1,5", "1.5", "1.5"},
        {"0.5", "0.5", "0.5"},          {"5.", "5", "5"},               {"5,", "5", "5"},
        {",5", "0.5", "0.5"},           {".5", "0.5", "0.5"},           {"0.125", "0.125", "0.125"},
        {"0,125", "0.125", "0.125"},    {"1234.567", "1234.567", "1234.567"},
        {"1234,567", "1234.567", "1234.567"},
        // well-formed groups keep the workstation's reading
        {"1.000", "1", "1000"},         {"1,000", "1000", "1"},         {"1.234,5", nullptr, "1234.5"},
        {"1,234.5", "1234.5", nullptr}, {"12.345.678", nullptr, "12345678"},
        {"12,345,678", "12345678", nullptr},
        // no reading makes these a number
        {"1.0.0", nullptr, nullptr},    {"1,0,0", nullptr, nullptr},    {"1,2.3,4", nullptr, nullptr},
        {"1.2,3,4", nullptr, nullptr},  {"1.00,5", nullptr, nullptr},    {"1,00.5", nullptr, nullptr},
        {"1.000.5", nullptr, nullptr},  {"1,000,5", nullptr, nullptr},  {"1.,5", nullptr, nullptr},
        // signs, exponents and literals
        {" -12 ", "-12", "-12"},        {"12-", "-12", "-12"},          {"(3,5)", "-3.5", "-3.5"},
        {"-1.5", "-1.5", "-1.5"},       {"+7", "7", "7"},               {"1E3", "1000", "1000"},
        {"1.5E2", "150", "150"},        {"&HFF", "255", "255"},         {"&HFFFF", "-1", "-1"},
        {"0", "0", "0"},
        {"", nullptr, nullptr},         {"  ", nullptr, nullptr},       {"abc", nullptr, nullptr},
        {"12abc", nullptr, nullptr},    {"--1", nullptr, nullptr},      {"(1", nullptr, nullptr},
        {"1E", nullptr, nullptr},       {"&HZZ", nullptr, nullptr},     {"&H", nullptr, nullptr},
        {".5x", nullptr, nullptr},      {"$5", nullptr, nullptr},       {".", nullptr, nullptr},
    };
    for (const auto& r : rows) {
        for (const bool es : {false, true}) {
            SCOPED_TRACE(std::string(r.text) + (es ? " (comma)" : " (point)"));
            ScopedLocale pin(es ? Locale::esAR() : Locale::enUS());
            const char* expected = es ? r.esAR : r.enUS;
            const auto read = ReadNumberText(r.text, Locale::current());
            EXPECT_EQ(read.has_value(), expected != nullptr);
            // IsNumeric must agree with the reader: it is true for exactly the texts that have an
            // expected value.
            EXPECT_EQ(IsNumeric(Variant(r.text)), expected != nullptr);
            if (expected) {
                EXPECT_EQ(*read, expected);
                // The expected text is written with a point under both conventions, so it can be
                // parsed without regard to the pinned locale.
                EXPECT_EQ(Variant(r.text).toDouble(), std::stod(expected));
                EXPECT_EQ(Variant(r.text).toCurrency().toText(), Currency::fromText(expected).toText());
            } else {
                // A refused text raises a type mismatch, not a value of 0, which is what Val gives
                // for text that starts with no number.
                EXPECT_EQ(ErrorOf([&] { Variant(r.text).toDouble(); }), err::TypeMismatch);
            }
        }
    }
}

// A stored number (a setting) carries no groups: a lone "." or "," is its
// decimal point whatever the workstation, so both read it alike.
TEST(Variant, StoredNumbersReadAlikeUnderBothConventions) {
    // Under Stored, "1.000" is 1 even where the point groups thousands. A second separator then
    // has no role left, so "1.000,5" is refused under es-AR too, though the default reading there
    // would take it as 1000.5.
    const struct { const char* text; const char* value; } rows[] = {
        {"10.5", "10.5"},  {"10,5", "10.5"}, {"1.000", "1"}, {"1,000", "1"}, {"0.10", "0.1"},
        {"21", "21"},      {"-2,5", "-2.5"}, {"1.125", "1.125"}, {"1.0.0", nullptr}, {"1.000,5", nullptr},
        {"1,2.3", nullptr}, {"x", nullptr},  {"", nullptr},
    };
    for (const auto& r : rows) {
        for (const bool es : {false, true}) {
            SCOPED_TRACE(std::string(r.text) + (es ? " (comma)" : " (point)"));
            // The locale is passed in directly, so this test needs no pin.
            const auto read = ReadNumberText(r.text, es ? Locale::esAR() : Locale::enUS(), NumberGrouping::Stored);
            // This must be an ASSERT, because the value is dereferenced below and an empty
            // optional must not get that far.
            ASSERT_EQ(read.has_value(), r.value != nullptr);
            if (r.value) {
                EXPECT_EQ(*read, r.value);
            }
        }
    }
}

TEST(Variant, WholeNumbersRoundHalfToEvenAndCheckTheRange) {
    ScopedLocale punto(Locale::enUS());  // "1.5" is written with the decimal point
    // A half goes to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and -2.5 becomes -2.
    // Rounding away from zero would give 3, 4 and -3.
    EXPECT_EQ(Variant(2.5).toLong(), 2);
    EXPECT_EQ(Variant(3.5).toLong(), 4);
    EXPECT_EQ(Variant(-2.5).toLong(), -2);
    EXPECT_EQ(Variant(Currency::fromText("0.5")).toInteger(), 0);
    EXPECT_EQ(Variant("1.5").toLong(), 2);
    // True is -1 as a number, not 1 as in C++.
    EXPECT_EQ(Variant(true).toInteger(), -1);
    // Rounding comes before the range check. 32767.4 rounds to 32767, the largest 16-bit value,
    // and fits; 32767.5 lies halfway and goes to the even 32768, which does not.
    EXPECT_EQ(Variant(32767.4).toInteger(), 32767);
    EXPECT_EQ(ErrorOf([] { Variant(32767.5).toInteger(); }), err::Overflow);
    EXPECT_EQ(ErrorOf([] { Variant(40000).toInteger(); }), err::Overflow);
    EXPECT_EQ(ErrorOf([] { Variant(3e9).toLong(); }), err::Overflow);
    EXPECT_EQ(ErrorOf([] { Variant(1e300).toLongLong(); }), err::Overflow);
    EXPECT_EQ(ErrorOf([] { Variant(1e300).toCurrency(); }), err::Overflow);
}

TEST(Variant, CurrencyConversions) {
    ScopedLocale pin(Locale::esAR());
    // The point groups and the comma is decimal, so the value is 1234.56785. Its fifth decimal is
    // an exact half, and the fourth stays at 8 because 8 is even.
    EXPECT_EQ(Variant("1.234,56785").toCurrency().toText(), "1234.5678");
    // The raw value counts ten-thousandths, so 2.675 is 26750.
    EXPECT_EQ(Variant(2.675).toCurrency().raw(), 26750);
    EXPECT_EQ(Variant(int32_t{-3}).toCurrency().toText(), "-3");
    EXPECT_EQ(Variant().toCurrency().raw(), 0);
    EXPECT_EQ(ErrorOf([] { Variant("x").toCurrency(); }), err::TypeMismatch);
}

TEST(Variant, Booleans) {
    // The English words are read in any case and with blanks around them, even though toString
    // writes Spanish ones.
    EXPECT_TRUE(Variant("true").toBool());
    EXPECT_FALSE(Variant(" False ").toBool());
    // The words CStr writes read back.
    EXPECT_TRUE(Variant(Variant(true).toString()).toBool());
    EXPECT_FALSE(Variant("falso").toBool());
    // A numeric text goes by its value: zero is false, anything else true.
    EXPECT_TRUE(Variant("-1").toBool());
    EXPECT_FALSE(Variant("0").toBool());
    // The value is not rounded to a whole number first, or 0.1 would be false.
    EXPECT_TRUE(Variant(0.1).toBool());
    EXPECT_FALSE(Variant().toBool());
    // An unknown word is an error, not false.
    EXPECT_EQ(ErrorOf([] { Variant("SI").toBool(); }), err::TypeMismatch);
}

TEST(Variant, DatesFromTextInTheLocale) {
    // The locale decides between day and month for "1/2/95", which is 1 February under es-AR; the
    // year-first form reads the same either way. Two-digit years land in different centuries here,
    // 26 in 2026 and 95 in 1995. A time alone falls on 1899-12-30, the day of serial 0, and a
    // fraction of a second is dropped.
    const struct { const char* text; bool es; const char* iso; } rows[] = {
        {"16/12/2026", true, "2026-12-16 00:00:00"},
        {"16-12-2026 14:05", true, "2026-12-16 14:05:00"},
        {"16.12.26", true, "2026-12-16 00:00:00"},
        {"1/2/95", true, "1995-02-01 00:00:00"},
        {"12/16/2026 2:05:09 PM", false, "2026-12-16 14:05:09"},
        {"13/1/2026", false, "2026-01-13 00:00:00"},   // a day that cannot be a month is read as the day
        {"2026-12-16T14:05:09", false, "2026-12-16 14:05:09"},
        {"2026-12-16 14:05:09.4", true, "2026-12-16 14:05:09"},
        {"14:05", true, "1899-12-30 14:05:00"},
        {"12:30 AM", false, "1899-12-30 00:30:00"},
        {"1/1/1850 06:00", true, "1850-01-01 06:00:00"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        // The pin lasts for one row, so the next can choose the other locale.
        ScopedLocale pin(r.es ? Locale::esAR() : Locale::enUS());
        EXPECT_TRUE(IsDate(Variant(r.text)));
        EXPECT_EQ(Variant(r.text).toDate().toIso(), r.iso);
    }
    ScopedLocale pin(Locale::esAR());
    // These fail for different reasons: no such day, an hour or minute out of range, text left
    // over, a bare number, a 24-hour time with PM, and day and month impossible in either order.
    for (const char* bad : {"", "abc", "31/02/2026", "16/12/2026 25:00", "16/12/2026x", "12", "14:75", "13:00 PM",
                            "16/12/2026 14:05 XM", "32/13/2026"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(IsDate(Variant(bad)));
        EXPECT_EQ(ErrorOf([&] { Variant(bad).toDate(); }), err::TypeMismatch);
    }
    // IsDate is false for a plain number although toDate converts it: 46372.5 is noon on
    // 2026-12-16, with whole days before the point and the time of day after it.
    EXPECT_FALSE(IsDate(Variant(46372.0)));
    EXPECT_FALSE(IsNumeric(Variant(DateTime::fromSerial(1))));
    EXPECT_EQ(Variant(46372.5).toDate().toIso(), "2026-12-16 12:00:00");
    EXPECT_EQ(ErrorOf([] { Variant(1e9).toDate(); }), err::Overflow);
}

TEST(Variant, DateTextRoundTripsThroughCStrAndCDate) {
    for (bool es : {true, false}) {
        SCOPED_TRACE(es);
        ScopedLocale pin(es ? Locale::esAR() : Locale::enUS());
        // 2 January would come back as 1 February if writing and reading disagreed on the order.
        // It has no time, so the short form is covered too, and the 1850 date lies before the day
        // of serial 0.
        for (const DateTime d : {DateTime::fromParts(2026, 12, 16, 14, 5, 9), DateTime::fromParts(2026, 1, 2),
                                 DateTime::fromParts(1850, 6, 1, 23, 59, 59)}) {
            // Serials are compared exactly, so the text must carry the time to the second without
            // loss.
            EXPECT_EQ(Variant(Variant(d).toString()).toDate().serial(), d.serial());
        }
    }
}
