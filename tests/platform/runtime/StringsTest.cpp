/*
 * Pins down the string functions of the run-time: counting, slicing, searching, trimming, case
 * mapping, replacing, splitting, reading a leading number and pattern matching. Many tests walk a
 * table of rows and name the current row with SCOPED_TRACE, so a failure points at its input.
 * Calls with refused arguments go through ErrorOf, whose result is compared with a code from err.
 * For plain ASCII text, InStr is held against a simple search written in the test, and the case
 * functions against their own result behind an accented letter. The tests share no state, so their
 * order doesn't matter.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>

#include "runtime/Errors.h"
#include "runtime/Strings.h"
#include "testing/ErrorOf.h"

using namespace vb;
using testing_support::ErrorOf;

TEST(Strings, PositionsCountCharactersNotBytes) {
    EXPECT_EQ(Len("Año"), 3);
    EXPECT_EQ(Len(""), 0);
    EXPECT_EQ(Len("€uro"), 4);
    // "ñ" takes two bytes in UTF-8, so character 3 of "Año 2026" begins at byte offset 3, not 2.
    // Slicing by bytes would cut the letter in half.
    EXPECT_EQ(Mid("Año 2026", 2, 1), "ñ");
    EXPECT_EQ(Mid("Año 2026", 3), "o 2026");
    // A start past the end gives empty text and not an error, and a length that is too long is cut
    // at the end of the text.
    EXPECT_EQ(Mid("abc", 4), "");
    EXPECT_EQ(Mid("abc", 9, 2), "");
    EXPECT_EQ(Mid("abc", 2, 0), "");
    EXPECT_EQ(Mid("abc", 2, 99), "bc");
    EXPECT_EQ(Left("Ñandú", 2), "Ña");
    EXPECT_EQ(Left("abc", 10), "abc");
    EXPECT_EQ(Right("Ñandú", 2), "dú");
    EXPECT_EQ(Right("abc", 0), "");
    EXPECT_EQ(Right("abc", 10), "abc");
    EXPECT_EQ(InStr("Año nuevo", "nuevo"), 5);
    // The last "ño" begins at character 5. Counted in bytes it would be position 6, since the
    // first "ñ" takes two.
    EXPECT_EQ(InStrRev("añoaño", "ño"), 5);
    // A stray byte counts as one character and survives slicing.
    EXPECT_EQ(Len("a\xF1" "b"), 3);
    // The literal is in two pieces because a hex escape takes every hex digit after it, and "b" is
    // one.
    EXPECT_EQ(Mid("a\xF1" "b", 2, 1), "\xF1");
}

TEST(Strings, ArgumentsTheLanguageRejectsRaiseFive) {
    // Positions start at 1, so 0 is refused. -1 has a meaning of its own, "from the end" for
    // InStrRev and "no limit" for Replace and Split, which is why their negative cases use -2.
    const std::function<void()> calls[] = {
        [] { Mid("abc", 0); },          [] { Left("abc", -1); },       [] { Right("abc", -1); },
        [] { InStr(0, "abc", "a"); },   [] { InStrRev("abc", "a", 0); }, [] { InStrRev("abc", "a", -2); },
        [] { Replace("abc", "a", "b", 0); }, [] { Replace("abc", "a", "b", 1, -2); },
        [] { Space(-1); },              [] { String(-1, "x"); },      [] { String(2, ""); },
        [] { Split("a", ",", -2); },
    };
    for (size_t i = 0; i < std::size(calls); ++i) {
        // The lambdas have no text to show, so the index identifies the call: 3 is InStr with
        // start 0.
        SCOPED_TRACE(i);
        EXPECT_EQ(ErrorOf(calls[i]), err::InvalidProcedureCall);
    }
}

TEST(Strings, InStrEdges) {
    // An empty needle is found at start itself, up to one past the end: in "abc" start 4 gives 4
    // and start 5 gives 0. An empty text gives 0 even for an empty needle.
    const struct { long start; const char* s; const char* find; Compare cmp; long out; } rows[] = {
        {1, "abcabc", "bc", Compare::Binary, 2},
        {3, "abcabc", "bc", Compare::Binary, 5},
        {6, "abcabc", "bc", Compare::Binary, 0},
        {7, "abcabc", "c", Compare::Binary, 0},
        {1, "abc", "", Compare::Binary, 1},
        {3, "abc", "", Compare::Binary, 3},
        {4, "abc", "", Compare::Binary, 4},
        {5, "abc", "", Compare::Binary, 0},
        {1, "", "", Compare::Binary, 0},
        {1, "", "a", Compare::Binary, 0},
        {1, "abc", "abcd", Compare::Binary, 0},
        {1, "Hola MUNDO", "mundo", Compare::Binary, 0},
        {1, "Hola MUNDO", "mundo", Compare::Text, 6},
        {1, "CAMIÓN rojo", "camión", Compare::Text, 1},
        {1, "CAMIÓN rojo", "camion", Compare::Text, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.start << " '" << r.s << "' '" << r.find << "'");
        // Compare::Text ignores case but not accents: "camión" is found in "CAMIÓN rojo", "camion"
        // is not.
        EXPECT_EQ(InStr(r.start, r.s, r.find, r.cmp), r.out);
    }
}

TEST(Strings, InStrRevEdges) {
    // Start is the last character a match may cover, not the last one where it may begin. In
    // "abcabc" with start 5, the "bc" at 5 would reach character 6, so the answer is 2. A start
    // beyond the text gives 0, and an empty needle gives start, or the length for -1.
    const struct { const char* s; const char* find; long start; long out; } rows[] = {
        {"abcabc", "bc", -1, 5}, {"abcabc", "bc", 5, 2}, {"abcabc", "bc", 6, 5}, {"abcabc", "bc", 7, 0},
        {"abcabc", "", -1, 6},   {"abcabc", "", 3, 3},   {"", "a", -1, 0},      {"abc", "x", -1, 0},
        {"ab", "abc", -1, 0},    {"a\\b\\c", "\\", -1, 4},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.s << " " << r.find << " " << r.start);
        EXPECT_EQ(InStrRev(r.s, r.find, r.start), r.out);
    }
    EXPECT_EQ(InStrRev("xABxab", "ab", -1, Compare::Text), 5);
}

TEST(Strings, TrimRemovesBlanksOnly) {
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(LTrim("  a "), "a ");
    EXPECT_EQ(RTrim("  a "), "  a");
    // A tab is no blank for the trims, although Val skips tabs and line feeds before a number.
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");
    EXPECT_EQ(Trim("    "), "");
    EXPECT_EQ(Trim(""), "");
}

TEST(Strings, CaseMappingCoversAccentedLetters) {
    // The capital of "ÿ" (U+00FF) is U+0178, so the fixed distance of 32 that serves "ñ" and "ú"
    // doesn't reach it.
    EXPECT_EQ(UCase("ñandú camión ÿ œ"), "ÑANDÚ CAMIÓN Ÿ Œ");
    EXPECT_EQ(LCase("ÑANDÚ CAMIÓN Ÿ Œ"), "ñandú camión ÿ œ");
    EXPECT_EQ(UCase("ß € 1x"), "ß € 1X");
    // A lone F1 byte is not valid UTF-8. It passes through unchanged and is not taken for a
    // Latin-1 "ñ".
    EXPECT_EQ(UCase("\xF1"), "\xF1");
    EXPECT_EQ(UCase("id ñu"), "ID ÑU");
    EXPECT_EQ(LCase("V_MA_ARTICULOS"), "v_ma_articulos");
    EXPECT_TRUE(EqualsNoCase("Ñandú", "ÑANDÚ"));
    EXPECT_TRUE(EqualsNoCase("", ""));
    EXPECT_FALSE(EqualsNoCase("Ñandu", "ÑANDÚ"));
    EXPECT_FALSE(EqualsNoCase("abc", "abcd"));
    // The default comparison goes by character code, so "a" (97) sorts after "B" (66).
    // Compare::Text folds the case first and reverses the answer.
    EXPECT_EQ(StrComp("a", "B"), 1);
    EXPECT_EQ(StrComp("a", "B", Compare::Text), -1);
    EXPECT_EQ(StrComp("Ñ", "ñ", Compare::Text), 0);
    EXPECT_EQ(StrComp("ab", "abc"), -1);
    // FindNoCase answers with a byte offset from 0, unlike InStr. In "Año AÑO" the second word is
    // at 5, because "Año " takes five bytes.
    EXPECT_EQ(FindNoCase("select TOP 1 * from T", "top "), 7u);
    EXPECT_EQ(FindNoCase("Año AÑO", "año", 1), 5u);
    EXPECT_EQ(FindNoCase("abc", "x"), std::string_view::npos);
    EXPECT_EQ(FindNoCase("ÉE", "e"), 2u);
    EXPECT_EQ(FindNoCase("ñA", "a", 1), 2u);  // from inside "ñ"
    EXPECT_EQ(FindNoCase("\xE9x WHERE", "where", 0), 3u);
    EXPECT_EQ(FindNoCase("ab", "abc"), std::string_view::npos);
    // A start beyond the text is an ordinary miss, not an exception.
    EXPECT_EQ(FindNoCase("ab", "b", 3), std::string_view::npos);
}

TEST(Strings, ReplaceSplitJoin) {
    EXPECT_EQ(Replace("Hola HOLA hola", "hola", "x", 1, -1, Compare::Text), "x x x");
    EXPECT_EQ(Replace("Hola HOLA hola", "hola", "x"), "Hola HOLA x");
    EXPECT_EQ(Replace("a,b,c", ",", "."), "a.b.c");
    EXPECT_EQ(Replace("a,b,c", ",", ".", 1, 1), "a.b,c");
    EXPECT_EQ(Replace("a,b,c", ",", ".", 3), "b.c");   // the text before start is dropped
    // An empty needle leaves the text as it is; otherwise it would match at every position.
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    EXPECT_EQ(Replace("abc", "b", "x", 9), "");
    // The search goes left to right and resumes after each match: the first two letters become "b"
    // and the single "a" left over cannot match.
    EXPECT_EQ(Replace("aaa", "aa", "b"), "ba");
    // The inserted text is not searched again, or doubling a quote would never end.
    EXPECT_EQ(Replace("O'Brien", "'", "''"), "O''Brien");
    EXPECT_EQ(Replace("ÑañA", "ñ", "n", 1, -1, Compare::Text), "nanA");
    // Plain-letter needles over accented and invalid text: "É" is no "e",
    // invalid bytes stay, and start counts characters.
    EXPECT_EQ(Replace("WHERE Éxito where\xC3 eXITO", "e", "_", 1, -1, Compare::Text), "WH_R_ Éxito wh_r_\xC3 _XITO");
    EXPECT_EQ(Replace("ñandú WHERE x", "where ", "", 3, -1, Compare::Text), "ndú x");
    EXPECT_EQ(Replace("a\xFF" "b\xFF" "B", "B", "c", 1, 1, Compare::Text), "a\xFF" "c\xFF" "B");
    EXPECT_EQ(Replace("a\xFF" "b\xFF" "B", "B", "c"), "a\xFF" "b\xFF" "c");

    using V = std::vector<std::string>;
    // Empty fields are kept. The extra parentheses stop the macro from taking the commas inside
    // the braces as separators of its own arguments.
    EXPECT_EQ(Split("a,b,,c", ","), (V{"a", "b", "", "c"}));
    // The limit counts the resulting pieces, so the last one keeps the rest unsplit.
    EXPECT_EQ(Split("a,b,c", ",", 2), (V{"a", "b,c"}));
    EXPECT_EQ(Split("a,b,c", ",", 0), V{});
    // An empty text has no pieces at all, while a text that is just the delimiter has two empty
    // ones.
    EXPECT_EQ(Split("", ","), V{});
    EXPECT_EQ(Split("abc", ""), V{"abc"});
    EXPECT_EQ(Split(",", ","), (V{"", ""}));
    EXPECT_EQ(Split("1|2", "|"), (V{"1", "2"}));
    EXPECT_EQ(Split("aXbxc", "x", -1, Compare::Text), (V{"a", "b", "c"}));
    EXPECT_EQ(Join({"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(Join({}, ","), "");
    EXPECT_EQ(Space(3), "   ");
    // The first character is repeated whole, both bytes of "ñ", and the rest of the argument is
    // ignored.
    EXPECT_EQ(String(3, "ñx"), "ñññ");
    EXPECT_EQ(String(0, "x"), "");
}

TEST(Strings, ValReadsTheLeadingNumber) {
    // Blanks between digits are skipped, so "1 2 3" is 123. "&HFFFF" fits 16 bits and reads as a
    // signed value, -1, while the longer "&hFFFFF" is 1048575. An exponent mark may be "D", and
    // one without digits is dropped, so "1e" is 1.
    const struct { const char* in; double out; const char* text; } rows[] = {
        {"  12abc", 12, "12"},   {"0012", 12, "12"},       {"1 2 3", 123, "123"},      {"-1.5e2", -150, "-150"},
        {"&HFFFF", -1, "-1"},    {"&H10", 16, "16"},       {"&hFFFFF", 1048575, "1048575"}, {"&O17", 15, "15"},
        {"1,5", 1, "1"},         {".5", 0.5, "0.5"},       {"", 0, "0"},               {"abc", 0, "0"},
        {"1e", 1, "1"},          {"-", 0, "0"},            {"--5", 0, "0"},            {"1.2.3", 1.2, "1.2"},
        {" \t\n7", 7, "7"},      {"1.50", 1.5, "1.5"},     {"2D3", 2000, "2000"},      {"+4", 4, "4"},
        {"12:30", 12, "12"},     {"0.1", 0.1, "0.1"},      {"-0", 0, "0"},             {"1e-5", 0.00001, "0.00001"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.in);
        EXPECT_EQ(Val(r.in), r.out);
        // The text form has no exponent and no trailing zeros: "2D3" gives "2000" and "1.50" gives
        // "1.5".
        EXPECT_EQ(LeadingNumberText(r.in), r.text);
    }
    // A value too small for a double becomes 0, but one too large raises an error.
    EXPECT_EQ(Val("1e-400"), 0);
    EXPECT_EQ(ErrorOf([] { Val("1e400"); }), err::Overflow);
}

// The Val-style reading that also takes the workstation's decimal separator:
// "." everywhere, "," too where it is the decimal separator; never a group.
TEST(Strings, ValWithTheWorkstationsDecimalSeparator) {
    // The second separator ends the number whichever it is. With a decimal comma, "1.000,5" takes
    // the point as its decimal point and stops at the comma, giving 1.
    const struct { const char* in; double point; double comma; } rows[] = {
        {"0.10", 0.1, 0.1},  {"0,25", 0, 0.25},  {"1,5", 1, 1.5},     {"1.5", 1.5, 1.5},   {"1.000", 1, 1},
        {"1.000,5", 1, 1},   {" 2,5x", 2, 2.5},  {"-0,5", 0, -0.5},   {"1,2,3", 1, 1.2},   {"abc", 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.in);
        EXPECT_EQ(Val(r.in, "."), r.point);
        EXPECT_EQ(Val(r.in, ","), r.comma);
    }
    // The result is written with a point even when a comma was read.
    EXPECT_EQ(LeadingNumberText("12,50", ","), "12.5");
}

TEST(Strings, LikeOperator) {
    // "?" takes one character, not one byte, so it covers "ñ". A hyphen at the end of a list
    // stands for itself, and an empty list matches nothing and uses up no character. For "*abd"
    // the matcher must go back after failing at the first "abc" and try later places.
    const struct { const char* text; const char* pattern; bool out; } rows[] = {
        {"aBBBa", "a*a", true},   {"F", "[A-Z]", true},     {"F", "[!A-Z]", false},   {"a2a", "a#a", true},
        {"aM5b", "a[L-P]#[!c-e]", true}, {"BAT123khg", "B?T*", true}, {"CAT123khg", "B?T*", false},
        {"", "*", true},          {"", "", true},           {"a", "", false},         {"abc", "a?", false},
        {"a*b", "a[*]b", true},   {"axb", "a[*]b", false},  {"ñu", "?u", true},       {"x-", "x[a-]", true},
        {"abcabd", "*abd", true}, {"ab", "a[]b", true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.text << " Like " << r.pattern);
        EXPECT_EQ(LikeText(r.text, r.pattern), r.out);
    }
    EXPECT_TRUE(LikeText("ÑANDÚ", "ñand*", Compare::Text));
    EXPECT_FALSE(LikeText("ÑANDÚ", "ñand*"));
    // An unclosed bracket raises an error and does not count as a mismatch.
    EXPECT_EQ(ErrorOf([] { LikeText("a", "[a"); }), err::InvalidPatternString);
}

// InStr on a plain ASCII text searches its bytes; every start, case and
// comparison agrees with a search character by character.
TEST(Strings, InStrOnAsciiTextAgreesWithACharacterSearch) {
    auto reference = [](long start, const std::string& s, const std::string& find, Compare compare) -> long {
        const long n = static_cast<long>(s.size()), m = static_cast<long>(find.size());
        // This check comes before the one for an empty needle, so that an empty needle in an empty
        // text gives 0, as in InStrEdges.
        if (n == 0 || start > n + 1) return 0;
        if (m == 0) return start;
        auto same = [&](char a, char b) {
            if (compare == Compare::Binary) return a == b;
            // The casts are needed because tolower is undefined for a negative char value.
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        };
        // The index runs from 0 and the answer from 1. A needle longer than the text fails the
        // condition at once and gives 0.
        for (long i = start - 1; i + m <= n; ++i) {
            long k = 0;
            while (k < m && same(s[static_cast<size_t>(i + k)], find[static_cast<size_t>(k)])) ++k;
            if (k == m) return i + 1;
        }
        return 0;
    };
    std::mt19937 rng(29);
    // Few distinct characters, letters in both cases among them, make matches frequent enough to
    // be compared as well as misses.
    const std::string alphabet = "aAbB @_";
    auto randomText = [&](size_t maxLen) {
        std::string t(std::uniform_int_distribution<size_t>(0, maxLen)(rng), ' ');
        for (char& c : t) c = alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(rng)];
        return t;
    };
    for (int k = 0; k < 20000; ++k) {
        const std::string s = randomText(8), find = randomText(3);
        // Texts have at most 8 characters, so a start of 10 or 11 lies beyond the last valid place
        // of 9.
        const long start = std::uniform_int_distribution<long>(1, 11)(rng);
        for (const Compare compare : {Compare::Binary, Compare::Text}) {
            ASSERT_EQ(InStr(start, s, find, compare), reference(start, s, find, compare))
                << start << " '" << s << "' '" << find << "'";
        }
    }
    // A character that is not ASCII is never found in an ASCII text.
    EXPECT_EQ(InStr("abc e", "é", Compare::Text), 0);
    EXPECT_EQ(InStr("ABC", "\xC3", Compare::Text), 0);
    // "DÚ" is at character 4, though at byte position 5, since "ñ" takes two bytes.
    EXPECT_EQ(InStr("ñandú", "DÚ", Compare::Text), 4);
}

// The case of a plain ASCII text is changed in place; every ASCII character
// maps as it does after a character that is not ASCII.
TEST(Strings, CaseOfAsciiTextMapsAsCharacterByCharacter) {
    std::string ascii;
    for (int c = 1; c < 0x80; ++c) ascii += static_cast<char>(c);
    // The leading "é" keeps the second text from being plain ASCII. Its capital also takes two
    // bytes, which substr(2) cuts off before comparing.
    EXPECT_EQ(UCase(ascii), UCase("é" + ascii).substr(2));
    EXPECT_EQ(LCase(ascii), LCase("É" + ascii).substr(2));
    EXPECT_EQ(UCase("Precio1 ñ"), "PRECIO1 Ñ");
    EXPECT_EQ(LCase("IDARTICULO"), "idarticulo");
}
