// The rounding tab: its refusals, the master and sale-list passes, and its
// error handling.

#include "vastrelo_fixture.h"

#include "runtime/ErrorSteps.h"

#include "price_variation/VastreloTextos.h"

namespace vastrelo_test {
namespace {

// These tests fill in the rounding tab's step, decimals, price classes, lists and rubro, apply,
// and then read the rows back through the fixture's own database connection. The expected prices
// all go up to the next multiple of the step, so 12.34 with a step of 0.5 becomes 12.50. Rows are
// seeded and message answers scripted before applying, because the fixture makes an unexpected
// message box a failure.
class RedondeoTest : public Fixture {
protected:
    // Joins the price and the row's DesdeTrigger into one text such as "12.5000|1", so one
    // comparison checks both. The extra condition is appended as it stands and must begin with "
    // AND".
    std::string Precio(const std::string& tabla, int articulo, int clase, const std::string& extra = "") {
        return Scalar("SELECT printf('%.4f', Precio" + std::to_string(clase) + ") || '|' || DesdeTrigger FROM " +
                      tabla + " WHERE IdArticulo = '" + Id(articulo) + "'" + extra);
    }
    // Calls the toolbar handler directly with the "grabar" key, after bringing the rounding tab to
    // the front.
    void Aplica(Ventana& v) {
        v.SSTab1.SetTab(1);
        std::string grabar = "grabar";
        v.Kelvast1_BotonPulsado(grabar);
    }
};

TEST_F(RedondeoTest, RefusesStepsAndDecimalsThatAreNoNumbersBeforeReadingAnything) {
    // Each row has one bad field: the step rows carry valid decimals, and the decimals rows a
    // valid step, so the message shows which check refused.
    const struct {
        const char* paso;
        const char* decimales;
        const char* mensaje;
    } casos[] = {
        {"", "2", vastrelo::kEnteroNoNumerico},      {" ", "2", vastrelo::kEnteroNoNumerico},
        {"abc", "2", vastrelo::kEnteroNoNumerico},   {"0", "2", vastrelo::kEnteroNoPositivo},
        {"-1", "2", vastrelo::kEnteroNoPositivo},    {"0.5", "", vastrelo::kDecimalesNoNumerico},
        {"0.5", "x", vastrelo::kDecimalesNoNumerico},
    };
    for (const auto& c : casos) host.AnswerWhen(c.mensaje, forms::vbOK, "Aviso");
    SoloArticulos(1001, 1001);
    Main().Execute("UPDATE V_MA_ARTICULOS SET Precio1 = 12.34");
    Ventana& v = Abre();
    v.chkPrecio(0).SetValue(forms::vbChecked);
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.paso) + " / " + c.decimales);
        v.txtLimiteRedondeo.SetText(c.paso);
        v.txtRedDecimal.SetText(c.decimales);
        // The prompts pile up over the cases, so the count before applying shows that each refusal
        // adds exactly one.
        const size_t antes = Mensajes().size();
        Aplica(v);
        ASSERT_EQ(Mensajes().size(), antes + 1);
        EXPECT_EQ(Mensajes().back(), c.mensaje);
    }
    // One look after the loop is enough, since nothing resets the price between cases and a write
    // by any of them would still show.
    EXPECT_EQ(Precio("V_MA_ARTICULOS", 1001, 1), "12.3400|0");
}

