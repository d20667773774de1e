// Operations over the document totals: perceptions per line, removal of the
// card-surcharge rows of the sales window, and the display of a total.

#include "pricing/FrmMvVentas.h"
#include "pricing/clsTotales.h"

#include "DocumentoFixture.h"

namespace pricing_test {
namespace {

// Checks operations that work on a totalled document as a whole: sharing the perceptions among its
// lines, blanking card-surcharge rows, and writing a total to a status bar and a label. The
// surcharge test works on the grid of FrmMvVentas, a single instance reached through Instancia()
// and shared by whoever asks for it. The fixture therefore releases that instance after each test,
// so that rows left in it do not reach the next one.
class OperacionesTest : public PricingFixture {
protected:
    ~OperacionesTest() override { FrmMvVentas::LiberaInstancia(); }
    Comprobante doc;
};

// Three lines carry an amount, one in each grid; the "0" and the empty text do not count. The four
// perceptions add up to 10, so each line gets 10 / 3, cut to the four decimals of Currency:
// 3.3333.
TEST_F(OperacionesTest, PerceptionsSpreadOverTheLinesWithAnAmount) {
    clsTotales t;
    Comprobante::Linea(doc.MSFlexGrid1, {{4, "10"}});
    Comprobante::Linea(doc.MSFlexGrid1, {{4, "0"}});
    Comprobante::Linea(doc.MSFlexGrid2, {{18, "5"}});
    Comprobante::Linea(doc.MSFlexGrid3, {{2, "1"}});
    Comprobante::Linea(doc.MSFlexGrid3, {{2, ""}});
    EXPECT_EQ(t.ImporteProporcionalPercep(&doc.MSFlexGrid1, &doc.MSFlexGrid2, &doc.MSFlexGrid3), vb::Currency());
    t.mPercepcionIVA = Cur("4");
    t.mPercepcionIBrutos = Cur("3");
    t.mRetencionGanancias = Cur("2");
    t.mPercepcionGanancias = Cur("1");
    EXPECT_EQ(t.ImporteProporcionalPercep(&doc.MSFlexGrid1, &doc.MSFlexGrid2, &doc.MSFlexGrid3), Cur("3.3333"));
    // Without grids there are no lines to divide by, and the result is zero even though the
    // perceptions are set.
    EXPECT_EQ(t.ImporteProporcionalPercep(nullptr, nullptr, nullptr), vb::Currency());
}

TEST_F(OperacionesTest, CardSurchargeRowsAreBlanked) {
    // With no CtaRecargo stored, account 43101 is the one blanked, and the spaces around it do not
    // prevent the match. A stored account takes its place.
    const struct { const char* cuenta; const char* borrada; } casos[] = {{nullptr, " 43101 "}, {"5555", "5555"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cuenta ? c.cuenta : "(unset)");
        Sql("DELETE FROM TA_CONFIGURACION");
        if (c.cuenta) Setting("CtaRecargo", c.cuenta);
        // Drops the window of the previous case, so that this one starts with a new grid.
        FrmMvVentas::LiberaInstancia();
        forms::FlexGrid& g = FrmMvVentas::Instancia().MSFlexGrid3;
        g.SetCols(6);
        // Leaves only row 0, so the two lines land in rows 1 and 2.
        g.SetRows(1);
        Comprobante::Linea(g, {{0, "R"}, {1, "12"}, {3, c.borrada}});
        Comprobante::Linea(g, {{0, "O"}, {1, "50"}, {3, "41101"}});
        clsTotales t;
        t.EliminaRecargoTjt(nullptr);
        EXPECT_EQ(g.TextMatrix(1, 0), "R") << "no grid given: nothing changes";
        // The sales window's grid is the one cleared, whatever grid is given.
        t.EliminaRecargoTjt(&doc.MSFlexGrid3);
        // The row is emptied but stays in the grid, so the rows after it keep their index.
        EXPECT_EQ(g.Rows(), 3);
        for (int col = 0; col < 6; ++col) EXPECT_EQ(g.TextMatrix(1, col), "") << col;
        EXPECT_EQ(g.TextMatrix(2, 1), "50");
    }
}

// A small form whose only purpose is to give MuestraImporte a real status bar and label to write
// to.
class Barra : public forms::Form {
public:
    Barra() : forms::Form("Barra") {}
    forms::StatusBar& StatB = New<forms::StatusBar>("StatB");
    forms::Label& LblBlack = New<forms::Label>("LblBlack");
};

TEST_F(OperacionesTest, TotalShownInTheStatusBarAndTheLabel) {
    clsTotales t;
    t.mTotalM3 = Cur("1.5");
    t.mTotalKG = Cur("20");
    Barra b;
    // Panels count from 1. The M3 and KG panels show their name with the accumulated quantity, and
    // the amount goes to the last panel.
    auto& p = b.StatB.Panels();
    p.Add("M3");
    p.Add("KG");
    p.Add("NETO");
    p.Add("TOTAL");
    // The amount is rounded to 1234.57 in both places, but only the label gets a thousands
    // separator.
    t.MuestraImporte("1234.567", &b.StatB, &b.LblBlack);
    EXPECT_EQ(p.Item(1).Text(), "M3: 1.50");
    EXPECT_EQ(p.Item(2).Text(), "KG: 20.00");
    EXPECT_EQ(p.Item(4).Text(), "1234.57");
    EXPECT_EQ(b.LblBlack.Caption(), "1,234.57");

    t.MuestraImporte("10", &b.StatB, nullptr, "8.25");
    EXPECT_EQ(p.Item(3).Text(), "10.00") << "with a net the amount goes one panel before the last";
    EXPECT_EQ(p.Item(4).Text(), "1234.57");
    // With neither bar nor label there is nowhere to write, so the panels keep their text.
    t.MuestraImporte("99");
    EXPECT_EQ(p.Item(3).Text(), "10.00");
}

}  // namespace
}  // namespace pricing_test
