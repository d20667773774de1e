// Document totalisation: accumulation by VAT rate, perceptions, the totals
// window answered accept and cancel, and the purchase-document paths.

#include <optional>

#include "pricing/FrmMvVentasTotales.h"
#include "pricing/clsTotales.h"
#include "startup/Configuration.h"

#include "DocumentoFixture.h"

namespace pricing_test {
namespace {

// What the totals window held when it was shown.
struct Visto {
    // Values are copied, not referenced, because the window may already be released when the test
    // looks at them.
    vb::Currency pParcial, pNetoGravado, pNetoNoGravado, pImporteIVA, pImporteIVA2, pImporteIVA3, pImporteIVARec;
    vb::Currency pNetoGravado1, pNetoGravado2, pNetoGravado3, pPercepcionIVA, pPercepcionIBrutos, pImpuestoInterno;
    vb::Currency pTotalCobrarComanda, pTotal, pRepuestosSinIVA;
    // Kept as text to show the format as well: computed rates arrive as "21.00", those read from
    // the VAT book as "21".
    std::string pAlicIVA, pAlicIVA2, pAlicIVA3, pCondicionIVA;
    bool pTieneTasaIVADiferencial = false, pTotalManual = false, YaPaso = false;
    double PorcMDescuento1 = 0, PorcMDescuento5 = 0;
};

// Runs Totalizar with the totals window answered by a handler in place of an operator. The stored
// rates are 21 as general and 10.5 as surcharge.
class TotalizarTest : public PricingFixture {
protected:
    TotalizarTest() {
        Setting("PIVA", "21");
        Setting("PIVAREC", "10.5");
        Setting("CONDIVAEMPRESA", "1");
    }

    // Shows the window through Totalizar; `respuesta` fills it as the operator
    // would, then the window is closed.
    std::optional<Visto> Muestra(clsTotales& t, const std::string& letra,
                                 std::function<void(FrmMvVentasTotales&)> respuesta = {},
                                 const std::string& proveedor = "NOENVIADO", const std::string& condicion = "",
                                 bool* totalManual = nullptr) {
        // Stays empty if the window is never shown, which is why the tests assert it before
        // reading it.
        std::optional<Visto> visto;
        host.OnModalOnce("FrmMvVentasTotales", [&](forms::Form& f) {
            auto& v = dynamic_cast<FrmMvVentasTotales&>(f);
            // Taken before the answer runs, so it holds what the totalisation put in the window
            // and nothing the operator typed. The values are matched by position with the fields
            // of Visto, and many share a type: swapping two would still compile.
            visto = Visto{v.pParcial, v.pNetoGravado, v.pNetoNoGravado, v.pImporteIVA, v.pImporteIVA2,
                          v.pImporteIVA3, v.pImporteIVARec, v.pNetoGravado1, v.pNetoGravado2, v.pNetoGravado3,
                          v.pPercepcionIVA, v.pPercepcionIBrutos, v.pImpuestoInterno, v.pTotalCobrarComanda, v.pTotal,
                          v.pRepuestosSinIVA, v.pAlicIVA, v.pAlicIVA2, v.pAlicIVA3, v.pCondicionIVA,
                          v.pTieneTasaIVADiferencial, v.pTotalManual, v.YaPaso, v.PorcMDescuento1,
                          v.PorcMDescuento5};
            // Calling an empty std::function throws, so a test that passes no answer just closes
            // the window, which counts as cancelling.
            if (respuesta) respuesta(v);
            // Hiding the window ends the modal show and lets Totalizar continue.
            v.Hide();
        });
        t.Totalizar(&doc.MSFlexGrid1, &doc.MSFlexGrid2, &doc.MSFlexGrid3, "1", letra, false, false, false, true,
                    proveedor, condicion, false, "", "", totalManual);
        return visto;
    }

