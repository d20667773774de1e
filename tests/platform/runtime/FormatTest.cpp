/*
 * Checks Format, which writes a value according to a picture string, with FormatFixed and
 * FormatDecimalText beside it. The value's type and the picture decide whether the result is a
 * number, a date or the text unchanged, and the locale supplies the separators. Number pictures
 * round halves away from zero, while FormatFixed rounds them to even. Most calls pass the locale
 * explicitly; without one, the current locale applies, which ScopedLocale sets for a block.
 */
#include <gtest/gtest.h>

#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Locale.h"

using namespace vb;

namespace {

Currency cur(const char* text) { return Currency::fromText(text); }

// One value and picture with the text expected in each locale. In the picture the comma and the
// point keep their meaning in both; only the output changes.
struct NumberRow {
    Variant value;
    const char* picture;
    const char* enUS;
    const char* esAR;
};

}  // namespace

TEST(Format, NumericPicturesInBothLocales) {
    // A 0 forces a digit and a # shows one only if present, so zero under "###" is empty and 0.5
    // under "#.##" is ".5". A comma between digits turns on grouping by thousands wherever it
    // stands. A comma at the end divides by 1000: 1234567 becomes 1234.567 and prints 1,235.
    // Sections split by semicolons serve positive, negative and zero values, and the negative one
    // writes no minus sign of its own. Text that is no number passes through, and Null and Empty
    // give an empty text.
    const NumberRow rows[] = {
        {cur("1234.5"), "############0.00", "1234.50", "1234,50"},
        {cur("1234.5"), "###,###,###,###0.00", "1,234.50", "1.234,50"},
        {cur("-1234.5"), "###,###,###,###0.00", "-1,234.50", "-1.234,50"},
        {cur("1234567.5"), "###,###,###,###0.", "1,234,568.", "1.234.568,"},
        {cur("1234566.5"), "###,###,###,###0.", "1,234,567.", "1.234.567,"},
        {cur("12.5"), "############0.", "13.", "13,"},
        {cur("13.5"), "############0.", "14.", "14,"},
        {cur("0.125"), "############0.00", "0.13", "0,13"},
        {cur("0.375"), "############0.00", "0.38", "0,38"},
        {cur("0.5"), "############0.00", "0.50", "0,50"},
        {cur("-0.001"), "############0.00", "0.00", "0,00"},
        {cur("0"), "###,###,###,###0.0000", "0.0000", "0,0000"},
        {cur("922337203685477.5807"), "###,###,###,###0.00", "922,337,203,685,477.58",
         "922.337.203.685.477,58"},
        {Variant(int32_t{7}), "0000", "0007", "0007"},
        {Variant(int32_t{12345}), "0000", "12345", "12345"},
        {Variant(int32_t{5}), "00", "05", "05"},
        {Variant(int32_t{0}), "###", "", ""},
        {Variant(int32_t{1234}), "###", "1234", "1234"},
        {Variant(int64_t{-42}), "###", "-42", "-42"},
        {Variant(999.0), "#,##0", "999", "999"},
        {Variant(1000.0), "#,##0", "1,000", "1.000"},
        {Variant(2.675), "0.00", "2.68", "2,68"},       // the double's decimal text, not its binary value
        {Variant(1.005), "0.00", "1.01", "1,01"},       // a half goes away from zero
        {Variant(0.5), "#.##", ".5", ",5"},
        {Variant(5.0), "0.##", "5.", "5,"},
        {Variant(0.25), "0%", "25%", "25%"},
        {Variant(1234567.0), "#,##0,", "1,235", "1.235"},
        {Variant(-5.0), "0;(0)", "(5)", "(5)"},
        {Variant(0.0), "0;(0);\"cero\"", "cero", "cero"},
        {Variant(true), "0", "-1", "-1"},
        {Variant(12.0), "\"$\" 0.00", "$ 12.00", "$ 12,00"},
        {Variant(3.0), "0\\#", "3#", "3#"},
        {Variant("abc"), "0.00", "abc", "abc"},
        {Variant(Null), "0.00", "", ""},
        {Variant(), "0.00", "", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.picture << " " << r.enUS);
        EXPECT_EQ(Format(r.value, r.picture, Locale::enUS()), r.enUS);
        EXPECT_EQ(Format(r.value, r.picture, Locale::esAR()), r.esAR);
    }
}

