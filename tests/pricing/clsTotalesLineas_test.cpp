// Line totals of the services, articles and other-concepts grids.

#include "pricing/clsTotales.h"
#include "startup/Configuration.h"

#include "DocumentoFixture.h"

namespace pricing_test {
namespace {

// Checks the three per-line totalling calls, for services, articles and other concepts, one grid
// row at a time. A test appends a row as column and value pairs, runs the call on the index it
// gets back, and reads the results as text from the same row. The fixture first stores a general
// VAT rate of 21 and three services, which supply the rate and exemption of lines that bring none.
// Case tables share one grid per test, so every case works on its own new row. The final passes
// check which columns a second run must leave alone.
class LineasTest : public PricingFixture {
protected:
    LineasTest() {
        Setting("PIVA", "21");
        Setting("CONDIVAEMPRESA", "1");
        // The ids are stored padded to four characters while the tests pass a bare "1", so the
        // lookup has to bridge the two forms. Exento covers taxed, exempt and unknown.
        Sql("INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, Exento) VALUES ('   1', 'Mano de obra', 0), "
            "('   2', 'Exenta', 1), ('   3', 'Sin dato', NULL)");
    }
    Comprobante doc;
};

TEST_F(LineasTest, ServicesByTheHour) {
    // Column 6 holds the net hourly price. Letter B shows it with VAT, 100 + 21 % = 121.00, and
    // 1:30 counts as 1.5 hours, so the amount is 181.50; letter A stays net at 150.00. A duration
    // without a colon is whole hours. A rate in column 23 wins over the general one, giving
    // 110.50.
    const struct { const char* letra; const char* tarea; const char* duracion; const char* tasa; const char* col3; const char* col4; const char* col5; } casos[] = {
        {"B", "1", "1:30", "", "121.00", "181.50", "0"},
        {"A", "1", "1:30", "", "100.00", "150.00", "0"},
        {"A", "1", "2", "", "100.00", "200.00", "0"},
        {"B", "1", "1:00", "10.5", "110.50", "110.50", "0"},
        {"B", "2", "1:00", "", "100.00", "100.00", "1"},
        {"B", "3", "1:00", "", "100.00", "100.00", "0"},   // exemption unknown: no VAT added
    };
    clsTotales t;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.letra) + " " + c.tarea + " " + c.duracion);
        const int fila = Comprobante::Linea(doc.MSFlexGrid1, {{2, c.duracion}, {6, "100"}, {23, c.tasa}});
        t.TotalizaLineaTareas(doc.MSFlexGrid1, fila, c.letra, c.tarea);
        EXPECT_EQ(doc.MSFlexGrid1.TextMatrix(fila, 3), c.col3);
        EXPECT_EQ(doc.MSFlexGrid1.TextMatrix(fila, 4), c.col4);
        EXPECT_EQ(doc.MSFlexGrid1.TextMatrix(fila, 5), c.col5);
        // The typed price stays as it was, without VAT or reformatting, so totalling the line
        // again starts from the same net figure.
        EXPECT_EQ(doc.MSFlexGrid1.TextMatrix(fila, 6), "100");
    }
}

// With the last argument true only column 4 is worked out, from the price already in column 3: 2 x
// 50 = 100.00. The 7 in column 6 and the "x" in column 5 are markers; a full pass would have
// priced the line from the 7 and overwritten the "x".
TEST_F(LineasTest, FinalServicesPassRecomputesTheAmountOnly) {
    clsTotales t;
    const int fila = Comprobante::Linea(doc.MSFlexGrid1, {{2, "2"}, {3, "50"}, {5, "x"}, {6, "7"}});
    t.TotalizaLineaTareas(doc.MSFlexGrid1, fila, "B", "1", true);
    EXPECT_EQ(doc.MSFlexGrid1.TextMatrix(fila, 4), "100.00");
    EXPECT_EQ(doc.MSFlexGrid1.TextMatrix(fila, 3), "50");
    EXPECT_EQ(doc.MSFlexGrid1.TextMatrix(fila, 5), "x");
    EXPECT_EQ(doc.MSFlexGrid1.TextMatrix(fila, 6), "7");
}