    Comprobante doc;
};

// A service of 1:30 at 100, two articles at 100 less 10 %, a concept of 50
// and a gross-income perception typed as a concept line.
void DocumentoTipico(Comprobante& doc) {
    // Column 0 must hold something: a line with it blank is skipped in the totals.
    Comprobante::Linea(doc.MSFlexGrid1, {{0, "S1"}, {2, "1:30"}, {6, "100"}});
    Comprobante::Linea(doc.MSFlexGrid2, {{0, "A1"}, {8, "2"}, {14, "10"}, {17, "0"}, {20, "100"}});
    Comprobante::Linea(doc.MSFlexGrid3, {{0, "C1"}, {1, "50"}});
    // The "RB" in column 4 makes this line a gross-income perception: its 7 goes into the total
    // but not into the taxed net, and bears no VAT.
    Comprobante::Linea(doc.MSFlexGrid3, {{0, "P1"}, {1, "7"}, {4, "RB"}});
}

TEST_F(TotalizarTest, SilentTotalsOfATypicalDocument) {
    DocumentoTipico(doc);
    clsTotales t;
    // 150 + 180 + 50 taxed, VAT 31.5 + 37.8 + 10.5, perception 7.
    EXPECT_EQ(t.ObtieneImporte(&doc.MSFlexGrid1, &doc.MSFlexGrid2, &doc.MSFlexGrid3, "1", "A"), Cur("466.8"));
    EXPECT_EQ(t.mAlicIVA, "21.00");
    EXPECT_EQ(t.mTotalDebitos, Cur("466.8"));
    EXPECT_EQ(t.mRepuestosSinIVA, Cur("180"));
    // Matches the quantity in column 8 of the article line; column 66 is not filled here.
    EXPECT_EQ(t.mTotalBL, Cur("2"));
    EXPECT_EQ(t.mImporteIVAInsumos, Cur("37.8"));
    EXPECT_EQ(t.mImporteIVAOtros, Cur("10.5"));
    // A second run on the same object. It gives 380 and not 760, so the sums start again from zero
    // on each call.
    EXPECT_EQ(t.ObtieneImporteNeto(&doc.MSFlexGrid1, &doc.MSFlexGrid2, &doc.MSFlexGrid3, "1", "A"), Cur("380"));
    // Only totalling creates the window and leaves it unshown.
    ASSERT_TRUE(t.FrmMvVTotales);
    EXPECT_EQ(t.FrmMvVTotales->pCondicionIVA, "1");
    EXPECT_TRUE(host.ModalShows().empty());
}

// A line whose column 0 is blank is ignored even with a quantity and a price. The 9 set beforehand
// shows that old sums are cleared when there is nothing to add, and null grids simply count as
// empty.
TEST_F(TotalizarTest, MissingGridsAndEmptyLinesAddNothing) {
    Comprobante::Linea(doc.MSFlexGrid2, {{0, " "}, {8, "3"}, {20, "100"}});
    clsTotales t;
    t.mTotalBL = Cur("9");
    EXPECT_EQ(t.ObtieneImporte(nullptr, &doc.MSFlexGrid2, nullptr), vb::Currency());
    EXPECT_EQ(t.mTotalBL, vb::Currency());
    EXPECT_EQ(t.ObtieneImporte(nullptr, nullptr, nullptr), vb::Currency());
}

TEST_F(TotalizarTest, AcceptedWindowFiguresAreReadBack) {
    DocumentoTipico(doc);
    clsTotales t;
    // An amount already set here is handed to the window and also takes the place of the computed
    // 466.8 as the total it opens with.
    t.mTotalCobrarComanda = Cur("-5");
    // Plays the operator: these values are read back into t only because pAcepto is true.
    const auto visto = Muestra(t, "A", [](FrmMvVentasTotales& v) {
        v.pAcepto = true;
        v.pTotal = Cur("466.8");
        v.pDescuento = 5;
        // Has more decimals than money amounts keep; it is read back as 1.23.
        v.pImporteDescuento = Cur("1.234");
        v.TxtTot_Debitos.SetText("466.8");
        v.ChkNoPasarACosto.SetValue(0);
        v.MpNombreEfectivo = "Efectivo";
    });
    ASSERT_TRUE(visto);
    EXPECT_EQ(visto->pParcial, Cur("380"));
    EXPECT_EQ(visto->pNetoGravado, Cur("380"));
    EXPECT_EQ(visto->pImporteIVA, Cur("79.8"));
    EXPECT_EQ(visto->pNetoGravado1, Cur("380"));
    EXPECT_EQ(visto->pAlicIVA, "21.00");
    EXPECT_EQ(visto->pAlicIVA2, "0.00");
    EXPECT_EQ(visto->pPercepcionIBrutos, Cur("7"));
    EXPECT_EQ(visto->pTotalCobrarComanda, Cur("-5"));
    EXPECT_EQ(visto->pTotal, Cur("-5"));
    EXPECT_TRUE(visto->YaPaso);
    EXPECT_TRUE(t.Aceptar);
    EXPECT_EQ(t.mTotal, Cur("466.8"));
    EXPECT_EQ(t.mDescuento, 5);
    EXPECT_EQ(t.mImporteDescuento, Cur("1.23"));
    EXPECT_EQ(t.mTotalDebitos, Cur("466.8"));
    EXPECT_EQ(t.mTotalDescuentos, vb::Currency());
    EXPECT_FALSE(t.mNoTrasladarDtoACosto);
    EXPECT_EQ(t.MpNombreEfectivo, "Efectivo");
    EXPECT_FALSE(t.FrmMvVTotales) << "a window without payment media is released";
}

// The window is closed without pAcepto, so the discount of 3 survives. The total is 380 + 79.8;
// the perception of 7 is not in it.
TEST_F(TotalizarTest, CancelledWindowReadsNothingBack) {
    DocumentoTipico(doc);
    clsTotales t;
    t.mDescuento = 3;
    ASSERT_TRUE(Muestra(t, "A"));
    EXPECT_FALSE(t.Aceptar);
    EXPECT_EQ(t.mDescuento, 3);
    // The total before perceptions that the totalisation left.
    EXPECT_EQ(t.mTotal, Cur("459.8"));
    EXPECT_FALSE(t.FrmMvVTotales);
}

// An accepted window that holds payment media is hidden, not released, so the payments entered in
// it remain available after the call.
TEST_F(TotalizarTest, WindowWithPaymentMediaStaysLoaded) {
    DocumentoTipico(doc);
    clsTotales t;
    Muestra(t, "A", [](FrmMvVentasTotales& v) {
        v.pAcepto = true;
        v.pCargoMediosDePago = true;
    });
    EXPECT_TRUE(t.mTienePagos);
    ASSERT_TRUE(t.FrmMvVTotales);
    EXPECT_FALSE(t.FrmMvVTotales->Visible());
    // Used only to compare addresses; t.FrmMvVTotales remains the owner.
    FrmMvVentasTotales* ventana = t.FrmMvVTotales.get();
    // The next call shows that same window again.
    bool misma = false;
    Muestra(t, "A", [&](FrmMvVentasTotales& v) { misma = &v == ventana; });
    EXPECT_TRUE(misma);
}

// For letter B, given here in lower case, the VAT keeps four decimals: 10.0003 x 21 % = 2.100063,
// stored as 2.1001. The total accepted is 12.1004 and is read back with two decimals as 12.1.
TEST_F(TotalizarTest, LetterBKeepsFourDecimalsInTheVat) {
    Comprobante::Linea(doc.MSFlexGrid1, {{0, "S1"}, {2, "1"}, {6, "10.0003"}});
    clsTotales t;
    const auto visto = Muestra(t, "b", [](FrmMvVentasTotales& v) {
        v.pAcepto = true;
        v.pTotal = v.pNetoGravado + v.pImporteIVA;
    });
    ASSERT_TRUE(visto);
    EXPECT_EQ(visto->pImporteIVA, Cur("2.1001"));
    EXPECT_EQ(t.mImporteIVA, Cur("2.1001"));
    EXPECT_EQ(t.mTotal, Cur("12.1"));
}

TEST_F(TotalizarTest, CardTotallingNeverShowsTheWindow) {
    DocumentoTipico(doc);
    clsTotales t;
    // The closing true asks for card totalling. The arguments before it are spelled out only
    // because C++ cannot skip defaulted ones.
    t.Totalizar(&doc.MSFlexGrid1, &doc.MSFlexGrid2, &doc.MSFlexGrid3, "1", "A", false, false, false, true,
                "NOENVIADO", "", false, "", "", nullptr, "", "", true);
    EXPECT_TRUE(host.ModalShows().empty());
    // Counts as accepted although no window was shown, with the full total including the
    // perception of 7 as the amount to collect.
    EXPECT_TRUE(t.Aceptar);
    EXPECT_EQ(t.mTotalCobrarComanda, Cur("466.8"));
    EXPECT_EQ(t.mTotal, Cur("466.8"));
}

// Rates take the slots in the order they first appear: 21, 10.5, 27. The second line at 21 % joins
// the first slot, which makes its net 200 and its VAT 42.
TEST_F(TotalizarTest, RatesFillThreeSlots) {
    for (const char* tasa : {"21", "10.5", "21", "27", "5"}) {
        Comprobante::Linea(doc.MSFlexGrid2, {{0, "A"}, {8, "1"}, {20, "100"}, {36, tasa}});
    }
    clsTotales t;
    const auto visto = Muestra(t, "A");
    ASSERT_TRUE(visto);
    EXPECT_EQ(visto->pAlicIVA, "21.00");
    EXPECT_EQ(visto->pAlicIVA2, "10.50");
    EXPECT_EQ(visto->pAlicIVA3, "27.00");
    EXPECT_EQ(visto->pNetoGravado1, Cur("200"));
    EXPECT_EQ(visto->pImporteIVA, Cur("42"));
    EXPECT_EQ(visto->pImporteIVA2, Cur("10.5"));
    EXPECT_EQ(visto->pImporteIVA3, Cur("27"));
    // The line at 5 % is in the totals but in no slot.
    EXPECT_EQ(visto->pNetoGravado, Cur("500"));
    EXPECT_TRUE(visto->pTieneTasaIVADiferencial);
}

// Column 17 holds the price shown to the customer, and net plus VAT must add up to it. For 122 the
// net is 122 / 1.21 = 100.8264 and the VAT the remaining 21.1736, not 100 and 21 from column 20.
// The document types FP and np, in either case of letters, ignore column 17 and work from the net
// price.
TEST_F(TotalizarTest, FinalPriceLinesAddUpToThePricesShown) {
    const struct { const char* tc; const char* final; const char* neto; const char* iva; } casos[] = {
        {"", "121", "100", "21"},
        {"", "122", "100.8264", "21.1736"},
        {"FP", "122", "100", "21"},
        {"np", "122", "100", "21"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tc) + " " + c.final);
        // A new document for each case; with a shared one the lines of earlier cases would be
        // added in.
        Comprobante lineas;
        Comprobante::Linea(lineas.MSFlexGrid2, {{0, "A"}, {8, "1"}, {17, c.final}, {20, "100"}, {36, "21"}});
        clsTotales t;
        t.mTc = c.tc;
        EXPECT_EQ(t.ObtieneImporteNeto(nullptr, &lineas.MSFlexGrid2, nullptr, "1", "B"), Cur(c.neto));
        EXPECT_EQ(t.mTotal - t.mNetoGravado, Cur(c.iva));
    }
}

// Condition "2" adds the PIVAREC rate on top of the normal VAT: 100 + 21 + 10.5 = 131.5.
TEST_F(TotalizarTest, SurchargeForCustomerConditionTwo) {
    Comprobante::Linea(doc.MSFlexGrid3, {{0, "C1"}, {1, "100"}});
    clsTotales t;
    // Totalizar shows the window here, so something has to close it. Closing without accepting
    // leaves the computed total in t.
    host.OnModalOnce("FrmMvVentasTotales", [](forms::Form& f) { f.Hide(); });
    t.Totalizar(nullptr, nullptr, &doc.MSFlexGrid3, "2", "A");
    EXPECT_EQ(t.mTotal, Cur("131.5"));
}

// Adds the two withholding-agent settings, without which no perception is computed, and a table of
// codes. Codes 1 to 3 serve as VAT perceptions at 3 %: no minimum, a minimum of 1000, and
// excluded. Codes 4 and 5 serve as gross-income ones at 2 %, with a minimum of 500 and with none.
class PercepcionesTest : public TotalizarTest {
protected:
    PercepcionesTest() {
        Setting("AGENTEDERETENCION", "SI");
        Setting("AGENTEDERETENCIONGAN", "SI");
        Sql("INSERT INTO V_TA_PERCEPCION (IdPercepcion, Percepcion, CIVA_Excluir3, MinimoNoImponible) VALUES "
            "('   1', 3, '0', 0), ('   2', 3, '0', 1000), ('   3', 3, '1', 0), ('   4', 2, NULL, 500), "
            "('   5', 2, NULL, 0)");
    }
    // Totals a document of a single concept, so 21 % VAT is always part of the result. With
    // tipeada, a VAT perception of 5 is added as a line typed by hand, marked "RI".
    vb::Currency Total(clsTotales& t, const char* neto, const char* iva, const char* ib, bool tipeada = false) {
        Comprobante lineas;
        Comprobante::Linea(lineas.MSFlexGrid3, {{0, "C1"}, {1, neto}});
        if (tipeada) Comprobante::Linea(lineas.MSFlexGrid3, {{0, "P"}, {1, "5"}, {4, "RI"}});
        // ObtieneImporte takes the gross-income code before the VAT code, the reverse of this
        // helper's own order.
        return t.ObtieneImporte(nullptr, nullptr, &lineas.MSFlexGrid3, "1", "A", ib, iva);
    }
};

TEST_F(PercepcionesTest, PerceptionsAtAndAroundTheirMinimums) {
    // The base is the net, and it must exceed the minimum: exactly 1000 gives nothing, while
    // 1000.01 gives 30.0003 and a total of 1240.01. A code with a row in the table replaces the
    // typed perception even when it yields zero, so 1210 and not 1215; code 9 has no row and the
    // typed 5 stays. In the last case the VAT perception misses its minimum of 1000, but the
    // gross-income one passes its own 500 and adds 20.
    const struct { const char* nombre; const char* neto; const char* iva; const char* ib; bool tipeada; const char* total; } casos[] = {
        {"IVA 3 %", "1000", "1", "", false, "1240"},
        {"IVA bajo su minimo", "1000", "2", "", true, "1210"},           // the typed one goes too
        {"IVA sobre su minimo", "1000.01", "2", "", false, "1240.01"},
        {"IVA excluido", "1000", "3", "", false, "1210"},
        {"IVA sin fila", "1000", "9", "", true, "1215"},
        {"IB 2 %", "1000", "", "5", false, "1230"},
        {"IB bajo su minimo", "500", "", "4", false, "605"},
        {"IB no usa el minimo del IVA", "1000", "2", "4", false, "1230"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        clsTotales t;
        EXPECT_EQ(Total(t, c.neto, c.iva, c.ib, c.tipeada), Cur(c.total));
    }
}

// The exclusion takes the amount out of the total, not the rate out of mPorcentajeRetIVA.
TEST_F(PercepcionesTest, ExcludedPerceptionStillStoresItsRate) {
    clsTotales t;
    Total(t, "1000", "3", "");
    EXPECT_EQ(t.mPorcentajeRetIVA, Cur("3"));
}

TEST_F(PercepcionesTest, NotAWithholdingAgentComputesNone) {
    // The pattern removes both agent settings and leaves the VAT ones, so the 210 of VAT is still
    // added.
    Sql("DELETE FROM TA_CONFIGURACION WHERE Clave LIKE 'AGENTE%'");
    clsTotales t;
    EXPECT_EQ(Total(t, "1000", "1", "5"), Cur("1210"));
}

// The concept of 102.4793 with 21 % VAT makes a final price of 124, which must not grow. With code
// 1 that price also contains the 3 % perception, so the net is 124 / 1.24 = 100. With the excluded
// code 3 only VAT is taken out: 124 / 1.21 = 102.4793.
TEST_F(PercepcionesTest, FinalPricesDeriveTheNetFromTheTotal) {
    Setting("PreciosFinales", "SI");
    const struct { const char* codigo; const char* neto; const char* total; } casos[] = {
        {"1", "100", "124"},
        {"3", "102.4793", "124"},   // an excluded perception is no part of the price
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        Comprobante lineas;
        Comprobante::Linea(lineas.MSFlexGrid3, {{0, "C1"}, {1, "102.4793"}});
        clsTotales t;
        EXPECT_EQ(t.ObtieneImporte(nullptr, nullptr, &lineas.MSFlexGrid3, "1", "B", "", c.codigo), Cur(c.total));
        EXPECT_EQ(t.mNetoGravado, Cur(c.neto));
    }
}

// For suppliers both codes are ignored and only the perception typed on the document counts: 1000
// + 210 + 5.
TEST_F(PercepcionesTest, PurchaseDocumentsComputeNoPerception) {
    clsTotales t;
    t.mEsProveedores = true;
    EXPECT_EQ(Total(t, "1000", "1", "5", true), Cur("1215"));
}

// When a stored purchase is modified and the grids have no lines, the figures come from its row in
// libroivacompras: 1000 + 100 + 210 + 21 = 1331. The total is then marked as manual, both in the
// window and through the pointer given by the caller.
TEST_F(TotalizarTest, StoredPurchaseWithEmptyGridsTakesTheVatBook) {
    Sql("INSERT INTO libroivacompras (Cuenta, TC, Sucursal, Numero, Letra, Liva_Total, Liva_ImpNetoGrav, "
        "Liva_ImpNetoNGrav, Liva_AlicIva, Liva_AlicIva2, Liva_ImpIva, Liva_ImpIva2, Liva_Ret_Perc) VALUES "
        "('PROV1', 'FC  ', '0001', '00000001', 'A', 1331, 1000, 100, 21, 10.5, 210, 21, 0)");
    clsTotales t;
    t.mEsProveedores = true;
    t.mEsModificacion = true;
    // Supplier, type, branch, number and letter identify the row; the type is given with the same
    // trailing blanks as the stored one.
    t.mProveedor = "PROV1";
    t.mTc = "FC  ";
    t.mSucursal = "0001";
    t.mNumero = "00000001";
    t.mLetra = "A";
    bool totalManual = false;
    const auto visto = Muestra(t, "A", {}, "NOENVIADO", "", &totalManual);
    ASSERT_TRUE(visto);
    EXPECT_TRUE(totalManual);
    EXPECT_TRUE(visto->pTotalManual);
    EXPECT_EQ(visto->pNetoGravado, Cur("1000"));
    EXPECT_EQ(visto->pNetoNoGravado, Cur("100"));
    EXPECT_EQ(visto->pImporteIVA, Cur("210"));
    EXPECT_EQ(visto->pImporteIVA2, Cur("21"));
    EXPECT_EQ(visto->pAlicIVA, "21");
    EXPECT_EQ(visto->pAlicIVA2, "10.5");
}

// With multiple purchase discounts on, the supplier's row for condition 3 fills the window's
// discount fields, rounded to four decimals: 10.123456 becomes 10.1235. "NOENVIADO" stands for no
// supplier in upper or lower case.
TEST_F(TotalizarTest, SupplierPurchaseConditionDiscounts) {
    Setting("UsaMultiplesDescuentosCompras", "SI");
    Sql("INSERT INTO C_PROVEEDORES_CCOMPRA (IdProveedor, IdCond_Cpra_Vta, PorDto1, PorDto5) VALUES "
        "('PROV1', '   3', 10.123456, 2)");
    // Without a named supplier nothing is loaded: the window hands back what it holds.
    const struct { const char* proveedor; double dto1; } casos[] = {{"PROV1", 10.1235}, {"noenviado", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.proveedor);
        clsTotales t;
        t.mEsProveedores = true;
        // A previous value that must not survive: accepting overwrites it with what the window
        // holds, which is 0 when nothing was loaded.
        t.MPorcMDescuento1 = 7;
        const auto visto = Muestra(t, "A", [](FrmMvVentasTotales& v) { v.pAcepto = true; }, c.proveedor, "3");
        ASSERT_TRUE(visto);
        EXPECT_EQ(visto->PorcMDescuento1, c.dto1);
        EXPECT_EQ(t.MPorcMDescuento1, c.dto1);
    }
}

// Only a stored 1 in V_Descuentos grants the right. A zero, a NULL and a user with no row all
// leave the field disabled.
TEST_F(TotalizarTest, DiscountFieldsNeedTheUsersRight) {
    Sql("INSERT INTO TA_USUARIOS (Nombre, Sistema, V_Descuentos) VALUES ('ANA', 'S', 1), ('BETO', 'S', 0), "
        "('CARLA', 'S', NULL)");
    const struct { const char* usuario; bool habilitado; } casos[] = {
        {"ANA", true}, {"BETO", false}, {"CARLA", false}, {"NADIE", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.usuario);
        gUsuarioLogeado = c.usuario;
        clsTotales t;
        // Empty until the window is shown, so a window that never appeared is not mistaken for a
        // disabled field.
        std::optional<bool> habilitado;
        host.OnModalOnce("FrmMvVentasTotales", [&](forms::Form& f) {
            auto& v = dynamic_cast<FrmMvVentasTotales&>(f);
            habilitado = v.TxtFields(1).Enabled();
            f.Hide();
        });
        // The window as a complete totals window has it: a discount field.
        FrmMvVentasTotales& v = *(t.FrmMvVTotales = std::make_unique<FrmMvVentasTotales>());
        v.TxtFields.Load(1).SetDataField("PorcentDescuento");
        // Starts in the opposite state to the one expected, so the check passes only if Totalizar
        // itself sets the field.
        v.TxtFields(1).SetEnabled(!c.habilitado);
        t.Totalizar(nullptr, nullptr, nullptr, "1", "A");
        ASSERT_TRUE(habilitado);
        EXPECT_EQ(*habilitado, c.habilitado);
    }
    // The logged-in user is a global that outlives the test.
    gUsuarioLogeado.clear();
}

}  // namespace
}  // namespace pricing_test

