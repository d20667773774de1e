/*
 * Checks the text and conversion helpers of ClsUtilidades directly, without a host or a form:
 * aligning codes, reading numbers, cutting and replacing text, splitting paths and encoding. The
 * tests build their own object and mostly compare inputs with expected results. Reading a number
 * from text depends on the current locale, so the tests that do so install a ScopedLocale first.
 */
#include <gtest/gtest.h>

#include <regex>

#include "runtime/Locale.h"
#include "suite/ClsUtilidades.h"

namespace suite {
namespace {

TEST(SuiteFormatoCodigo, RightAlignsToTheWidthWithoutCuttingOrTrimming) {
    ClsUtilidades util;
    // Blanks are added on the left up to the width, which counts characters: "Ñu" gets two blanks
    // for width 4 although Ñ takes two bytes in UTF-8. A longer code stays whole, and a code made
    // of blanks alone comes back empty, not padded.
    const struct { const char* code; long width; std::string out; } rows[] = {
        {"12", 4, "  12"},
        {"A12", 25, std::string(22, ' ') + "A12"},
        {"1234", 4, "1234"},
        {"12345", 4, "12345"},
        {"  12", 4, "  12"},
        {"Ñu", 4, "  Ñu"},
        {"", 4, ""},
        {"    ", 4, ""},
        {"", 25, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string("'") + r.code + "' to " + std::to_string(r.width));
        // A string_view cannot be written back to, so this call tests the returned value alone.
        // Passing a std::string variable also changes that variable, as a later test shows.
        EXPECT_EQ(util.FormatoCodigo(std::string_view(r.code), r.width), r.out);
    }
}

TEST(SuiteFormatoCodigo, DefaultWidthIsFourAndKeepsStoredArticleIds) {
    ClsUtilidades util;
    EXPECT_EQ(util.FormatoCodigo("7"), "   7");
    // 22 blanks and 3 characters make 25, more than the default width of 4, so the stored id must
    // come back with its leading blanks intact.
    std::string stored = std::string(22, ' ') + "A12";
    EXPECT_EQ(util.FormatoCodigo(std::string_view(stored)), stored);
}

TEST(SuiteFormatoCodigo, WritesBackIntoTheCallersVariable) {
    ClsUtilidades util;
    std::string code = "15";
    EXPECT_EQ(util.FormatoCodigo(code, 4), "  15");
    EXPECT_EQ(code, "  15");
}

TEST(SuiteConversiones, ReadTheWorkstationNumberFormat) {
    ClsUtilidades util;
    // One text with its result in three types. The currency column is written with a point
    // whatever the locale. Whole numbers round halves to the even neighbour, so 12.5 gives 12 and
    // 13.5 gives 14. Text that is not a number as a whole gives 0, so "12abc" does not yield 12.
    struct Row { const char* text; const char* currency; double dbl; int32_t whole; };
    const Row comma[] = {
        {"1.234,56", "1234.56", 1234.56, 1235},
        {" 12,5 ", "12.5", 12.5, 12},
        {"13,5", "13.5", 13.5, 14},
        {"-3", "-3", -3, -3},
        {"", "0", 0, 0},
        {"abc", "0", 0, 0},
        {"12abc", "0", 0, 0},
    };
    // Currency keeps four decimals, so 0.00005 lies halfway between 0.0000 and 0.0001 and goes to
    // the even 0.0000, while the double keeps the value.
    const Row point[] = {
        {"1,234.56", "1234.56", 1234.56, 1235},
        {"12.5", "12.5", 12.5, 12},
        {"0.00005", "0.0000", 0.00005, 0},
        {"", "0", 0, 0},
    };
    // The arrays differ in length and so in type; copying them into vectors gives both pairs the
    // one type that the initializer list needs.
    for (const auto& [locale, rows] : {std::pair{vb::Locale::esAR(), std::vector<Row>(std::begin(comma), std::end(comma))},
                                       std::pair{vb::Locale::enUS(), std::vector<Row>(std::begin(point), std::end(point))}}) {
        vb::ScopedLocale use(locale);
        for (const auto& r : rows) {
            SCOPED_TRACE(locale.name + " '" + r.text + "'");
            EXPECT_EQ(util.ConvierteAMoneda(r.text), vb::Currency::fromText(r.currency));
            EXPECT_DOUBLE_EQ(util.ConvierteADoble(r.text), r.dbl);
            EXPECT_EQ(util.ConvierteAEntero(r.text), r.whole);
        }
    }
}

TEST(SuiteConversiones, NullGivesZeroNumbersStayExactOverflowRaises6) {
    ClsUtilidades util;
    EXPECT_EQ(util.ConvierteAMoneda(vb::Null), vb::Currency{});
    EXPECT_EQ(util.ConvierteAEntero(vb::Variant()), 0);
    EXPECT_EQ(util.ConvierteAMoneda(vb::Currency::fromText("0.0001")), vb::Currency::fromText("0.0001"));
    EXPECT_EQ(util.ConvierteAMoneda(2.5), vb::Currency::fromText("2.5"));
    vb::ScopedLocale use(vb::Locale::enUS());
    try {
        // The text is a valid number but far beyond the range of Currency, so it raises error 6
        // and does not fall back to 0 as unreadable text does.
        util.ConvierteAMoneda("1E30");
        FAIL() << "no error";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.Number(), 6);
    }
}

TEST(SuiteValorCampo, NullReadsAsEmptyTextOtherValuesKeepTheirType) {
    ClsUtilidades util;
    EXPECT_EQ(util.ValorCampo(vb::Null), vb::Variant(""));
    EXPECT_EQ(util.ValorCampo(vb::Variant()), vb::Variant(""));
    EXPECT_EQ(util.ValorCampo(int32_t{5}), vb::Variant(int32_t{5}));
    EXPECT_EQ(util.ValorCampo("  x "), vb::Variant("  x "));
}

TEST(SuiteTextos, AlignCutCountAndReplace) {
    ClsUtilidades util;
    EXPECT_EQ(util.AlineaDerecha("7", 12), std::string(11, ' ') + "7");
    EXPECT_EQ(util.AlineaDerecha("123456", 3), "123456");
    EXPECT_EQ(util.RecortaTexto("Descripción", 9), "Descripci");
    // The length counts characters: the three kept here take four bytes in UTF-8, and a cut by
    // bytes would give "ña".
    EXPECT_EQ(util.RecortaTexto("ñandú", 3), "ñan");
    EXPECT_EQ(util.RecortaTexto("abc", 0), "");
    // Runs of blanks, tabs and line ends separate words and add none at the edges, which leaves
    // select, x, from and t.
    EXPECT_EQ(util.CuentaPalabras("  select  x from\tt\r\n"), 4);
    EXPECT_EQ(util.CuentaPalabras("LEN"), 1);
    EXPECT_EQ(util.CuentaPalabras("   "), 0);
    EXPECT_EQ(util.QuitaCaracteres("1.234,5|", ".", ",", "|"), "12345");
    EXPECT_EQ(util.QuitaCaracteres("a-b", "", "-"), "ab");
    EXPECT_EQ(util.ReemplazaTexto("a'b'c", "'", "''"), "a''b''c");
    // The scan goes from left to right without overlap: the first two letters become b and the
    // third stays. An empty search text, as in the next line, leaves the input unchanged.
    EXPECT_EQ(util.ReemplazaCadena("aaa", "aa", "b"), "ba");
    EXPECT_EQ(util.ReemplazaTexto("abc", "", "x"), "abc");
    EXPECT_EQ(util.LimpiaTexto("\t x y \r\n"), "x y");
    EXPECT_TRUE(util.ExisteEnLista("id", {"Codigo", "Cuenta", "ID"}));
    // An item has to match as a whole, so the beginning of Codigo is not enough.
    EXPECT_FALSE(util.ExisteEnLista("Co", {"Codigo", "Cuenta", "ID"}));
}

TEST(SuiteRutas, SeparatorAndParts) {
    ClsUtilidades util;
    EXPECT_EQ(util.AgregaBarra("/opt/var"), "/opt/var/");
    EXPECT_EQ(util.AgregaBarra("/opt/var/"), "/opt/var/");
    EXPECT_EQ(util.AgregaBarra(""), "");
    std::string carpeta, nombre, extension, archivo;
    // The path is cut at the last slash and the name at its last point. The folder keeps its
    // slash, while the extension loses its point.
    util.SeparaRuta("/img/foto.final.JPG", carpeta, nombre, extension, archivo);
    EXPECT_EQ(carpeta, "/img/");
    EXPECT_EQ(nombre, "foto.final");
    EXPECT_EQ(extension, "JPG");
    EXPECT_EQ(archivo, "foto.final.JPG");
    // The same variables are passed again, so folder and extension must be emptied and not left
    // from the first path.
    util.SeparaRuta("foto", carpeta, nombre, extension, archivo);
    EXPECT_EQ(carpeta, "");
    EXPECT_EQ(nombre, "foto");
    EXPECT_EQ(extension, "");
}

TEST(SuiteCodificacion, RoundTripsIntoSafeCharacters) {
    ClsUtilidades util;
    const std::regex safe("[0-9A-F]*");
    for (const char* text : {"", "clave", "Contraseña €", "a|b,c;d = e", " con blancos "}) {
        SCOPED_TRACE(text);
        std::string encoded = util.CodificaTexto(text);
        EXPECT_TRUE(std::regex_match(encoded, safe)) << encoded;
        EXPECT_EQ(util.CodificaTexto(text), encoded);
        // Empty text is left out because its encoded form may be empty as well.
        if (*text) {
            EXPECT_NE(encoded, text);
        }
        EXPECT_EQ(util.DecodificaTexto(encoded), text);
    }
    // Text that is not in the encoded form comes back unchanged; the letters here lie outside the
    // hexadecimal digits.
    EXPECT_EQ(util.DecodificaTexto("texto plano"), "texto plano");
}

}  // namespace
}  // namespace suite