// The step is read as its caption writes it: one "." or "," as the point on
// either workstation and no thousands groups, so the number test and the
// value agree. Both conventions are pinned.
TEST_F(RedondeoTest, TheStepTakesThePointOrTheCommaOnEitherWorkstation) {
    // "cero" and "no" are markers, not prices: a step refused as not positive, or as no number.
    // For "1,5" the price is 9 x 1.5 = 13.50.
    const struct { const char* paso; const char* esperado; } casos[] = {
        {"0.10", "12.4000"}, {"0,10", "12.4000"}, {"0,25", "12.5000"}, {"1,5", "13.5000"}, {"1.000", "13.0000"},
        {"0.5", "12.5000"},  {"0", "cero"},       {"1.0.0", "no"},     {"1.234,5", "no"},  {"0,1x", "no"},
    };
    host.AnswerWhen(vastrelo::kProcesoFinalizado, forms::vbOK, "Aviso");
    host.AnswerWhen(vastrelo::kEnteroNoPositivo, forms::vbOK, "Aviso");
    host.AnswerWhen(vastrelo::kEnteroNoNumerico, forms::vbOK, "Aviso");
    SoloArticulos(1001, 1001);
    for (const bool coma : {false, true}) {
        // The convention is set before the window opens and lasts for one pass of the loop.
        vb::ScopedLocale convencion{coma ? vb::Locale::esAR() : vb::Locale::enUS()};
        Ventana& v = Abre();
        v.txtRedDecimal.SetText("2");
        v.chkPrecio(0).SetValue(forms::vbChecked);
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.paso) + (coma ? " (comma)" : " (point)"));
            const std::string esperado = c.esperado;
            // An accepted case leaves a rounded price and a flag of 1, so both are put back or the
            // next case would start from them.
            Main().Execute("UPDATE V_MA_ARTICULOS SET Precio1 = 12.34, DesdeTrigger = 0");
            v.txtLimiteRedondeo.SetText(c.paso);
            Aplica(v);
            if (esperado == "cero" || esperado == "no") {
                EXPECT_EQ(Mensajes().back(), esperado == "cero" ? vastrelo::kEnteroNoPositivo : vastrelo::kEnteroNoNumerico);
                EXPECT_EQ(Precio("V_MA_ARTICULOS", 1001, 1), "12.3400|0");
            } else {
                EXPECT_EQ(Mensajes().back(), vastrelo::kProcesoFinalizado);
                EXPECT_EQ(Precio("V_MA_ARTICULOS", 1001, 1), esperado + "|1");
            }
        }
    }
}

TEST_F(RedondeoTest, RoundsTheMasterAndTheCheckedSaleListsOnly) {
    SoloArticulos(1001, 1024);
    Main().Execute("UPDATE V_MA_ARTICULOS SET Precio1 = 12.34, Precio2 = 0, Precio3 = 5.01, DesdeTrigger = 0");
    Main().Execute("UPDATE V_MA_ARTICULOS SET Precio1 = NULL WHERE IdArticulo = '" + Id(1002) + "'");
    // The flag starts at 1 here because the list pass leaves 0 on the rows it rounds, while
    // untouched rows keep their 1.
    Main().Execute("UPDATE V_MA_PRECIOS SET Precio1 = 7.10, DesdeTrigger = 1");
    // A purchase list with the id of a sale list keeps its prices.
    Main().Execute("INSERT INTO V_MA_PRECIOSCAB (IdLista, TipoLista, Nombre) VALUES ('   1', 'C', 'COMPRAS')");
    // Added with the same 7.10, so a pass that matched on IdLista alone would turn it into 7.50.
    Main().Execute("INSERT INTO V_MA_PRECIOS (IdLista, TipoLista, IdArticulo, Precio1) VALUES ('   1', 'C', '" +
                   Id(1001) + "', 7.10)");
    host.AnswerWhen(vastrelo::kProcesoFinalizado, forms::vbOK, "Aviso");
    Ventana& v = Abre();
    v.txtLimiteRedondeo.SetText(test_support::Local("0.5"));
    v.txtRedDecimal.SetText("2");
    v.chkPrecio(0).SetValue(forms::vbChecked);
    v.ListView1.ListItems().Item("@1").SetChecked(true);
    Aplica(v);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{vastrelo::kProcesoFinalizado});
    EXPECT_EQ(Precio("V_MA_ARTICULOS", 1001, 1), "12.5000|1");
    // The flag belongs to the whole row, so it is 1 although this price did not change.
    EXPECT_EQ(Precio("V_MA_ARTICULOS", 1001, 3), "5.0100|1");   // class 3 not checked
    // Tested with IS NULL because printf would show a null price as 0.0000.
    EXPECT_EQ(Scalar("SELECT Precio1 IS NULL FROM V_MA_ARTICULOS WHERE IdArticulo = '" + Id(1002) + "'"), "1");
    EXPECT_EQ(Precio("V_MA_ARTICULOS", 1023, 1), "12.3400|0");  // suspended
    const std::string lista1 = " AND IdLista = '   1' AND TipoLista = 'V'";
    EXPECT_EQ(Precio("V_MA_PRECIOS", 1001, 1, lista1), "7.5000|0");
    EXPECT_EQ(Precio("V_MA_PRECIOS", 1023, 1, lista1), "7.5000|0");  // list rows of suspended articles too
    EXPECT_EQ(Precio("V_MA_PRECIOS", 1002, 1, " AND IdLista = '   2'"), "7.1000|1");
    EXPECT_EQ(Precio("V_MA_PRECIOS", 1001, 1, " AND IdLista = '   1' AND TipoLista = 'C'"), "7.1000|0");
}