// Service 99 is not among the stored ones, so the lookup reports an error. Answering Ignore lets
// the line continue as taxed at the general rate, hence 121.00.
TEST_F(LineasTest, UnknownServiceIsReportedAndTheLineGoesOn) {
    host.AnswerWhen("Ha ocurrido el Siguiente Error", forms::vbIgnore);
    clsTotales t;
    const int fila = Comprobante::Linea(doc.MSFlexGrid1, {{2, "1"}, {6, "100"}});
    t.TotalizaLineaTareas(doc.MSFlexGrid1, fila, "B", "99");
    // Stops the test when nothing was reported, because the next check reads the first message.
    ASSERT_FALSE(host.Messages().empty());
    EXPECT_NE(host.Messages()[0].title.find("TotalizarLineaArticulos"), std::string::npos);
    EXPECT_EQ(doc.MSFlexGrid1.TextMatrix(fila, 4), "121.00");
}

// One article line: the inputs come first, from the letter to robaIva, then the text expected in
// each column and the letter after the call.
struct CasoArticulo {
    const char* nombre;
    const char* letra;
    const char* dto;      // column 14
    // A "1" here keeps a letter B line net: the price stays at 100.00 and the letter is still B.
    const char* col19;
    const char* tc;
    // Passed as the last argument. In the FP case false leaves VAT out of the letter B price.
    bool robaIva;
    // Unit price before the discount, with two decimals; a 10 % discount leaves it at 121.00.
    const char* col17;
    // Amount of the line after its discount.
    const char* col18;
    // Discount in money over the whole quantity, not per unit.
    const char* col32;
    const char* col21;
    // The call takes the letter by reference and may change it: C comes back as B.
    const char* letraFinal;
};

TEST_F(LineasTest, ArticleLines) {
    // The second case in full: 100 + 21 % = 121, two units make 242, 10 % of that is 24.2 and
    // 217.8 remains. The extra charges are 2 x (5 + 1) + 3 = 15, untouched by VAT or discount, so
    // the line total is 232.8.
    const CasoArticulo casos[] = {
        {"B sin descuento", "B", "", "", "", true, "121.00", "242", "0", "257", "B"},
        {"B 10%", "B", "10", "", "", true, "121.00", "217.8", "24.2", "232.8", "B"},
        {"A 10%", "A", "10", "", "", true, "100.00", "180", "20", "195", "A"},
        {"C como B", "C", "", "", "", true, "121.00", "242", "0", "257", "B"},
        {"B neto sin IVA", "B", "10", "1", "", true, "100.00", "180", "20", "195", "B"},
        {"proforma sin IVA", "B", "", "", "FP", false, "100.00", "200", "0", "215", "B"},
        {"proforma con IVA", "B", "", "", "NCFP", true, "121.00", "242", "0", "257", "B"},
    };
    clsTotales t;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const int fila = Comprobante::Linea(doc.MSFlexGrid2, {{8, "2"}, {12, "1"}, {14, c.dto}, {19, c.col19},
                                                              {20, "100"}, {43, "5"}, {96, "1"}, {99, "3"}});
        // A fresh copy for each case, since the call can write another letter into it.
        std::string letra = c.letra;
        t.TotalizaLineaArticulos(doc.MSFlexGrid2, fila, letra, "1", false, false, false, true, c.tc, c.robaIva);
        EXPECT_EQ(letra, c.letraFinal);
        EXPECT_EQ(doc.MSFlexGrid2.TextMatrix(fila, 17), c.col17);
        EXPECT_EQ(doc.MSFlexGrid2.TextMatrix(fila, 18), c.col18);
        EXPECT_EQ(doc.MSFlexGrid2.TextMatrix(fila, 32), c.col32);
        // Line total: amount + 2 x (5 + 1) + 3.
        EXPECT_EQ(doc.MSFlexGrid2.TextMatrix(fila, 21), c.col21);
        // Equals the quantity 2 times the 5 of column 43, and stays the same whatever the letter
        // or discount.
        EXPECT_EQ(doc.MSFlexGrid2.TextMatrix(fila, 117), "10");
    }
}

// Under letter A the net price stays in column 20, now formatted, while column 30 carries the
// discounted unit price with VAT. The line's own 10.5 % in column 36 is used; the general 21 %
// would give 108.90. Column 118 is the discounted net of both units, 2 x 90.
TEST_F(LineasTest, ArticleLineOtherLetterKeepsItsNetPriceWithVat) {
    clsTotales t;
    const int fila = Comprobante::Linea(doc.MSFlexGrid2, {{8, "2"}, {14, "10"}, {20, "100"}, {36, "10.5"}});
    std::string letra = "A";
    t.TotalizaLineaArticulos(doc.MSFlexGrid2, fila, letra, "1");
    EXPECT_EQ(doc.MSFlexGrid2.TextMatrix(fila, 20), "100.00");
    EXPECT_EQ(doc.MSFlexGrid2.TextMatrix(fila, 30), "99.45");   // (100 - 10) + 10.5%
    EXPECT_EQ(doc.MSFlexGrid2.TextMatrix(fila, 118), "180");
}

