/*
 * Drives the confirmation window, one shared instance, and checks what it lists for a changed
 * article and what authorising or cancelling writes to the database. With Insumos true it lists
 * composed articles; with Insumos false, quotations that use the article as material or as another
 * item. The article and Insumos are set before Form_Activate, which fills the list, while
 * EnSilencio must be set after it because loading the window clears it. Answers to expected
 * dialogs are registered before the click that opens them.
 */
#include "PropagationFixture.h"

namespace propagation_test {
namespace {

class FrmConfirmarTest : public PropagationTest {};

TEST_F(FrmConfirmarTest, ShownItListsTheComposedArticlesAndAuthorisesWithAMessage) {
    FrmConfirmar& f = FrmConfirmar::Instancia();
    f.EnSilencio = true;
    f.ArticuloPrincipal = "1004";
    f.Insumos = true;
    f.Form_Activate();
    // Loading the window resets the silence.
    EXPECT_FALSE(f.EnSilencio);
    EXPECT_TRUE(f.HayDatos);
    auto& lista = f.LvwActualizar;
    ASSERT_EQ(lista.ColumnHeaders().Count(), 3);
    // The first column has no width, so what the operator reads starts at the second. Headers
    // count from 1 and include that column, so SubItems(1) lies under header 2.
    EXPECT_EQ(lista.ColumnHeaders().Item(1).Width(), 0);
    EXPECT_EQ(lista.ColumnHeaders().Item(2).Text(), "Código");
    EXPECT_EQ(lista.ColumnHeaders().Item(3).Text(), "Descripción");
    EXPECT_EQ(lista.ColumnHeaders().Item(3).Width(), 7305 - 1510);
    ASSERT_EQ(lista.ListItems().Count(), 1);
    EXPECT_EQ(lista.ListItems().Item(1).SubItems(1), Id("9001"));
    EXPECT_EQ(lista.ListItems().Item(1).SubItems(2), "CANASTA DESAYUNO");

    // The silence was cleared on loading, so finishing shows its message and needs an answer ready
    // before the click.
    host.AnswerWhen(FrmConfirmar::kMsgFinalizada, forms::vbOK);
    f.Show();
    f.cmdAutorizar.Click();
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].title, "Aviso al Usuario");
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_NE(fx.Articulo("OSTRANA", "9001", "Usuario"), "");
}

TEST_F(FrmConfirmarTest, CancelChangesNothing) {
    // All costs joined in one text, so a change to the cost of any article, listed or not, shows
    // up.
    const std::string antes = fx.Main().Scalar("SELECT group_concat(Costo) FROM V_MA_ARTICULOS");
    FrmConfirmar& f = FrmConfirmar::Instancia();
    f.ArticuloPrincipal = "1004";
    f.Insumos = true;
    f.Form_Activate();
    f.cmdCancelar.Click();
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(fx.Main().Scalar("SELECT group_concat(Costo) FROM V_MA_ARTICULOS"), antes);
    EXPECT_TRUE(host.Messages().empty());
}

// Quotations of made-to-measure bags whose components include article 1001.
class QuotationTest : public PropagationTest {
protected:
    void SetUp() override {
        fx.Main().Execute("UPDATE V_MA_ARTICULOS SET Costo = 2.5 WHERE IdArticulo = '" + Id("1001") + "'");
        fx.Main().Execute("UPDATE V_MA_ARTICULOS SET Costo = 12.5 WHERE IdArticulo = '" + Id("1002") + "'");
        // Leaves only the three quotations below, so the count of listed rows is exact.
        fx.Main().Execute("DELETE FROM v_mv_cotizar");
        // W = 20 x 50 x 40 x 1 / 10000 = 4 and M = 50 x 100 / 100 = 50.
        const std::string columnas =
            "INSERT INTO v_mv_cotizar (IdCotizacion, IdArticulo, Cot_fecha, cot_lista, Cot_Ancho, Cot_Largo, "
            "Cot_micrones, Cot_Pesoesp, Cot_Bolsas, Cot_Material, Cot_Otros1, cot_colorpor, Cot_ColorValorKg, "
            "cot_caras, Cot_Cant5, Cot_Cant6, Cot_Cant7, Cot_PorRecargo, Cot_porutilidad) VALUES ";
        // The worked example: material at 2.5, 10% surcharge, 20% profit.
        fx.Main().Execute(columnas + "(1, '" + Id("9002") + "', '2025-12-01', NULL, 20, 50, 40, 1, 100, '" + Id("1001") +
                          "', NULL, 0, 0, 0, 0, 0, 0, 10, 20)");
        // Colour 10% of a material of 50 with a colour value of 5 per kg: MAT
        // 45, COL 2; the article also as other item 1 (2.5 x 4).
        fx.Main().Execute(columnas + "(2, '" + Id("9003") + "', '2025-12-01', NULL, 20, 50, 40, 1, 100, '" + Id("1002") +
                          "', '" + Id("1001") + "', 10, 5, 1, 0, 0, 0, 0, 0)");
        // A quotation without its width cannot be worked out.
        fx.Main().Execute(columnas + "(3, '" + Id("9004") + "', '2025-12-01', NULL, NULL, 50, 40, 1, 100, '" +
                          Id("1001") + "', NULL, 0, 0, 0, 0, 0, 0, 0, 0)");
    }
    std::string CostoPrecio(const std::string& codigo) {
        // Four fixed decimals keep the comparison free of how the database prints a floating-point
        // number.
        return fx.Articulo("OSTRANA", codigo, "printf('%.4f', Costo) || '/' || printf('%.4f', Precio1)");
    }
};

