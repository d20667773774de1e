// Creation of the pricing class: settings, VAT condition and rates, reset.

#include "pricing/clsTotales.h"

#include "PricingFixture.h"

namespace pricing_test {
namespace {

using ClsTotalesSettings = PricingFixture;

// Nothing but the constructor runs here, so these are the values a new object has when no setting
// is stored. An unset company condition comes back as a single blank, not as an empty string.
TEST_F(ClsTotalesSettings, NoSettingsLeaveEveryFlagOffAndNoVat) {
    clsTotales t;
    EXPECT_EQ(t.ClaseOferta(), 0);
    EXPECT_FALSE(t.PreciosFinales());
    EXPECT_FALSE(t.PreciosFinalesNeto());
    EXPECT_EQ(t.gAlicIVA, 0);
    EXPECT_EQ(t.gAlicIvaRec, 0);
    EXPECT_EQ(t.mCondicionIvaEmpresa, " ");
}

// A rate setting reads alike at every workstation, "." or "," as its decimal
// point; one that is no number is reported and counts as no rate.
TEST_F(ClsTotalesSettings, RatesGoThroughCurrency) {
    // Currency keeps four decimals, so 21.123456 is expected as 21.1235. A point is never taken as
    // a thousands separator: "1.000" is one, and "1.0.0" is reported rather than repaired.
    const struct { const char* piva; double esperado; bool aviso; } casos[] = {
        {"21", 21, false},   {"10.5", 10.5, false}, {"10,5", 10.5, false}, {"21.123456", 21.1235, false},
        {"1.000", 1, false}, {"abc", 0, true},      {"1.0.0", 0, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.piva);
        Sql("DELETE FROM TA_CONFIGURACION");
        Setting("PIVA", c.piva);
        Setting("PIVAREC", "10.5");
        // The answer has to be in place before the object exists, because it is the constructor
        // that reads PIVA and raises the message.
        host.AnswerWhen("el valor de PIVA debe ser un numero", forms::vbOK);
        const size_t antes = host.Messages().size();
        clsTotales t;
        EXPECT_DOUBLE_EQ(t.gAlicIVA, c.esperado);
        // The second rate still reads as 10.5 when PIVA is rejected, so one bad setting does not
        // spoil the other.
        EXPECT_DOUBLE_EQ(t.gAlicIvaRec, 10.5);
        EXPECT_EQ(host.Messages().size() > antes, c.aviso);
    }
}

TEST_F(ClsTotalesSettings, ExemptCompanyConditionsCarryNoVatOutsidePurchases) {
    Setting("PIVA", "21");
    Setting("PIVAREC", "10.5");
    // Only the exact conditions "5" and "7" drop the rates; "5.5" and "57" keep 21, so neither a
    // numeric prefix nor rounding counts as a match. Program COMPRAS, or the suppliers flag under
    // another program, keeps the rates even for an exempt condition.
    const struct { const char* condicion; const char* exe; bool proveedores; double iva; } casos[] = {
        {"5", "VARIACIONES", false, 0},   {"7", "VARIACIONES", false, 0}, {"5", "COMPRAS", false, 21},
        {"7", "VARIACIONES", true, 21},   {"5.5", "VARIACIONES", false, 21}, {"57", "VARIACIONES", false, 21},
        {"1", "VARIACIONES", false, 21},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.condicion) + " " + c.exe);
        Sql("DELETE FROM TA_CONFIGURACION WHERE Clave = 'CONDIVAEMPRESA'");
        Setting("CONDIVAEMPRESA", c.condicion);
        suite::App::SetEXEName(c.exe);
        clsTotales t;
        t.mEsProveedores = c.proveedores;
        // The constructor has already worked out the rates before the flag could be set, so they
        // must be computed again. The flag itself has to survive this call, or the fourth case
        // would give 0.
        t.Inicializa();
        EXPECT_DOUBLE_EQ(t.gAlicIVA, c.iva);
        EXPECT_DOUBLE_EQ(t.gAlicIvaRec, c.iva == 0 ? 0 : 10.5);
    }
}

