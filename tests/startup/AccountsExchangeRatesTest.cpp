/*
 * Checks two lookups against seeded tables: ExisteCuenta finds an account by its code or optional
 * code, and ObtieneCotizacion gives a currency's rate for a date. Both take their text arguments
 * by reference and may rewrite them, so the tests look at the arguments as well as at the result.
 * Failures are driven through the fixture's host, which supplies the dialog answers and records
 * the messages shown.
 */
#include <gtest/gtest.h>

#include "ado/FaultInjection.h"
#include "ado/Recordset.h"
#include "settings_fixture.h"
#include "startup/Accounts.h"
#include "startup/ExchangeRates.h"

namespace {

using SettingsFixture = settings_test::Fixture;

class AccountsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // M200 is both an account's own code and the optional code of M100, so the order of the
        // two searches decides which account is found. P001X begins like P001, which must not be
        // enough to match.
        fx.Main().Execute("INSERT INTO MA_CUENTAS (Codigo, CodigoOpcional, TipoVista) VALUES "
                          "('P001', 'OPC1', 'PR'), ('C002', 'P001X', 'CL'), ('O''K', NULL, 'PR'), ('M100', 'M200', 'PR'),"
                          "('M200', NULL, 'PR')");
    }
    SettingsFixture fx;
};

TEST_F(AccountsTest, LooksUpByCodeThenByOptionalCode) {
    const struct {
        const char* texto;
        bool porOpcional;
        bool encontrada;
        const char* codigo;      // Codigo afterwards
        bool porOpcionalDespues;
    } casos[] = {
        {"P001", false, true, "P001", false},
        {"OPC1", false, true, "P001", true},    // the fallback on the optional code
        {"OPC1", true, true, "P001", true},
        {"P001", true, true, "P001", true},     // optional code first, then the code: unchanged
        {"M200", true, true, "M100", true},     // the optional code wins when asked first
        {"M200", false, true, "M200", false},
        {"O'K", false, true, "O'K", false},
        {" P001", false, false, " P001", false},  // compared as typed
        {"NADA", false, false, "NADA", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + (c.porOpcional ? " optional first" : ""));
        // ExisteCuenta can replace the code and switch the flag, so every case starts from fresh
        // copies. For instance OPC1 with the flag off comes back as P001 with the flag on.
        std::string codigo = c.texto;
        ado::RecordsetPtr rs;
        bool porOpcional = c.porOpcional;
        EXPECT_EQ(ExisteCuenta(codigo, rs, true, porOpcional), c.encontrada);
        EXPECT_EQ(codigo, c.codigo);
        EXPECT_EQ(porOpcional, c.porOpcionalDespues);
        // The recordset is handed back even when nothing matches; it is then at its end, so
        // callers must look at the result or Eof before reading a column.
        ASSERT_NE(rs, nullptr);
        if (c.encontrada) EXPECT_EQ(vb::TextOf((*rs)("TipoVista").Value()), c.codigo[0] == 'C' ? "CL" : "PR");
        else EXPECT_TRUE(rs->Eof());
    }
}

TEST_F(AccountsTest, AFailedLookupAsksTheErrorDialogUnderTheRoutinesName) {
    auto faults = ado::FaultInjector::Arm(SettingsFixture::kServidor);
    fx.Conecta(gDB(), "OSTRANA");
    const struct {
        int respuesta;
        bool encontrada;
    } casos[] = {{forms::vbIgnore, true}, {forms::vbAbort, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.respuesta);
        // The lookup by code fails; ignoring it goes on with the optional code.
        faults->RefuseAtCall(1, 208);
        fx.host.AnswerNext(forms::vbIgnore);  // the database class's own dialog
        fx.host.AnswerNext(c.respuesta);
        std::string codigo = "OPC1";
        ado::RecordsetPtr rs;
        bool porOpcional = false;
        EXPECT_EQ(ExisteCuenta(codigo, rs, true, porOpcional), c.encontrada);
        // After Ignore the optional code OPC1 still leads to P001. After Abort the code stays as
        // it was typed.
        EXPECT_EQ(codigo, c.encontrada ? "P001" : "OPC1");
        EXPECT_TRUE(fx.host.Messages().back().title.ends_with(" - ExisteCuenta Aviso al operador!!! - 2 "));
    }
    ado::FaultInjector::DisarmAll();
}

TEST_F(AccountsTest, RestrictedUsersReadThroughTheSynonym) {
    fx.Main().Execute("INSERT INTO MA_CUENTAS (Codigo, TipoVista) VALUES ('L900', 'LM')");
    std::string codigo = "L900";
    ado::RecordsetPtr rs;
    bool porOpcional = false;
    EXPECT_TRUE(ExisteCuenta(codigo, rs, true, porOpcional));
    // The account and the arguments are unchanged; clearing gEsAdmin alone makes the lookup miss
    // L900, whose view type is LM.
    gDB().gEsAdmin = false;
    EXPECT_FALSE(ExisteCuenta(codigo, rs, true, porOpcional));
}

class ExchangeRatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The two quotations leave a gap from 1 to 10 December for the dates in between, and
        // Moneda4 is Null only in the later one.
        fx.Main().Execute("INSERT INTO TA_COTIZACION (Fecha_Hora, Moneda1, Moneda2, Moneda3, Moneda4, Moneda5) VALUES "
                          "('2025-12-01 00:00:00', 1.1, 1000.5, 3.3, 4.4, 5.5),"
                          "('2025-12-10 12:00:00', 1.2, 1100.25, 3.6, NULL, 5.6)");
    }
    // The parameters are taken by value because ObtieneCotizacion needs strings it can modify; the
    // caller's literals are left alone.
    vb::Currency Tasa(std::string moneda, std::string fecha) { return ObtieneCotizacion(moneda, fecha); }
    static vb::Currency C(const char* texto) { return vb::Currency::fromText(texto); }
    SettingsFixture fx;
};

TEST_F(ExchangeRatesTest, ExactAndEarlierQuotations) {
    // Code 1 shows the two paths: on the exact time of a quotation it gives 1, but on 5 December,
    // where an earlier row has to be used, it gives that row's Moneda1, 1.1.
    const struct {
        const char* moneda;
        const char* fecha;
        const char* tasa;
    } casos[] = {
        {"", "2025-12-01 00:00:00", "1"},
        {"3", "2025-12-01 00:00:00", "3.3"},
        {" 2 ", "2025-12-10 12:00:00", "1100.25"},
        {"1", "2025-12-10 12:00:00", "1"},      // exact row: code 1 is the local currency
        {"9", "2025-12-10 12:00:00", "1"},
        {"1", "2025-12-05", "1.1"},             // between two quotations: the earlier one
        {"5", "2025-12-11", "5.6"},
        {"2", "2025-11-30", "1"},               // before the first quotation
        {"2", "20251205", "1000.5"},            // the server's compact form
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.moneda) + " @ " + c.fecha);
        EXPECT_EQ(Tasa(c.moneda, c.fecha), C(c.tasa));
    }
    // A date before the first quotation also gives 1 without a message, so a caller cannot tell it
    // from a real rate of 1.
    EXPECT_TRUE(fx.host.Messages().empty());
}

TEST_F(ExchangeRatesTest, CodeIsTrimmedAndABlankDateBecomesToday) {
    std::string moneda = " 5 ";
    std::string fecha = "  ";
    EXPECT_EQ(ObtieneCotizacion(moneda, fecha), C("5.6"));  // today (2025-12-15) is after both
    EXPECT_EQ(moneda, "5");
    EXPECT_EQ(fecha, vb::DateText(vb::DateTime::fromParts(2025, 12, 15), vb::Locale::current()));

    // moneda4 of the latest quotation is Null: reported, and the neutral rate.
    fx.host.FailOnUnexpectedMessage(false);
    // The default answer closes the error dialog that the Null rate brings up. The date is still
    // the one filled in by the first call, so the later quotation is used.
    fx.host.SetDefaultAnswer(1);
    moneda = "4";
    EXPECT_EQ(ObtieneCotizacion(moneda, fecha), C("1"));
    ASSERT_EQ(fx.host.Messages().size(), 1u);
    EXPECT_NE(fx.host.Messages()[0].title.find("ObtieneCotizacion"), std::string::npos);
}

TEST_F(ExchangeRatesTest, UnknownCurrencyOrDateIsReportedAndNeverGivesZero) {
    fx.host.FailOnUnexpectedMessage(false);
    fx.host.SetDefaultAnswer(1);
    // On 5 December there is no exact row, so code 9 is looked up as a column and reported,
    // whereas on the exact time of a quotation it quietly gives 1.
    for (const char* moneda : {"9", "X"}) {
        SCOPED_TRACE(moneda);
        EXPECT_EQ(Tasa(moneda, "2025-12-05"), C("1"));
    }
    EXPECT_EQ(Tasa("2", "no es fecha' OR 1=1"), C("1"));
    // One message for each of the two unknown codes and one for the text that is not a date.
    EXPECT_EQ(fx.host.Messages().size(), 3u);
}

TEST(ExchangeRatesLocaleTest, DatesInTheWorkstationFormat) {
    // The fixture is built here, not in the test class, because the locale has to be passed to its
    // constructor.
    SettingsFixture fx(vb::Locale::esAR());
    fx.Main().Execute("INSERT INTO TA_COTIZACION (Fecha_Hora, Moneda2) VALUES ('2025-12-01 00:00:00', 950)");
    std::string moneda = "2";
    // Read day first this is 5 December, after the quotation, and gives 950. Read month first it
    // would be 12 May, before any quotation, and give 1.
    std::string fecha = "05/12/2025";
    EXPECT_EQ(ObtieneCotizacion(moneda, fecha), vb::Currency::fromLong(950));
    fecha = "01/12/2025 00:00";
    EXPECT_EQ(ObtieneCotizacion(moneda, fecha), vb::Currency::fromLong(950));
    // An empty date is replaced by today's, written in the same day-first format.
    fecha.clear();
    ObtieneCotizacion(moneda, fecha);
    EXPECT_EQ(fecha, "15/12/2025");
}

}  // namespace