// Format rounds a half away from zero, on the value as written: a double by
// its shortest decimal text (3.445 is 3.44499999999999984 in binary), so the
// binary expansion never decides. Both locales are pinned per row.
TEST(Format, HalvesRoundAwayFromZeroInEveryPicture) {
    // Scaling comes before rounding: 2500 under "#,##0," is 2.5 and gives 3, and 0.125 under "0%"
    // is 12.5 and gives 13%. The sign is settled after rounding, so -0.004 prints 0.00 while
    // -0.005 prints -0.01. Currency values follow the same rule here: 2.5 gives 3, though
    // Currency's own toText(0) gives 2.
    const NumberRow rows[] = {
        {Variant(3.445), "########0.00", "3.45", "3,45"},
        {Variant(-3.445), "########0.00", "-3.45", "-3,45"},
        {Variant(3.435), "########0.00", "3.44", "3,44"},
        {Variant(3.4449), "########0.00", "3.44", "3,44"},
        {Variant(2.345), "0.00", "2.35", "2,35"},
        {Variant(-0.125), "0.00", "-0.13", "-0,13"},
        {Variant(0.005), "0.00", "0.01", "0,01"},
        {Variant(-0.005), "0.00", "-0.01", "-0,01"},
        {Variant(-0.004), "0.00", "0.00", "0,00"},
        {Variant(2.5), "0", "3", "3"},
        {Variant(-2.5), "0", "-3", "-3"},
        {Variant(0.5), "0", "1", "1"},
        {Variant(-0.5), "0", "-1", "-1"},
        {Variant(0.125), "#.##", ".13", ",13"},
        {Variant(0.25), "0.0", "0.3", "0,3"},
        {Variant(0.25f), "0.0", "0.3", "0,3"},
        {Variant(1234.5), "#,##0", "1,235", "1.235"},
        {Variant(-1234.5), "#,##0", "-1,235", "-1.235"},
        {Variant(1234566.5), "###,###,###,###0.", "1,234,567.", "1.234.567,"},
        {Variant(-1234566.5), "###,###,###,###0.", "-1,234,567.", "-1.234.567,"},
        {Variant(9.995), "###,###,###,###0.00", "10.00", "10,00"},
        {Variant(0.125), "0%", "13%", "13%"},
        {Variant(-0.005), "0%", "-1%", "-1%"},
        {Variant(2500.0), "#,##0,", "3", "3"},
        {Variant(-0.25), "0.0;(0.0)", "(0.3)", "(0,3)"},
        {Variant(0.125), "\"$\" 0.00", "$ 0.13", "$ 0,13"},
        {cur("3.445"), "########0.00", "3.45", "3,45"},
        {cur("-3.445"), "########0.00", "-3.45", "-3,45"},
        {cur("2.5"), "0", "3", "3"},
        {cur("-0.0005"), "0.000", "-0.001", "-0,001"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.picture << " " << r.enUS);
        EXPECT_EQ(Format(r.value, r.picture, Locale::enUS()), r.enUS);
        EXPECT_EQ(Format(r.value, r.picture, Locale::esAR()), r.esAR);
    }
    EXPECT_EQ(Format(Variant("3.445"), "########0.00", Locale::enUS()), "3.45");
    // Numbers held as text are read with the separators of the locale passed in, so the comma is
    // the decimal sign here.
    EXPECT_EQ(Format(Variant("-3,445"), "########0.00", Locale::esAR()), "-3,45");
    EXPECT_EQ(FormatDecimalText("-2.5", "0", Locale::enUS()), "-3");
}

TEST(Format, TextValuesAreReadExactlyInTheLocale) {
    EXPECT_EQ(Format(Variant("1234,565"), "###,###,###,###0.00", Locale::esAR()), "1.234,57");
    EXPECT_EQ(Format(Variant("1,234.575"), "###,###,###,###0.00", Locale::enUS()), "1,234.58");
    EXPECT_EQ(Format(Variant(" -2,5 "), "0", Locale::esAR()), "-3");
    // FormatDecimalText reads its input with a point in either locale; the locale shapes only the
    // output.
    EXPECT_EQ(FormatDecimalText("0.125", "0.00", Locale::esAR()), "0,13");
    EXPECT_EQ(FormatDecimalText("-1234.5", "###,###,###,###0.00", Locale::esAR()), "-1.234,50");
    // Twenty-four digits are more than a double or a Currency can hold, so rounding has to work on
    // the decimal digits themselves.
    EXPECT_EQ(FormatDecimalText("123456789012345678901234.5", "0", Locale::enUS()), "123456789012345678901235");
    try {
        FormatDecimalText("1,5", "0", Locale::enUS());
        ADD_FAILURE();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), err::TypeMismatch);
    }
}

TEST(Format, CurrentLocaleDecidesTheSeparators) {
    {
        // The pin lasts until the closing brace, so each block formats under its own locale only.
        ScopedLocale pin(Locale::esAR());
        EXPECT_EQ(Format(cur("1234.5"), "###,###,###,###0.00"), "1.234,50");
    }
    {
        ScopedLocale pin(Locale::enUS());
        EXPECT_EQ(Format(cur("1234.5"), "###,###,###,###0.00"), "1,234.50");
    }
}