TEST_F(LineasTest, ArticleDiscountIsTheLinesOwn) {
    clsTotales t;
    const int fila = Comprobante::Linea(doc.MSFlexGrid2, {{8, "1"}, {14, "10"}, {20, "100"}});
    // A second row with another discount. If the discount were read from the last row instead of
    // the row given, column 32 would show 50.
    Comprobante::Linea(doc.MSFlexGrid2, {{8, "1"}, {14, "50"}, {20, "100"}});
    std::string letra = "A";
    t.TotalizaLineaArticulos(doc.MSFlexGrid2, fila, letra, "1");
    EXPECT_EQ(doc.MSFlexGrid2.TextMatrix(fila, 32), "10");
    EXPECT_EQ(doc.MSFlexGrid2.TextMatrix(fila, 18), "90");
}

// With final prices on, a letter A line is handled as B. The price shown adds both taxes to the
// net: 100 + 21 + 5 = 126.00. The 5 of column 43 bears no VAT, which would have made it 127.05.
TEST_F(LineasTest, FinalPricesTurnTheLetterAndShowTaxesInThePrice) {
    Setting("PreciosFinales", "SI");
    clsTotales t;
    const int fila = Comprobante::Linea(doc.MSFlexGrid2, {{8, "1"}, {20, "100"}, {43, "5"}});
    std::string letra = "A";
    t.TotalizaLineaArticulos(doc.MSFlexGrid2, fila, letra, "1");
    EXPECT_EQ(letra, "B");
    EXPECT_EQ(doc.MSFlexGrid2.TextMatrix(fila, 17), "126.00");
}

TEST_F(LineasTest, FinalArticlesPassKeepsTheLineTotals) {
    clsTotales t;
    const int fila =
        Comprobante::Linea(doc.MSFlexGrid2, {{8, "2"}, {14, "10"}, {20, "100"}, {43, "5"}, {99, "3"}});
    std::string letra = "B";
    t.TotalizaLineaArticulos(doc.MSFlexGrid2, fila, letra, "1");
    // Copied as text between the two passes, so that the second pass is compared with what the
    // first one left.
    const std::string col18 = doc.MSFlexGrid2.TextMatrix(fila, 18), col21 = doc.MSFlexGrid2.TextMatrix(fila, 21);
    t.TotalizaLineaArticulos(doc.MSFlexGrid2, fila, letra, "1", true);
    EXPECT_EQ(doc.MSFlexGrid2.TextMatrix(fila, 18), col18);
    EXPECT_EQ(doc.MSFlexGrid2.TextMatrix(fila, 21), col21);
    // The discount is the one from the first pass: 10 % of 2 x 121.
    EXPECT_EQ(doc.MSFlexGrid2.TextMatrix(fila, 32), "24.2");
}

// Column 1 holds the net and column 2 the amount with VAT. A "-1" in column 6 or the exento
// argument leaves VAT out, so both columns agree. The final case changes neither: "100" is not
// even reformatted and the "x" survives.
TEST_F(LineasTest, OtherConcepts) {
    const struct { const char* col6; bool exento; bool final; const char* col1; const char* col2; } casos[] = {
        {"", false, false, "100.00", "121.00"},
        {"-1", false, false, "100.00", "100.00"},
        {"", true, false, "100.00", "100.00"},
        {"", false, true, "100", "x"},
    };
    clsTotales t;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.col6) + (c.exento ? " exento" : "") + (c.final ? " final" : ""));
        const int fila = Comprobante::Linea(doc.MSFlexGrid3, {{1, "100"}, {2, "x"}, {6, c.col6}});
        t.TotalizaLineaOtrosConceptos(doc.MSFlexGrid3, fila, "A", c.final, false, c.exento);
        EXPECT_EQ(doc.MSFlexGrid3.TextMatrix(fila, 1), c.col1);
        EXPECT_EQ(doc.MSFlexGrid3.TextMatrix(fila, 2), c.col2);
    }
}

}  // namespace
}  // namespace pricing_test