namespace pricing_test {
namespace {

TEST_F(TotalizarTest, ServiceLineWithoutTimeCarriesNoVat) {
    Comprobante::Linea(doc.MSFlexGrid1, {{0, "S1"}, {2, "0"}, {6, "100"}});
    Comprobante::Linea(doc.MSFlexGrid1, {{0, "S2"}, {2, "0:30"}, {6, "100"}});
    clsTotales t;
    // Half an hour at 100 plus its VAT; the line without time adds nothing.
    EXPECT_EQ(t.ObtieneImporte(&doc.MSFlexGrid1, nullptr, nullptr), Cur("60.5"));
}

// VB refuses to show modally a form that is already visible. The empty message list confirms that
// the window was hidden first and no such error was reported.
TEST_F(TotalizarTest, WindowAlreadyShownIsHiddenAndShownModally) {
    DocumentoTipico(doc);
    clsTotales t;
    t.FrmMvVTotales = std::make_unique<FrmMvVentasTotales>();
    t.FrmMvVTotales->Show(forms::vbModeless);
    ASSERT_TRUE(Muestra(t, "A", [](FrmMvVentasTotales& v) { v.pAcepto = true; }));
    EXPECT_TRUE(t.Aceptar);
    EXPECT_TRUE(host.Messages().empty());
}

// 1E30 is far beyond the range of Currency, so the first line fails with error 6, overflow. Ignore
// drops that line and totals the second, 100 + 21; Abort leaves before the window is shown, with a
// total of zero.
TEST_F(TotalizarTest, FailingLineFollowsTheOperatorsAnswer) {
    Comprobante::Linea(doc.MSFlexGrid1, {{0, "S1"}, {2, "1"}, {6, "1E30"}});
    Comprobante::Linea(doc.MSFlexGrid1, {{0, "S2"}, {2, "1"}, {6, "100"}});
    const struct { int respuesta; bool mostrada; const char* total; } casos[] = {
        {forms::vbIgnore, true, "121"},   // the failing line is left out
        {forms::vbAbort, false, "0"},     // the totalisation is left
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.respuesta);
        host.AnswerNext(c.respuesta);
        clsTotales t;
        bool mostrada = false;
        host.OnModalOnce("FrmMvVentasTotales", [&](forms::Form& f) {
            mostrada = true;
            f.Hide();
        });
        t.Totalizar(&doc.MSFlexGrid1, nullptr, nullptr, "1", "A");
        EXPECT_EQ(mostrada, c.mostrada);
        EXPECT_EQ(t.mTotal, Cur(c.total));
        EXPECT_NE(host.Messages().back().prompt.find("Ha ocurrido el Siguiente Error (6)"), std::string::npos);
        // After Abort the one-time handler was not used, and it refers to mostrada, which ends
        // with this iteration. This one captures nothing.
        if (!mostrada) host.OnModal("FrmMvVentasTotales", [](forms::Form& f) { f.Hide(); });
    }
}

}  // namespace
}  // namespace pricing_test