TEST(Format, FixedDecimals) {
    const Locale es = Locale::esAR();
    const Locale en = Locale::enUS();
    EXPECT_EQ(FormatFixed(cur("1234.5"), 2, false, en), "1234.50");
    // The third argument turns on grouping by thousands.
    EXPECT_EQ(FormatFixed(cur("1234.5"), 2, true, en), "1,234.50");
    EXPECT_EQ(FormatFixed(cur("1234.5"), 2, true, es), "1.234,50");
    // Halves go to even here, so 12.5 gives 12, where Format with the picture "0." gives 13.
    EXPECT_EQ(FormatFixed(cur("12.5"), 0, false, es), "12");
    EXPECT_EQ(FormatFixed(cur("13.5"), 0, false, es), "14");
    // Currency has already rounded the text to 1.2346; the two further decimals are only zeros.
    EXPECT_EQ(FormatFixed(cur("1.23456"), 6, false, en), "1.234600");
    EXPECT_EQ(FormatFixed("-0.375", 2, false, es), "-0,38");
}

TEST(Format, DatePictures) {
    const DateTime t = DateTime::fromParts(2026, 12, 6, 14, 5, 9);
    // "mm" means the month unless it follows an hour or comes before seconds, when it means
    // minutes: "dd/mm" gives 12, "hh:mm" and "mm:ss" give 05. "nn" is always minutes. A single "y"
    // is the day of the year, 334 days up to the end of November plus 6. An AM/PM mark switches to
    // the 12-hour clock and keeps the letter case of the picture.
    const struct { const char* picture; const char* out; } rows[] = {
        {"dd/mm/yy hh:mm", "06/12/26 14:05"},
        {"dd/mm/yyyy hh:mm:ss", "06/12/2026 14:05:09"},
        {"dd/mm/yyyy", "06/12/2026"},
        {"dd/mm/yy", "06/12/26"},
        {"hh:mm", "14:05"},
        {"yyyymmdd", "20261206"},
        {"yyyy-mm-dd hh:nn:ss", "2026-12-06 14:05:09"},
        {"mm-dd-yyyy", "12-06-2026"},
        {"d/m/yyyy", "6/12/2026"},
        {"h:nn AM/PM", "2:05 PM"},
        {"hh:nn am/pm", "02:05 pm"},
        {"mm:ss", "05:09"},
        {"y", "340"},
        {"\"Fecha:\" dd", "Fecha: 06"},
        {"DD/MM/YYYY", "06/12/2026"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.picture);
        EXPECT_EQ(Format(Variant(t), r.picture, Locale::esAR()), r.out);
        EXPECT_EQ(Format(Variant(t), r.picture, Locale::enUS()), r.out);
    }
    // Hour 0 has to print as 12 on the 12-hour clock.
    EXPECT_EQ(Format(Variant(DateTime::fromParts(2026, 1, 2, 0, 7)), "h:nn AM/PM", Locale::enUS()), "12:07 AM");
}

TEST(Format, DateSeparatorsComeFromTheLocale) {
    // A copy with changed separators shows that "/" and ":" in a picture are placeholders and not
    // literal characters.
    Locale dotted = Locale::esAR();
    dotted.dateSeparator = ".";
    dotted.timeSeparator = ".";
    const DateTime t = DateTime::fromParts(2026, 12, 16, 14, 5, 9);
    EXPECT_EQ(Format(Variant(t), "dd/mm/yyyy hh:mm", dotted), "16.12.2026 14.05");
    EXPECT_EQ(Format(Variant(t), "yyyy-mm-dd", dotted), "2026-12-16");  // "-" is a literal
}

TEST(Format, DatePicturesOnOtherValues) {
    const Locale es = Locale::esAR();
    EXPECT_EQ(Format(Variant(46372.5), "dd/mm/yyyy hh:mm", es), "16/12/2026 12:00");
    // The text is read as a date first, day before month in this locale, and only then written by
    // the picture.
    EXPECT_EQ(Format(Variant("16/12/2026 14:05"), "yyyymmdd hh:nn", es), "20261216 14:05");
    // Text that cannot be read as a date comes back unchanged and raises no error.
    EXPECT_EQ(Format(Variant("no es fecha"), "dd/mm/yyyy", es), "no es fecha");
    EXPECT_EQ(Format(Variant(Null), "dd/mm/yyyy", es), "");
    // A number text is a serial date read once, in the locale given, whichever
    // convention the workstation follows (each locale named here pins it).
    for (const Locale& workstation : {Locale::esAR(), Locale::enUS()}) {
        ScopedLocale scope(workstation);
        // In this locale the comma makes it 46.125, 14 February 1900 at 03:00. Read with the en-US
        // convention it would be day 46125, so the match fails if the workstation's locale is used
        // at any point.
        EXPECT_EQ(Format(Variant("46,125"), "dd/mm/yyyy hh:mm", es), Format(Variant(46.125), "dd/mm/yyyy hh:mm", es));
        EXPECT_EQ(Format(Variant("46.125"), "dd/mm/yyyy hh:mm", Locale::enUS()),
                  Format(Variant(46.125), "dd/mm/yyyy hh:mm", Locale::enUS()));
    }
    try {
        // This picture raises an error instead of writing anything.
        Format(Variant(DateTime::fromParts(2026, 12, 16)), "dddd", es);
        ADD_FAILURE();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), err::InvalidProcedureCall);
    }
}
