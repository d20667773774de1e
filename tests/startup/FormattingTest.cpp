/*
 * Checks the money, yes/no word, duration, file copy and Oracle SQL helpers against tables of
 * inputs and expected results. The money tests pin a locale, set the global gCantidadDecimales
 * where the decimals argument is -1, and compare FmtMoneda with literal texts or with
 * RedondeoExacto and EnLocale, a reference that works on decimal digits alone. The formatted text
 * is then read back as a Currency or a double, because callers use FmtMoneda for rounding as well
 * as for display. The file tests work in a temporary directory, and the Oracle test swaps the
 * connection text of the shared gDB().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>

#include "database/DB_Dll.h"
#include "runtime/Errors.h"
#include "runtime/Locale.h"
#include "startup/Configuration.h"
#include "startup/Formatting.h"
#include "suite/Suite.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct MoneyRow {
    const char* amount;
    int decimals;
    int miles;
    int ancho;
    // Some rows point this at the buffer of a temporary std::string. That buffer lives until the
    // end of the full expression, so the row list has to be written inside the CheckRows call;
    // rows kept in a named vector would hold dangling pointers.
    const char* out;
};

void CheckRows(const std::vector<MoneyRow>& rows) {
    for (const auto& r : rows) {
        // The loop runs many rows through one EXPECT_EQ, so the trace is what tells which amount,
        // decimals, grouping and width failed.
        SCOPED_TRACE(std::string(r.amount) + " / " + std::to_string(r.decimals) + " / " + std::to_string(r.miles) +
                     " / " + std::to_string(r.ancho));
        EXPECT_EQ(FmtMoneda(r.amount, r.decimals, static_cast<int16_t>(r.miles), static_cast<int16_t>(r.ancho)),
                  r.out);
    }
}

class FmtMonedaTest : public ::testing::Test {
protected:
    // gCantidadDecimales is a global that FmtMoneda reads when decimals is -1. A value left behind
    // by one test would change the digits in the next.
    void TearDown() override { gCantidadDecimales.clear(); }
};

TEST_F(FmtMonedaTest, PointLocale) {
    vb::ScopedLocale pin(vb::Locale::enUS());
    // A half looks at the last kept digit: 0.125 keeps 0.12 because 2 is even, while 0.375 goes
    // from 0.37 to 0.38 because 7 is odd. 1.015 must give 1.02 although the nearest double lies
    // slightly below the half, so rounding has to work on the decimal value. -0.001 loses its sign
    // once it rounds to zero. For width 30 the expected text is 21 spaces plus the 4 characters of
    // 5.00, which makes 25.
    CheckRows({
        {"1234.5", 2, 0, 0, "1234.50"},
        {"1234.5", 2, 1, 0, "1,234.50"},
        {"123456789012.34", 2, 1, 0, "123,456,789,012.34"},
        {"-1234.567", 2, 1, 0, "-1,234.57"},
        {"-0.001", 2, 0, 0, "0.00"},
        {"0.5", 3, 0, 0, "0.500"},
        {"7", 6, 0, 0, "7.000000"},
        // Halves go to the even digit, on the exact decimal value.
        {"0.125", 2, 0, 0, "0.12"},
        {"0.375", 2, 0, 0, "0.38"},
        {"1.015", 2, 0, 0, "1.02"},
        {"2.675", 2, 0, 0, "2.68"},
        {"12.5", -2, 0, 0, "12"},
        {"13.5", -2, 0, 0, "14"},
        {"2.5", -2, 0, 0, "2"},
        {"3.5", -2, 0, 0, "4"},
        {"1234567", -2, 1, 0, "1,234,567"},
        // The currency's end of range rounds without overflowing.
        {"922337203685477.5807", -2, 0, 0, "922337203685478"},
        {"-922337203685477.5808", 2, 1, 0, "-922,337,203,685,477.58"},
        // 0: the locale's currency digits.
        {"2.5", 0, 0, 0, "2.50"},
        // Width: right-aligned, at most 25.
        {"5", 2, 0, 8, "    5.00"},
        {"5", 2, 0, 30, std::string(21, ' ').append("5.00").c_str()},
        // -3: untouched, even when no number.
        {"abc", -3, 1, 10, "abc"},
        {" 1.239 ", -3, 0, 0, " 1.239 "},
    });
}

// Both separators swap roles here: the comma is read and written as the decimal mark and the point
// groups thousands, so 1234,5 becomes 1.234,50. Rounding must not depend on the locale, so 1,015
// still gives 1,02 and 12,5 still gives 12.
TEST_F(FmtMonedaTest, CommaLocale) {
    vb::ScopedLocale pin(vb::Locale::esAR());
    CheckRows({
        {"1234,5", 2, 0, 0, "1234,50"},
        {"1234,5", 2, 1, 0, "1.234,50"},
        {"1,015", 2, 0, 0, "1,02"},
        {"12,5", -2, 0, 0, "12"},
        {"13,5", -2, 0, 0, "14"},
        {"1234", -2, 1, 0, "1.234"},
        {"-2,5", 0, 0, 0, "-2,50"},
        {"5", 2, 0, 30, std::string(21, ' ').append("5,00").c_str()},
    });
}

// With -1 the digits come from the number at the start of the configured text, so "3 decimales"
// counts as 3 and 1.2346 becomes 1.235. A configured 0, an empty text and a text without a number
// fall back to the two digits of the locale, giving 1.23.
TEST_F(FmtMonedaTest, ConfiguredDecimalsOrTheLocalesDigits) {
    vb::ScopedLocale pin(vb::Locale::enUS());
    const struct {
        const char* configured;
        const char* out;
    } rows[] = {{"3", "1.235"}, {"3 decimales", "1.235"}, {"1", "1.2"}, {"0", "1.23"}, {"", "1.23"}, {"x", "1.23"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.configured);
        gCantidadDecimales = r.configured;
        EXPECT_EQ(FmtMoneda("1.2346", -1), r.out);
    }
}

// 10,005 lies halfway between 10,00 and 10,01; the last kept digit 0 is even, so the text is 10,00
// and reads back as exactly 10.
TEST_F(FmtMonedaTest, RoundingIdiomReadsBackAsTheRoundedCurrency) {
    vb::ScopedLocale pin(vb::Locale::esAR());
    gCantidadDecimales = "2";
    const vb::Currency c = vb::Currency::fromLocaleText(FmtMoneda("10,005", -1, 0, 0), vb::Locale::current());
    EXPECT_EQ(c, vb::Currency::fromText("10"));
}

// Half to even on the exact decimal digits of a "."-text, to exactly n
// decimals; an independent reference for FmtMoneda.
std::string RedondeoExacto(std::string texto, int n) {
    // The sign is taken off first so that the carry and the zero stripping below see digits alone;
    // it is put back at the end unless the result is zero.
    const bool negativo = texto[0] == '-';
    if (negativo) texto.erase(0, 1);
    const size_t punto = texto.find('.');
    std::string entera = texto.substr(0, punto);
    std::string fraccion = punto == std::string::npos ? "" : texto.substr(punto + 1);
    // With no more than n decimals there is nothing to round, and zeros fill the fraction: 0.5
    // with n = 3 becomes 0.500.
    if (static_cast<int>(fraccion.size()) <= n) {
        fraccion.append(static_cast<size_t>(n) - fraccion.size(), '0');
    } else {
        // The digits are split after the n-th decimal, with the kept ones joined into one string
        // so that a carry can run from the fraction into the integer part. For 2.675 and n = 2,
        // digitos is 267 and resto is 5.
        std::string resto = fraccion.substr(static_cast<size_t>(n));
        std::string digitos = entera + fraccion.substr(0, static_cast<size_t>(n));
        bool sube = resto[0] > '5';
        // A leading 5 is an exact half only if zeros alone follow it. Any other later digit puts
        // the value above the half, as in 1.0051 at two decimals; at the exact half, the last kept
        // digit decides and goes up only when odd.
        if (resto[0] == '5')
            sube = resto.find_first_not_of('0', 1) != std::string::npos || (digitos.back() - '0') % 2 == 1;
        if (sube) {
            // Trailing nines turn to zero until a lower digit takes the carry. If all were nines,
            // a 1 goes in front: 99.995 at two decimals gives 9999, then 0000, then 10000, which
            // the split below turns into 100.00.
            int i = static_cast<int>(digitos.size()) - 1;
            while (i >= 0 && digitos[static_cast<size_t>(i)] == '9') digitos[static_cast<size_t>(i--)] = '0';
            if (i < 0) digitos.insert(0, "1");
            else ++digitos[static_cast<size_t>(i)];
        }
        // The cut is counted from the right because the carry may have added a digit on the left.
        // With n = 0 the whole string becomes the integer part and the fraction is empty.
        entera = digitos.substr(0, digitos.size() - static_cast<size_t>(n));
        fraccion = digitos.substr(digitos.size() - static_cast<size_t>(n));
    }
    // The bound leaves the last digit in place, so an integer part made of zeros alone keeps one
    // of them; without it the npos result would erase the whole string.
    entera.erase(0, std::min(entera.find_first_not_of('0'), entera.size() - 1));
    if (entera.empty()) entera = "0";
    // A negative amount that rounds to zero is written without a sign: -0.0001 at three decimals
    // gives 0.000. With n = 0 the fraction is empty and the integer part alone decides.
    const bool cero = entera == "0" && fraccion.find_first_not_of('0') == std::string::npos;
    return (negativo && !cero ? "-" : "") + entera + (n > 0 ? "." + fraccion : "");
}

// The reference in the locale: its decimal separator and, when asked, its
// group separator every three digits.
std::string EnLocale(const std::string& texto, const vb::Locale& locale, bool miles) {
    // The sign is set aside before grouping, otherwise it would count as a digit and -123 would
    // come out as -,123.
    const bool negativo = texto[0] == '-';
    const std::string sinSigno = negativo ? texto.substr(1) : texto;
    const size_t punto = sinSigno.find('.');
    std::string entera = sinSigno.substr(0, punto);
    if (miles) {
        // Separators go in from right to left, so an insertion does not move the positions still
        // to come: 1234567 takes one at 4 and then one at 1. Stopping at i > 0 keeps a three-digit
        // number free of a leading separator.
        for (int i = static_cast<int>(entera.size()) - 3; i > 0; i -= 3)
            entera.insert(static_cast<size_t>(i), locale.groupSeparator);
    }
    return (negativo ? "-" : "") + entera +
           (punto == std::string::npos ? "" : locale.decimalSeparator + sinSigno.substr(punto + 1));
}

TEST_F(FmtMonedaTest, EveryDecimalsArgumentRoundsHalfToEvenAndReadsBackExactly) {
    // The amounts have at most four decimals, so a Currency holds them exactly. The largest ones
    // are chosen so that their rounded values still fit: -922337203685477.4999 at one decimal
    // becomes -922337203685477.5, just inside the lower limit of -922337203685477.5808.
    const char* const importes[] = {
        "0",       "0.5",        "1.5",      "2.5",        "-2.5",       "0.125",          "0.375",
        "-0.125",  "1.005",      "1.015",    "1.0049",     "1.0051",     "2.675",          "12.3456",
        "-12.3455", "99.995",    "-99.995",  "9999.9999",  "0.0001",     "-0.0001",        "1234567.8950",
        "123456789.455", "-5000000.0005", "922337203685476.5", "-922337203685476.5", "-922337203685477.4999",
    };
    // Decimals argument, configured gCantidadDecimales, working decimals.
    const struct {
        int decimales;
        const char* configurados;
        // This is the digit count handed to the reference, worked out by hand from the two columns
        // before it: -1 takes the configured digits or else the locale's 2, -2 means none, and 0
        // means the locale's 2.
        int n;
    } modos[] = {{-1, "3", 3}, {-1, "1", 1}, {-1, "", 2}, {-1, "0", 2}, {-2, "", 0}, {0, "", 2},
                 {1, "", 1},   {2, "", 2},   {3, "", 3},  {4, "", 4},   {6, "", 6}};
    for (const vb::Locale& locale : {vb::Locale::enUS(), vb::Locale::esAR()}) {
        vb::ScopedLocale pin(locale);
        for (const auto& m : modos) {
            gCantidadDecimales = m.configurados;
            for (const char* importe : importes) {
                SCOPED_TRACE(locale.decimalSeparator + std::string(" ") + importe + " / " +
                             std::to_string(m.decimales) + " '" + m.configurados + "'");
                // The reference works on the point text and EnLocale translates afterwards, so the
                // expected value takes nothing from the code under test except the separators of
                // the locale.
                const std::string esperado = RedondeoExacto(importe, m.n);
                const std::string entrada = EnLocale(importe, locale, false);
                const std::string texto = FmtMoneda(entrada, m.decimales, 0, 0);
                EXPECT_EQ(texto, EnLocale(esperado, locale, false));
                EXPECT_EQ(FmtMoneda(entrada, m.decimales, 1, 0), EnLocale(esperado, locale, true));
                // The rounding idiom: the text read back is the rounded amount, exactly.
                EXPECT_EQ(vb::Currency::fromLocaleText(texto, locale), vb::Currency::fromText(esperado));
                // No locale is passed here, so this conversion has to read the text with the
                // pinned one; in the comma locale a reader that expected a point would give
                // another amount.
                EXPECT_EQ(vb::Variant(texto).toCurrency(), vb::Currency::fromText(esperado));
                // The same rounding of the amount itself, and its formatting.
                const vb::Currency importeExacto = vb::Currency::fromText(importe);
                // Rounding the Currency directly has to agree with rounding through text,
                // otherwise a sum could differ from the figures shown for it.
                EXPECT_EQ(RedondeaImporte(importeExacto, m.decimales), vb::Currency::fromText(esperado));
                EXPECT_EQ(FmtMoneda(importeExacto, m.decimales, 1, 0), EnLocale(esperado, locale, true));
            }
        }
    }
}

// The lowest accepted decimals argument is -3, so -4 raises error 5. 1E+30 is a number but far
// above the Currency range, so it raises an error instead of counting as 0 like text that is no
// number.
TEST_F(FmtMonedaTest, FailuresReachTheCaller) {
    vb::ScopedLocale pin(vb::Locale::enUS());
    try {
        FmtMoneda("1", -4);
        // FAIL records the failure and leaves the test, so a call that returns normally cannot
        // pass unnoticed.
        FAIL() << "no error";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.Number(), 5);
    }
    EXPECT_THROW(FmtMoneda("1E+30", 2), vb::RuntimeError);
    // Text that is no number counts as 0, as the suite's conversion reads it.
    EXPECT_EQ(FmtMoneda("abc", 2), "0.00");
    EXPECT_THROW(RedondeaImporte(vb::Currency::fromLong(1), -4), vb::RuntimeError);
    // The fifth decimal is already lost in fromText, since a Currency keeps four: 1.23456 becomes
    // 1.2346. With -3 nothing more is rounded.
    EXPECT_EQ(RedondeaImporte(vb::Currency::fromText("1.23456"), -3), vb::Currency::fromText("1.2346"));
}

// A text in neither word list gives the default. "Yes" shows this by following it both ways, and
// blanks do the same. Case is ignored but spaces are not trimmed, so "SI " is unknown and yields
// the default false.
TEST(ValorLogicoTest, WordListsByDefault) {
    const struct {
        const char* text;
        bool defecto;
        bool out;
    } rows[] = {
        {"si", false, true},  {"S", false, true},     {"verdadero", false, true}, {"-1", false, true},
        {"Yes", false, false}, {"Yes", true, true},   {"no", true, false},        {"Falso", true, false},
        {"n", true, false},    {"0", true, false},    {"0", false, false},        {"  ", true, true},
        {"  ", false, false},  {"SI ", false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string("'") + r.text + "' " + (r.defecto ? "true" : "false"));
        // ValorLogico can write to its argument, so it gets a string of its own; the second check
        // in the loop requires non-empty text to come back unchanged, blanks included.
        std::string t = r.text;
        EXPECT_EQ(ValorLogico(t, r.defecto), r.out);
        EXPECT_EQ(t, r.text);
    }
}

// Empty text differs from blanks: it is false even when the default is true, and the caller's
// string is rewritten to "0".
TEST(ValorLogicoTest, EmptyTextIsFalseAndBecomesZero) {
    for (bool defecto : {true, false}) {
        std::string t;
        EXPECT_FALSE(ValorLogico(t, defecto));
        EXPECT_EQ(t, "0");
    }
}

TEST(PicturesTest, DateAndTimePictures) {
    EXPECT_EQ(FormatoFechaHora(), "dd/mm/yy hh:mm");
    EXPECT_EQ(FormatoFecha(), "dd/mm/yy");
    EXPECT_EQ(FormatoHora(), "hh:mm");
}

void Escribe(const fs::path& p, const std::string& bytes) {
    // Binary mode keeps the bytes as given on platforms that translate line ends. The stream
    // closes on return, so the contents are in the file before the next step of the test reads it.
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// The two functions differ on quotes: ExisteArchivo accepts a path wrapped in double quotes, while
// ArchivoExiste takes the quotes as part of the name and finds nothing.
TEST(ArchivosTest, ExistenceTests) {
    testing_support::TempDir dir;
    Escribe(dir / "a b.txt", "x");
    const std::string ruta = (dir / "a b.txt").string();
    const std::string citada = "\"" + ruta + "\"";
    EXPECT_TRUE(ArchivoExiste(ruta));
    EXPECT_TRUE(ExisteArchivo(ruta));
    EXPECT_TRUE(ExisteArchivo(citada));
    EXPECT_FALSE(ArchivoExiste(citada));
    EXPECT_FALSE(ExisteArchivo(dir.Path().string()));  // a folder
    EXPECT_FALSE(ExisteArchivo(""));
    EXPECT_FALSE(ExisteArchivo((dir / "no.txt").string()));
}

TEST(ArchivosTest, CopyIsByteForByte) {
    testing_support::TempDir dir;
    std::string datos(50000, '\0');
    // The values run through 0 to 250 and repeat after 251 bytes. They include zero bytes and line
    // ends, so a copy that stops at a zero or translates text would show, and so would a block
    // written at the wrong place.
    for (size_t i = 0; i < datos.size(); ++i) datos[i] = static_cast<char>(i * 7 % 251);
    Escribe(dir / "origen.bin", datos);
    Escribe(dir / "vacio.bin", "");
    Escribe(dir / "destino.bin", std::string(70000, 'z'));  // longer: must end up exactly the source

    EXPECT_TRUE(CopiaArchivo((dir / "origen.bin").string(), (dir / "destino.bin").string()));
    EXPECT_EQ(testing_support::ReadFile(dir / "destino.bin"), datos);
    EXPECT_TRUE(CopiaArchivo((dir / "vacio.bin").string(), (dir / "nuevo.bin").string()));
    // An assertion is needed here because file_size throws when the file does not exist.
    ASSERT_TRUE(fs::exists(dir / "nuevo.bin"));
    EXPECT_EQ(fs::file_size(dir / "nuevo.bin"), 0u);
    // No temporary file is left behind.
    int archivos = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.Path())) ++archivos;
    // The four are origen.bin, vacio.bin, destino.bin and nuevo.bin; a fifth entry would be a
    // leftover of the copy.
    EXPECT_EQ(archivos, 4);
}

// The source has to be found before the target is opened for writing, since opening it first would
// already have emptied it.
TEST(ArchivosTest, MissingSourceLeavesTheTargetUntouched) {
    testing_support::TempDir dir;
    Escribe(dir / "destino.txt", "previo");
    EXPECT_FALSE(CopiaArchivo((dir / "falta.txt").string(), (dir / "destino.txt").string()));
    EXPECT_EQ(testing_support::ReadFile(dir / "destino.txt"), "previo");
}

TEST(ArchivosTest, CopyOntoItselfIsRefusedAndKeepsTheFile) {
    testing_support::TempDir dir;
    Escribe(dir / "a.txt", "contenido");
    EXPECT_FALSE(CopiaArchivo((dir / "a.txt").string(), (dir / "a.txt").string()));
    // The extra "." makes a different text for the same file, so comparing the two paths as
    // strings is not enough to refuse the copy.
    EXPECT_FALSE(CopiaArchivo((dir / "a.txt").string(), (dir / "." / "a.txt").string()));
    EXPECT_EQ(testing_support::ReadFile(dir / "a.txt"), "contenido");
}

TEST(ArchivosTest, FailedCopyLeavesTheTargetAsItWas) {
    testing_support::TempDir dir;
    Escribe(dir / "a.txt", "nuevo");
    fs::create_directory(dir / "sub");
    Escribe(dir / "sub" / "b.txt", "previo");
    // Without write permission on the folder no entry can be created or replaced in it, while
    // b.txt itself keeps its own permissions. The expected refusal therefore belongs to a copy
    // that needs a new entry beside the target rather than one that writes into it.
    fs::permissions(dir / "sub", fs::perms::owner_read | fs::perms::owner_exec);
    const bool writable = std::ofstream(dir / "sub" / "probe").is_open();  // root ignores permissions
    if (!writable) {
        EXPECT_FALSE(CopiaArchivo((dir / "a.txt").string(), (dir / "sub" / "b.txt").string()));
        EXPECT_EQ(testing_support::ReadFile(dir / "sub" / "b.txt"), "previo");
    }
    // Write permission has to come back, because the entries of a folder cannot be deleted without
    // it.
    fs::permissions(dir / "sub", fs::perms::owner_all);
}

// With flag 1 the text alone counts, so "2" is 2 hours, or 120 minutes, and the two 9s are
// ignored. With flag 0 a blank text gives way to the hours and minutes fields, 2 and 15 making
// 135, but "abc" still takes precedence and yields 0. Seconds are dropped, 14:05:40 being 14 * 60
// + 5 = 845, and hours may pass 24. In 1.5:10 the point is a decimal mark even in the comma
// locale: 90 + 10 = 100.
TEST(ConvierteAMinutosTest, Durations) {
    vb::ScopedLocale pin(vb::Locale::esAR());
    const struct {
        const char* duracion;
        const char* horas;
        const char* minutos;
        int16_t texto;
        double out;
    } rows[] = {
        {"0:45", "", "", 1, 45},      {"1:30", "", "", 1, 90},    {"2", "9", "9", 1, 120},
        {"1.5:10", "", "", 1, 100},   {"", "2", "15", 0, 135},    {"", "0", "0", 0, 0},
        {"1:30", "", "", 0, 90},      {"14:05:40", "", "", 0, 845}, {"25:10", "", "", 0, 1510},
        {"abc", "3", "", 0, 0},       {"   ", "1", "0", 0, 60},   {"", "", "", 1, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.duracion) + " flag " + std::to_string(r.texto));
        EXPECT_DOUBLE_EQ(ConvierteAMinutos(r.duracion, r.horas, r.minutos, r.texto), r.out);
    }
}

// The provider named in the connection text decides whether anything changes. On Oracle a lone
// "len" in any case becomes LENGTH, and the TOP count moves to a ROWNUM condition at the end, with
// the exact spacing expected here. A TOP with a column list instead of * raises an error.
TEST(AdaptaSQLOracleTest, OnlyOnAnOracleConnection) {
    DB_Dll& db = gDB();
    const std::string antes = db.gConnString;
    db.gConnString = "Provider=SQLOLEDB;Data Source=LOCAL;Initial Catalog=OSTRANA";
    EXPECT_EQ(AdaptaSQLOracle("len"), "len");
    EXPECT_EQ(AdaptaSQLOracle("SELECT TOP 1 * FROM T"), "SELECT TOP 1 * FROM T");

    db.gConnString = "Provider=OraOLEDB.Oracle.1;Data Source=ORCL";
    EXPECT_EQ(AdaptaSQLOracle("len"), "LENGTH");
    EXPECT_EQ(AdaptaSQLOracle("Len"), "LENGTH");
    EXPECT_EQ(AdaptaSQLOracle("SUM"), "SUM");
    EXPECT_EQ(AdaptaSQLOracle("SELECT TOP 1 * FROM T"), "SELECT  *  FROM T WHERE ROWNUM <=  1 ");
    EXPECT_EQ(AdaptaSQLOracle("select top 10 * from V_TA_TPV"), "select  *  from V_TA_TPV WHERE ROWNUM <=  10 ");
    EXPECT_EQ(AdaptaSQLOracle("select a from t"), "select a from t");
    EXPECT_THROW(AdaptaSQLOracle("select top 5 a from t"), vb::RuntimeError);
    // gDB() is shared, so its connection text is put back for later tests. The checks above are
    // EXPECTs, which go on after a failure and still reach this line.
    db.gConnString = antes;
}

}  // namespace

// The price arithmetic reads FmtMoneda's text back as a number without the
// text: both ways agree on every amount and decimals argument, errors included.
TEST_F(FmtMonedaTest, ReadBackAsANumberWithoutTheText) {
    std::vector<std::string> importes = {"0", "0.5", "2.5", "-2.5", "0.125", "1.005", "12.3456", "-12.3455",
                                         "99.995", "1234567.895", "922337203685477.5807", "-922337203685477.5808",
                                         "1E+30", "abc", "", "  7  ", "1,234.5", "0.00005"};
    // A fixed seed repeats the same amounts from run to run, so a failure can be reproduced. The
    // values stay below 1E+12 in size and so inside the Currency range; the overflow cases come
    // from the fixed list.
    std::mt19937_64 rng(23);
    for (int k = 0; k < 3000; ++k) {
        const double v = std::uniform_real_distribution<double>(-1, 1)(rng) *
                         std::pow(10.0, std::uniform_int_distribution<int>(-6, 12)(rng));
        importes.push_back(vb::DoubleText(v, vb::Locale::enUS()));
    }
    // Besides plain numbers the list holds texts, an empty text and an Empty variant, because both
    // ways must also convert the decimals argument alike, or fail alike.
    const std::vector<vb::Variant> decimales = {vb::Variant(int16_t{-3}), vb::Variant(int16_t{-1}),
                                                vb::Variant(int16_t{-2}), vb::Variant(int16_t{0}),
                                                vb::Variant(int16_t{1}),  vb::Variant(int16_t{2}),
                                                vb::Variant(int16_t{4}),  vb::Variant(int16_t{6}),
                                                vb::Variant(int16_t{-4}), vb::Variant("3"),
                                                vb::Variant("-3"),        vb::Variant("x"),
                                                vb::Variant(""),          vb::Variant()};
    // Turns a call into an error number and a value, with 0 for no error. On an error the value is
    // fixed at 0, so two calls that fail with the same number compare equal.
    auto resultado = [](auto&& f) -> std::pair<int, double> {
        try {
            return {0, f()};
        } catch (const vb::RuntimeError& e) {
            return {static_cast<int>(e.Number()), 0};
        }
    };
    for (const vb::Locale& locale : {vb::Locale::enUS(), vb::Locale::esAR()}) {
        vb::ScopedLocale pin(locale);
        for (const char* configurados : {"3", ""}) {
            gCantidadDecimales = configurados;
            for (const std::string& punto : importes) {
                std::string importe = punto;
                // Points alone are replaced, so "1,234.5" becomes "1,234,5" in the comma locale.
                // It stays in as an odd input on which both ways must still agree.
                if (locale.decimalSeparator == ",") std::replace(importe.begin(), importe.end(), '.', ',');
                for (const vb::Variant& d : decimales) {
                    const auto rapido = resultado([&] { return FmtMonedaComoNumero(importe, d); });
                    const auto texto = resultado(
                        [&] { return suite::gUtil().ConvierteADoble(vb::Variant(FmtMoneda(importe, d, 0, 0))); });
                    // The doubles are compared exactly, without a tolerance. ASSERT stops at the
                    // first difference, since 3018 amounts, 14 decimals arguments, 2 locales and 2
                    // configurations make 169,008 comparisons.
                    ASSERT_EQ(rapido, texto) << importe << " / " << vb::TextOf(d) << " / '" << configurados << "'";
                }
            }
        }
    }
}
