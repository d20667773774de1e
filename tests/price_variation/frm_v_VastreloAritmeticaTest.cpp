// The price arithmetic of the window, as tables of cases.

#include "vastrelo_fixture.h"

#include "runtime/Currency.h"
#include "testing/ErrorOf.h"

namespace vastrelo_test {
namespace {

// Checks the price arithmetic with literal amounts and compares the results as text, which carries
// no trailing zeros: 12.50 comes back as "12.5". The step and decimal rounding runs on a window
// that has not been opened. The VAT and markup calculations run on an opened one, because they
// depend on configured settings and article rows. Several of those calls write back into their
// arguments (the rate, the article id, the markup), so the tests pass named variables and check
// them after the call.
vb::Currency C(const char* texto) { return vb::Currency::fromText(texto); }

class AritmeticaTest : public Fixture {};

// A value already on a multiple of the step stays put, anything else moves up: 7.10 by 0.3 is
// between 23 and 24 steps and becomes 7.2, while 1.05 by 0.05 stays 1.05. The smallest Currency
// unit is enough to climb a whole step, so 0.0001 by 1 gives 1.
TEST_F(AritmeticaTest, AjusteRedondeoRisesToTheNextStepInExactFixedPoint) {
    frm_v_Vastrelo v;
    const struct {
        const char* valor;
        float paso;
        const char* esperado;
    } casos[] = {
        {"12.34", 0.5f, "12.5"}, {"12.50", 0.5f, "12.5"}, {"13.50", 0.5f, "13.5"}, {"12.34", 5, "15"},
        {"10.00", 5, "10"},      {"0.00", 0.25f, "0"},    {"7.10", 0.3f, "7.2"},   {"7.30", 0.3f, "7.5"},
        {"-7.30", 5, "0"},       {"0.0001", 1, "1"},      {"99.99", 0.1f, "100"},  {"1.05", 0.05f, "1.05"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.valor) + " / " + std::to_string(c.paso));
        EXPECT_EQ(v.AjusteRedondeo(C(c.valor), c.paso).toText(), c.esperado);
    }
    // A step that is not above zero is refused.
    EXPECT_EQ(testing_support::ErrorOf([&] { v.AjusteRedondeo(C("1"), 0); }), vb::err::InvalidProcedureCall);
    EXPECT_EQ(testing_support::ErrorOf([&] { v.AjusteRedondeo(C("1"), -1); }), vb::err::InvalidProcedureCall);
}

// The step comes first and the decimals second. 12.34 by 0.05 rises to 12.35, and one decimal then
// gives 12.4; 12.25 is already on the step, and its half goes to the even digit, 12.2. With 0 or
// -1 decimals the second rounding is left out and 12.35 comes back.
TEST_F(AritmeticaTest, DarValorRoundsHalfToEvenAfterTheStep) {
    frm_v_Vastrelo v;
    EXPECT_EQ(v.darValor(C("12.34"), 1, 0.05f).toText(), "12.4");
    EXPECT_EQ(v.darValor(C("12.34"), 0, 0.05f).toText(), "12.35");
    EXPECT_EQ(v.darValor(C("12.34"), -1, 0.05f).toText(), "12.35");
    EXPECT_EQ(v.darValor(C("12.34"), 2, 0.5f).toText(), "12.5");
    EXPECT_EQ(v.darValor(C("12.25"), 1, 0.05f).toText(), "12.2");
}

// The increase is applied before the VAT: 100 plus 10% is 110, and 21% on that is 133.1. VAT needs
// a cost origin (in either letter case), a sale price as target, the VAT flag on and an article
// that is not exempt; a row that misses one of these stays at 110.
TEST_F(AritmeticaTest, CalculaAumentoAddsVatOnlyFromCostToASalePrice) {
    Ventana& v = Abre();
    const struct {
        double aumento;
        const char* origen;
        const char* destino;
        const char* iva;
        bool conIva, exento;
        const char* esperado;
        const char* ivaDespues;
    } casos[] = {
        {10, "Costo", "Precio1", "21", true, false, "133.1", "21"},
        {10, "costo", "Precio1", "21", true, false, "133.1", "21"},
        {10, "Costo", "Costo", "21", true, false, "110", "21"},
        {10, "Costo", "Precio1", "21", false, false, "110", "21"},
        {10, "Costo", "Precio1", "21", true, true, "110", "21"},
        {0, "Costo", "Precio1", "21", true, false, "121", "21"},
        {0, "Precio1", "Precio2", "21", true, false, "100", "21"},
        // A zero rate takes the configured "piva" (21 in the demo) and hands it back.
        {10, "Costo", "Precio1", "0", true, false, "133.1", "21"},
        {10, "Costo", "Costo", "0", true, false, "110", "0"},
        // A policy price never receives VAT.
        {35, "", "", "0", true, false, "135", "0"},
        {-10, "Precio1", "Precio1", "0", false, false, "90", "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.origen) + " -> " + c.destino + " " + std::to_string(c.aumento));
        // A fresh copy for each row, because the call can overwrite the rate. From cost to cost a
        // zero rate stays "0", so the default is filled in only when VAT is really added.
        vb::Currency iva = C(c.iva);
        EXPECT_EQ(v.CalculaAumento(C("100"), c.aumento, c.origen, c.destino, iva, c.conIva, c.exento, "T").toText(),
                  c.esperado);
        EXPECT_EQ(iva.toText(), c.ivaDespues);
    }
}

TEST_F(AritmeticaTest, ADefaultRateThatIsNoNumberIsATypeMismatch) {
    Ventana& v = Abre();
    // Changed after the window is open, and still felt by the call, so the default rate is read
    // when it is needed and not kept from loading.
    Ajuste("piva", "x");
    // Left without a rate, so that the call has to fall back on the configured one.
    vb::Currency iva;
    EXPECT_EQ(testing_support::ErrorOf([&] { v.CalculaAumento(C("100"), 10, "Costo", "Precio1", iva, true, false, ""); }),
              vb::err::TypeMismatch);
}

// One function works in two directions. With calculaUtilidad off it returns a sale price from base
// and markup: 100 at 30% is 130, or 157.3 with 21% VAT. With it on it returns the markup contained
// in a final price, after taking out the VAT: 121 / 1.21 is 100, which over a base of 100 is 0. A
// zero markup returns the bare base, without VAT even when VAT is asked for, and a zero base with
// a positive final price counts as 100%.
TEST_F(AritmeticaTest, CalPorcUtilidadReadsTheArticlesVatData) {
    Ventana& v = Abre();
    v.TxtRedondeo.SetText("2");
    // 1004 pays 21% VAT, 1023 is exempt, 1001 pays 10.5%; "NOEXISTE" is no article.
    const struct {
        int articulo;
        const char* base;
        const char* utilidad;
        const char* final;
        bool calculaUtilidad, ventaConIva;
        const char* esperado;
    } casos[] = {
        {1004, "100", "30", "0", false, false, "130"},
        {1004, "100", "30", "0", false, true, "157.3"},
        {1023, "100", "30", "0", false, true, "130"},
        {1001, "100", "30", "0", false, true, "143.65"},
        {1004, "100", "0", "0", false, true, "100"},
        {1004, "100", "0", "121", true, true, "0"},
        {1004, "100", "0", "130", true, false, "30"},
        {1004, "0", "0", "5", true, false, "100"},
        {1004, "0", "0", "0", true, true, "0"},
        {1004, "-1", "0", "-3", true, true, "0"},
        {0, "100", "0", "121", true, true, "0"},  // missing article: not exempt, the default rate
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.articulo) + " " + c.final);
        // Declared inside the loop because the call pads it in place; each row has to start from
        // the short form.
        std::string id = c.articulo ? std::to_string(c.articulo) : "NOEXISTE";
        EXPECT_EQ(v.CalPorcUtilidad(id, C(c.base), C(c.utilidad), C(c.final), c.calculaUtilidad, c.ventaConIva)
                      .toText(),
                  c.esperado);
        // The id comes back padded to 25 characters, the width the query below then searches with.
        EXPECT_EQ(id.size(), 25u);
        // The run's form, with the master row it has already read: the same figures.
        ado::Recordset maestro;
        std::string sql = "SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO=" + gDB().SQLValue(id, "'");
        gDB().AbrirRecordset(sql, maestro, nullptr, 0, 1);
        // For "NOEXISTE" the query finds no row, so this form must also cope with an empty
        // recordset and fall back to the default rate.
        EXPECT_EQ(v.CalPorcUtilidad(maestro, C(c.base), C(c.utilidad), C(c.final), c.calculaUtilidad, c.ventaConIva)
                      .toText(),
                  c.esperado);
    }
}

// The points are added to the markup and not to the price: 130 over 100 is a markup of 30, five
// points make it 35, and the new price is 135. The new markup is returned both in the utilidad
// argument and in the last one.
TEST_F(AritmeticaTest, MarkupPointsRepriceFromTheCurrentMarkup) {
    Ventana& v = Abre();
    std::string id = "1004";
    vb::Currency utilidad = C("99");  // not used: the markup is measured again
    vb::Currency nueva;
    EXPECT_EQ(v.CalculaAumentoSegunMarkup(id, C("100"), C("130"), utilidad, false, 5, nueva).toText(), "135");
    EXPECT_EQ(utilidad.toText(), "35");
    EXPECT_EQ(nueva.toText(), "35");
    // The short id passed in has been replaced by its padded form, which the second call below
    // reuses.
    EXPECT_EQ(id, Id(1004));
    // VAT-inclusive: 121 over 100 at 21% is markup 0; ten points more is 110 net, 133.10 with VAT.
    vb::Currency u2;
    EXPECT_EQ(v.CalculaAumentoSegunMarkup(id, C("100"), C("121"), utilidad, true, 10, u2).toText(), "133.1");
    EXPECT_EQ(u2.toText(), "10");
}

}  // namespace
}  // namespace vastrelo_test