TEST_F(ClsTotalesSettings, BusinessUnitConditionOnlyForAUnitWithItsOwnTaxId) {
    Setting("CONDIVAEMPRESA", "1");
    Setting("CONDICIONIVA_UN_2", " 5 ");
    Setting("PIVA", "21");
    // Codes are stored padded on the left to four characters, yet "2" and "   2" must both find
    // the first unit. Unit 3 has a blank tax id and unit 9 has no row, so both fall back to the
    // company condition "1". The unit's own setting " 5 " is trimmed before use.
    Sql("INSERT INTO V_TA_UNIDADNEGOCIO (Codigo, Cuit) VALUES ('   2', '30-1'), ('   3', '')");
    const struct { const char* unidad; const char* condicion; } casos[] = {
        {"", "1"}, {"2", "5"}, {"   2", "5"}, {"3", "1"}, {"9", "1"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.unidad);
        clsTotales t;
        t.mUnegocio = c.unidad;
        t.VerAlicIVA();
        EXPECT_EQ(t.mCondicionIvaEmpresa, c.condicion);
        EXPECT_DOUBLE_EQ(t.gAlicIVA, std::string(c.condicion) == "5" ? 0 : 21);
    }
}

TEST_F(ClsTotalesSettings, FinalPricesByProgram) {
    // The value matches in either case but is not trimmed, so "si" counts and " SI" does not. The
    // program can override it both ways: COMPRAS stays off despite "SI", TPVVENTAS stays on
    // despite "NO". A null value stands for a missing row.
    const struct { const char* valor; const char* exe; bool esperado; } casos[] = {
        {"si", "VARIACIONES", true}, {" SI", "VARIACIONES", false}, {"SI", "COMPRAS", false},
        {"NO", "TPVVENTAS", true},   {nullptr, "VARIACIONES", false}, {nullptr, "tpvtactil", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.valor ? c.valor : "(unset)") + " " + c.exe);
        Sql("DELETE FROM TA_CONFIGURACION");
        if (c.valor) Setting("PreciosFinales", c.valor);
        suite::App::SetEXEName(c.exe);
        clsTotales t;
        EXPECT_EQ(t.PreciosFinales(), c.esperado);
    }
}

TEST_F(ClsTotalesSettings, OfferClassIsTheLeadingNumberRoundedToEven) {
    // Halves go to the even neighbour: 2.5 gives 2 while 3.5 gives 4. Text after the number is
    // ignored, and text without a leading number gives 0.
    const struct { const char* valor; int16_t clase; } casos[] = {{"5", 5}, {"2.5", 2}, {"3.5x", 4}, {"x", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        Sql("DELETE FROM TA_CONFIGURACION");
        Setting("ClasePrecioOferta", c.valor);
        clsTotales t;
        EXPECT_EQ(t.ClaseOferta(), c.clase);
    }
}

TEST_F(ClsTotalesSettings, InicializaResetsTheTotalsButNotThePaymentTotals) {
    clsTotales t;
    t.mTotal = Cur("10");
    t.mPercepcionIVA = Cur("3");
    t.mDescuento2 = 5;
    t.mCtaPercepcionesOTRAS = "1234";
    t.mTotalDebitos = Cur("7");
    t.mNetoGravado1CDto = Cur("8");
    t.mAlicIVA = "21";
    t.Inicializa();
    EXPECT_EQ(t.mTotal, vb::Currency());
    EXPECT_EQ(t.mPercepcionIVA, vb::Currency());
    EXPECT_EQ(t.mDescuento2, 0);
    EXPECT_EQ(t.mCtaPercepcionesOTRAS, "");
    // These last three keep their values, so code that reuses one object for another calculation
    // cannot count on Inicializa to clear them.
    EXPECT_EQ(t.mTotalDebitos, Cur("7"));
    EXPECT_EQ(t.mNetoGravado1CDto, Cur("8"));
    EXPECT_EQ(t.mAlicIVA, "21");
}

}  // namespace
}  // namespace pricing_test