TEST_F(RedondeoTest, RetailLeavesTheMasterAndARubroRestrictsBothPasses) {
    SoloArticulos(1001, 1012);
    Ajuste("RETAIL", "SI");
    Main().Execute("UPDATE V_MA_ARTICULOS SET Precio4 = 3.33");
    Main().Execute("UPDATE V_MA_PRECIOS SET Precio4 = 3.33");
    host.AnswerWhen(vastrelo::kProcesoFinalizado, forms::vbOK);
    Ventana& v = Abre();
    v.txtLimiteRedondeo.SetText("1");
    v.txtRedDecimal.SetText("0");
    v.txtRubro.SetText("2");  // 1012, the only one of rubro 2 here
    v.chkTodasListas.SetValue(forms::vbChecked);
    v.chkTodasListas_Click();
    Aplica(v);
    // This article is in the chosen rubro, so it is the RETAIL setting that keeps its master price
    // at 3.33.
    EXPECT_EQ(Precio("V_MA_ARTICULOS", 1012, 4), "3.3300|0");
    EXPECT_EQ(Precio("V_MA_PRECIOS", 1012, 4, " AND IdLista = '   1'"), "4.0000|0");
    EXPECT_EQ(Precio("V_MA_PRECIOS", 1011, 4, " AND IdLista = '   1'"), "3.3300|0");
}

TEST_F(RedondeoTest, NoClassCheckedEndsWithoutAWord) {
    Ventana& v = Abre();
    v.txtLimiteRedondeo.SetText("1");
    v.chkTodos.SetValue(forms::vbUnchecked);
    Aplica(v);
    // No answer is scripted in this test, so a message box would also fail it through the host.
    EXPECT_TRUE(Mensajes().empty());
    v.chkTodos.SetValue(forms::vbChecked);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(v.chkPrecio(k).Value(), forms::vbChecked);
}

TEST_F(RedondeoTest, TheApplyButtonTrapsAFailedStore) {
    SoloArticulos(1001, 1001);
    Main().Execute("UPDATE V_MA_ARTICULOS SET Precio1 = 12.34");
    // Created after the price is seeded, since it aborts every later update of the master, the
    // seeding one included.
    Main().Execute("CREATE TRIGGER rechaza BEFORE UPDATE ON V_MA_ARTICULOS BEGIN SELECT RAISE(ABORT, 'no'); END");
    host.AnswerWhen("Ha ocurrido el Siguiente Error", vb::kAnswerAbort);
    Ventana& v = Abre();
    v.txtLimiteRedondeo.SetText("0.5");
    v.chkPrecio(0).SetValue(forms::vbChecked);
    v.SSTab1.SetTab(1);
    // Goes through the button instead of Aplica, because the error text must name this click
    // handler.
    v.cmdAplicar.Click();
    ASSERT_EQ(Mensajes().size(), 1u);
    EXPECT_NE(Mensajes()[0].find("cmdAplicar_Click"), std::string::npos);
    // The run must not stay marked as in progress after the failure.
    EXPECT_FALSE(v.EnProceso());
}

}  // namespace
}  // namespace vastrelo_test