namespace pricing_test {
namespace {

// Each unit is summed from its own column, 65, 66 and 67, as a figure for the whole line: M3 is
// 0.5 + 1 = 1.5, and the quantity of 2 on the first line does not multiply it.
TEST_F(TotalizarTest, TrackedUnitsAreSummedFromTheirOwnColumns) {
    gUnidadM3 = "M3";
    gUnidadBL = "BL";
    gUnidadKG = "KG";
    Comprobante::Linea(doc.MSFlexGrid2, {{0, "A"}, {8, "2"}, {20, "1"}, {65, "0.5"}, {66, "3"}, {67, "12.25"}});
    Comprobante::Linea(doc.MSFlexGrid2, {{0, "B"}, {8, "1"}, {20, "1"}, {65, "1"}, {66, "1"}, {67, "1"}});
    clsTotales t;
    t.ObtieneImporte(nullptr, &doc.MSFlexGrid2, nullptr);
    EXPECT_EQ(t.mTotalM3, Cur("1.5"));
    EXPECT_EQ(t.mTotalBL, Cur("4"));
    EXPECT_EQ(t.mTotalKG, Cur("13.25"));
}

TEST_F(TotalizarTest, HiddenTotalsSwitchOffTheirTab) {
    DocumentoTipico(doc);
    clsTotales t;
    t.mOcultarTotales = true;
    // Starts as true, so the check also fails if the window is never shown.
    bool pestanaActiva = true;
    host.OnModalOnce("FrmMvVentasTotales", [&](forms::Form& f) {
        pestanaActiva = dynamic_cast<FrmMvVentasTotales&>(f).SSTab1.TabEnabled(0);
        f.Hide();
    });
    t.Totalizar(&doc.MSFlexGrid1, &doc.MSFlexGrid2, &doc.MSFlexGrid3, "1", "A");
    EXPECT_FALSE(pestanaActiva);
}

}  // namespace
}  // namespace pricing_test