TEST_F(QuotationTest, EachQuotationIsRecostedStoredAndItsArticlePriced) {
    // Taken before the run, because the quotation of 9004 cannot be costed and its article must
    // keep these amounts.
    const std::string antes9004 = CostoPrecio("9004");
    FrmConfirmar& f = FrmConfirmar::Instancia();
    f.ArticuloPrincipal = "1001";
    f.Insumos = false;
    f.Form_Activate();
    ASSERT_TRUE(f.HayDatos);
    // The quotation without a width is listed too; it is only set aside when the costs are worked
    // out.
    ASSERT_EQ(f.LvwActualizar.ListItems().Count(), 3);
    f.EnSilencio = true;
    host.AnswerWhen(FrmConfirmar::kMsgCotizacionIncompleta, forms::vbOK);
    f.cmdAutorizar_Click();

    // Material 4 x 2.5 = 10, plus the 10% surcharge = 11; plus 20% profit = 13.2.
    EXPECT_EQ(CostoPrecio("9002"), "11.0000/13.2000");
    // 45 of material, 2 of colour and 2.5 x 4 = 10 for the other item make 57. Surcharge and
    // profit are zero, so cost and price are equal.
    EXPECT_EQ(CostoPrecio("9003"), "57.0000/57.0000");
    EXPECT_EQ(CostoPrecio("9004"), antes9004);
    // The column for the other item keeps its unit cost, 2.5, not the 10 it adds to the total.
    // Without printing, the printing cost is still written, as a zero in the local number format.
    EXPECT_EQ(fx.Main().Scalar("SELECT printf('%.4f', cot_costootros1) || '|' || cot_costoimpresion FROM v_mv_cotizar "
                               "WHERE IdCotizacion = 2"),
              "2.5000|" + test_support::Local("0.00"));
    // Silence drops the finishing message but not this one, which names the quotation, its article
    // and the column that is missing.
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_NE(host.Messages()[0].prompt.find("3 (artículo 9004, Cot_Ancho)"), std::string::npos);
    // The bar reaches its end even though one quotation was skipped.
    EXPECT_EQ(f.PBActualizando.Value(), 100);
    EXPECT_EQ(f.pMonedaOriginal, "1");
}

// The cost and price are rounded as amounts, whatever the workstation's
// number format; the printing-cost column holds the text the operator reads,
// written in that format (both conventions pinned in turn).
TEST_F(QuotationTest, AmountsDoNotDependOnTheWorkstationsNumberFormat) {
    // Printing at 0.25 a metre over 50 metres: 12.5; T = 10 + 12.5, cost
    // 24.75 with the 10% surcharge, price 29.70 with 20% profit.
    fx.Main().Execute("UPDATE V_MA_ARTICULOS SET Costo = 0.25 WHERE IdArticulo = '" + Id("1003") + "'");
    fx.Main().Execute("UPDATE v_mv_cotizar SET Cot_CodImpresion = '" + Id("1003") + "' WHERE IdCotizacion = 1");
    // Quotation 3 would bring up the incomplete message, and without 2 the list holds a single
    // row.
    fx.Main().Execute("DELETE FROM v_mv_cotizar WHERE IdCotizacion IN (2, 3)");
    const struct {
        vb::Locale locale;
        const char* impresion;
    } casos[] = {{vb::Locale::enUS(), "12.50"}, {vb::Locale::esAR(), "12,50"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.locale.name);
        vb::ScopedLocale pin(c.locale);
        // Puts both amounts back to 1 so that the second pass cannot succeed on what the first one
        // stored.
        fx.Main().Execute("UPDATE V_MA_ARTICULOS SET Costo = 1, Precio1 = 1 WHERE IdArticulo = '" + Id("9002") + "'");
        FrmConfirmar& f = FrmConfirmar::Instancia();
        f.ArticuloPrincipal = "1001";
        f.Insumos = false;
        f.Form_Activate();
        ASSERT_EQ(f.LvwActualizar.ListItems().Count(), 1);
        // Set in each pass after activation, since loading the window clears it and the finishing
        // message would then appear.
        f.EnSilencio = true;
        f.cmdAutorizar_Click();
        EXPECT_EQ(CostoPrecio("9002"), "24.7500/29.7000");
        // The same 12.5 is stored as text with two decimals, with a point under enUS and a comma
        // under esAR, while the cost and price above are the same in both passes.
        EXPECT_EQ(fx.Main().Scalar("SELECT cot_costoimpresion FROM v_mv_cotizar WHERE IdCotizacion = 1"),
                  c.impresion);
        EXPECT_TRUE(host.Messages().empty());
    }
}

}  // namespace
}  // namespace propagation_test
