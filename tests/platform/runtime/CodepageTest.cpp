/*
 * Checks the mapping between UTF-8 text, code points and single bytes of code page 1252 in both
 * directions, then Chr and Asc on single characters. What has no byte in the page must turn into a
 * question mark, and bad arguments must raise an error.
 */
#include <gtest/gtest.h>

#include "runtime/Codepage.h"
#include "runtime/Errors.h"

using namespace vb;

TEST(Codepage, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    // Windows-1252 leaves five byte values undefined, such as 0x81; they too need a code point of
    // their own, or the way back would lose them.
    const std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_EQ(Utf8ToCp1252(utf8), all);
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(CodePointToCp1252(Cp1252ToCodePoint(static_cast<unsigned char>(b))), b);
    }
}

TEST(Codepage, SpanishLettersAndTheEuro) {
    const struct { const char* utf8; const char* cp1252; } rows[] = {
        {"ñ", "\xF1"}, {"Ñ", "\xD1"}, {"á", "\xE1"}, {"É", "\xC9"}, {"ü", "\xFC"}, {"€", "\x80"},
        {"“x”", "\x93x\x94"}, {"Año 2026 – $5", "A\xF1o 2026 \x96 $5"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.utf8);
        EXPECT_EQ(Utf8ToCp1252(r.utf8), r.cp1252);
        EXPECT_EQ(Cp1252ToUtf8(r.cp1252), r.utf8);
    }
}

TEST(Codepage, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1252("a→b"), "a?b");
    EXPECT_EQ(Utf8ToCp1252("漢字"), "??");
    // Replacement goes by character: four UTF-8 bytes give one mark.
    EXPECT_EQ(Utf8ToCp1252("😀"), "?");
    EXPECT_EQ(Utf8ToCp1252("a\xF1z"), "a?z");   // a stray byte is not valid UTF-8
    EXPECT_EQ(CodePointToCp1252(0x2192), -1);
}

TEST(Codepage, ChrAndAsc) {
    EXPECT_EQ(Chr(65), "A");
    EXPECT_EQ(Chr(241), "ñ");
    EXPECT_EQ(Chr(128), "€");
    EXPECT_EQ(Chr(13), "\r");
    EXPECT_EQ(Asc("ñandú"), 241);
    EXPECT_EQ(Asc("€"), 128);
    EXPECT_EQ(Asc("→"), '?');
    // std::function gives the three lambdas the one type the list needs.
    for (const auto& call : {std::function<void()>([] { Chr(256); }), std::function<void()>([] { Chr(-1); }),
                             std::function<void()>([] { Asc(""); })}) {
        try {
            call();
            ADD_FAILURE();
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), err::InvalidProcedureCall);
        }
    }
}
