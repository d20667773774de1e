/*
 * Loads the voucher search dialog straight from code, with no window drawn, and checks what it
 * lists and what it hands back. A test sets the type and condition, loads the dialog, which
 * already runs the first search, then works its boxes, list and buttons by calling them. Results
 * are read from the list, from the last statement the dialog ran and from its public members,
 * which stay readable after it unloads. The fixture's host records message boxes and plays modal
 * windows, so a test can also require that no box appeared. Expected rows depend on the fixture's
 * vouchers and on their order, so a change to that data moves many of the values here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vouchers/FrmConsComprobantes.h"
#include "vouchers_fixture.h"

namespace {

using vouchers_test::VouchersTest;

// Helpers around one dialog, `f`. GoogleTest builds a new fixture object for each test, so the
// type, condition and box texts left by one test do not reach the next. Tests that need several
// types in a loop make their own dialog for each.
class FrmConsComprobantesTest : public VouchersTest {
protected:
    // The caller's protocol without the modal loop: set the members, load.
    void Busca(const std::string& tc, const std::string& filtro = "") {
        // Both members go in before Load because Load itself searches: the list is full when it
        // returns. Setting them later takes effect at the next click of CmdBuscar.
        f.TC = tc;
        f.Filtro = filtro;
        f.Load();
    }
    std::vector<std::string> Columnas() {
        std::vector<std::string> t;
        for (forms::ColumnHeader& c : f.ListView1.ColumnHeaders()) t.push_back(c.Text());
        return t;
    }
    // Column k (1 = the row's text) of every row, in list order.
    std::vector<std::string> Columna(int k) {
        std::vector<std::string> t;
        // ColumnText counts the row's text as column 1, while SubItems starts after it, so column
        // k is sub-item k - 1: the reference in column 5 is SubItems(4).
        for (forms::ListItem& fila : f.ListView1.ListItems()) t.push_back(fila.ColumnText(k));
        return t;
    }
    std::vector<std::string> Iconos() {
        std::vector<std::string> t;
        for (forms::ListItem& fila : f.ListView1.ListItems()) t.push_back(fila.SmallIcon());
        return t;
    }
    // Rows count from 1, as in the list itself, so Fila(2) is the second entry of the vectors
    // Columna returns.
    forms::ListItem& Fila(int i) { return f.ListView1.ListItems().Item(i); }

    FrmConsComprobantes f;
};

TEST_F(FrmConsComprobantesTest, ColumnsFollowTheFamilyOfTheType) {
    using V = std::vector<std::string>;
    const V ventas = {"FECHA", "COMPROBANTE", "ID", "NOMBRE", "Referencia", "IMPORTE"};
    const V proveedores = {"FECHA", "COMPROBANTE", "PROVEEDOR", "NOMBRE", "CONCEPTO", "IMPORTE"};
    const V otros = {"FECHA", "COMPROBANTE", "CUENTA", "NOMBRE", "CONCEPTO", "IMPORTE"};
    // Each family is represented by a few codes. "ot" in small letters must still find the sales
    // columns, and both an unknown code and an empty one fall back to the general set.
    const std::pair<std::string, V> casos[] = {
        {"RM-T", {"ID", "COMPROBANTE", "COMPLEMENTO", "FECHA", "CUENTA"}},
        {"ot", ventas},
        {"NCFP", ventas},
        {"GF", ventas},
        {"RMC", proveedores},
        {"NDPR", proveedores},
        {"PR", {"FECHA", "COMPROBANTE", "NOMBRE", "ID", "Referencia", "IMPORTE"}},
        {"T3", {"Nº Int.", "FECHA", "COMPROBANTE", "ID", "FH Envio", "FH Recep"}},
        {"OC", {"FECHA", "PROVEEDOR", "COMPROBANTE", "IMPORTE", "COMENTARIOS", "Inf. Recepción"}},
        {"XYZ", otros},
        {"", otros},
    };
    // One load is enough: the loop calls Encolumnar directly, so the headings are compared without
    // a new search for each type.
    f.Load();
    for (const auto& [tc, columnas] : casos) {
        f.TC = tc;
        f.Encolumnar();  // a second call replaces the columns
        EXPECT_EQ(Columnas(), columnas) << tc;
    }
    // Widths are runs of capital X in the dialog's font: "FECHA" of RM-T is the widest.
    f.TC = "RM-T";
    f.Encolumnar();
    auto& cols = f.ListView1.ColumnHeaders();
    // The expected widths are measured with the dialog's own TextWidth instead of fixed numbers,
    // so the check holds whatever font is in use. Column 4 is FECHA with 20 letters, column 1 is
    // ID with 5.
    EXPECT_DOUBLE_EQ(cols.Item(4).Width(), f.TextWidth(std::string(20, 'X')));
    EXPECT_DOUBLE_EQ(cols.Item(1).Width(), f.TextWidth(std::string(5, 'X')));
    for (forms::ColumnHeader& c : cols) EXPECT_LE(c.Width(), cols.Item(4).Width());
}

TEST_F(FrmConsComprobantesTest, GeneralRowsShowDateIconsReferenceAndAmount) {
    Busca("FC");
    EXPECT_EQ(f.UltimaSentencia().Id, "M6");
    // The newest voucher comes first: 5 March, 1 March, 20 February. The other columns below are
    // listed in this same order.
    EXPECT_EQ(Columna(2), (std::vector<std::string>{"F-0002", "F-0001", "F-0003"}));
    // The recorded time when there is one, else the short date.
    EXPECT_EQ(Columna(1), (std::vector<std::string>{"05/03/25", "01/03/2025 10:15:00", "20/02/25"}));
    EXPECT_EQ(Columna(3), (std::vector<std::string>{"0", "1", "0"}));
    EXPECT_EQ(Columna(4), (std::vector<std::string>{"BETA SRL", "ALFA SA", "GAMMA"}));
    // Comments, else the remarks, bold in orange.
    EXPECT_EQ(Columna(5), (std::vector<std::string>{"anulada por error", "urgente", ""}));
    EXPECT_TRUE(Fila(2).SubItemBold(4));
    // The colour keeps red in its low byte: 33023 is 255 + 128 * 256, full red with half green.
    EXPECT_EQ(Fila(2).SubItemForeColor(4), 33023);
    EXPECT_EQ(Columna(6), (std::vector<std::string>{"20", "100", "300"}));
    // Cancelled wins over approved; otherwise the type's own picture.
    EXPECT_EQ(Iconos(), (std::vector<std::string>{"Anulado", "Aprobado", "FC"}));
    // Blanks around the code and its case are ignored. "RM" has no picture of its own and gets the
    // generic one.
    EXPECT_EQ(f.ObtieneIndiceImagen(" fc "), 4);
    EXPECT_EQ(f.ObtieneIndiceImagen("RM"), 8);  // "Generico"
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(FrmConsComprobantesTest, RowLayoutsOfTheOtherFamilies) {
    struct Caso {
        std::string tc;
        std::vector<std::string> fila1;  // text and sub-items of the first row
        std::string icono;
    };
    // "RM/TRANSPORTE" must give the five cells of the "RM-T" columns, while plain "RM" uses the
    // general six. Empty strings are cells expected to be blank, not cells left unchecked.
    const Caso casos[] = {
        {"RM/TRANSPORTE", {"", "R-0001", "4", "02/03/25", "PR009"}, ""},
        {"T3", {"1", "01/03/25", "T-0001", "0", "", ""}, ""},
        {"FCC", {"04/03/25", "A-0001", "PR001", "DIST AURORA", "", "800"}, "Anulado"},
        {"NCPE", {"06/03/25", "000100000010B", "PR002", "", "DEVOLUCION", "40"}, "Generico"},
        {"PR", {"01/03/25", "P-0001", "ALFA SA", "", "precio especial", "110"}, "PR"},
        {"OC", {"02/03/25", "PR002 MAYORISTA", "OC-0002", "600", "", ""}, "OCG"},
        {"RM", {"03/03/25", "R-0002", "", "BETA SRL", "", "60"}, "Aprobado"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tc);
        FrmConsComprobantes d;
        d.TC = c.tc;
        d.Load();
        // An assertion that stops the test, since Item(1) below needs a row to exist.
        ASSERT_GE(d.ListView1.ListItems().Count(), 1);
        forms::ListItem& fila = d.ListView1.ListItems().Item(1);
        std::vector<std::string> celdas;
        // The headings set how many cells are read, so a row that fills the wrong number of
        // columns for its type fails the comparison too.
        for (int k = 1; k <= d.ListView1.ColumnHeaders().Count(); ++k) celdas.push_back(fila.ColumnText(k));
        EXPECT_EQ(celdas, c.fila1);
        EXPECT_EQ(fila.SmallIcon(), c.icono);
    }
    // The looked-up cells: the supplier's name and the order's receipt.
    Busca("NCPE");
    // Sub-item 3 is the NOMBRE column. The first row of this list has it blank, so the second is
    // the one that shows a name being found.
    EXPECT_EQ(Fila(2).SubItems(3), "DISTRIBUIDORA AURORA S.R.L.");
    EXPECT_EQ(Fila(2).SubItems(1), "000300000099A");
    FrmConsComprobantes oc;
    oc.TC = "OC";
    oc.Load();
    EXPECT_EQ(oc.ListView1.ListItems().Item(2).SubItems(5), "IR-0009");
    EXPECT_EQ(oc.ListView1.ListItems().Item(2).SubItems(4), "mensual");
    // The tick boxes let the operator hand back several orders at once.
    EXPECT_TRUE(oc.ListView1.Checkboxes());
    EXPECT_TRUE(host.Messages().empty());
}

// The pending-order rule compares the row's own TC as the database returns
// it: the suite stores the code right-aligned ("  NP"), which never equals
// "NP", so every pending order is listed with its usual icon.
TEST_F(FrmConsComprobantesTest, PendingOrdersOfPaddedTypesAreListedAsTheyStand) {
    Busca("NP/PENDIENTES");
    // Loading strips the "/PENDIENTES" mark from TC, which is why the click further down runs a
    // different statement without TC being set again.
    EXPECT_EQ(f.TC, "NP");
    EXPECT_EQ(f.UltimaSentencia().Id, "H3");
    EXPECT_EQ(Columna(2), (std::vector<std::string>{"N-0002", "N-0001"}));
    EXPECT_EQ(Iconos(), (std::vector<std::string>{"Generico", "Generico"}));
    EXPECT_EQ(Columna(5), (std::vector<std::string>{"sin preparar", "preparar"}));

    // A later search runs without the mark: the general list of "NP".
    Ajuste("FacturaNPPreparadas", "SI");
    // The setting is in place before this click. The list goes from two orders to N-0001 alone.
    f.CmdBuscar.Click();
    EXPECT_EQ(f.UltimaSentencia().Id, "M5");
    EXPECT_EQ(Columna(2), std::vector<std::string>{"N-0001"});
}

TEST_F(FrmConsComprobantesTest, BoxesNarrowTheSearchAndTheNumberBoxWins) {
    Busca("FC");
    f.TxtNombre.SetText("beta");
    f.TxtNumero.SetText(" 0001 ");
    f.CmdBuscar.Click();
    // "beta" alone would give F-0002, so finding F-0001 shows that the name was left out of the
    // search.
    EXPECT_EQ(Columna(2), std::vector<std::string>{"F-0001"});
    // The number is trimmed before it is wrapped: " 0001 " becomes "%0001%".
    EXPECT_EQ(f.UltimaSentencia().Valores.back().toString(), "%0001%");

    // With its placeholder back, the number box counts as empty and the name takes over. "beta"
    // matches BETA SRL whatever the case.
    f.TxtNumero.SetText(FrmConsComprobantes::kCueNumero);
    f.CmdBuscar.Click();
    EXPECT_EQ(Columna(2), std::vector<std::string>{"F-0002"});
    // Blanks only: "%%" keeps every row with a name.
    f.TxtNombre.SetText("   ");
    f.CmdBuscar.Click();
    EXPECT_EQ(f.UltimaSentencia().Valores.back().toString(), "%%");
    EXPECT_EQ(f.ListView1.ListItems().Count(), 3);
    // The placeholder in any case counts as empty.
    f.TxtNombre.SetText("BUSCAR POR NOMBRE...");
    f.CmdBuscar.Click();
    // A single value remains in the statement, so neither box added one of its own.
    EXPECT_EQ(f.UltimaSentencia().Valores.size(), 1u);
}

TEST_F(FrmConsComprobantesTest, HandBackByTypeGroup) {
    struct Caso {
        std::string tc;
        int fila;
        std::string nro, complemento, proveedor;
    };
    // "antes" marks a member the type must not write. Sales types set the number and complement,
    // supplier types the number and supplier, and an unknown type just the number. A `fila` of 0
    // means no row is clicked, and the number then comes back empty.
    const Caso casos[] = {
        {"FC", 2, "F-0001", "1", "antes"},
        {"RM/TRANSPORTE", 1, "R-0001", "4", "antes"},
        {"RM", 1, "R-0002", "", "antes"},
        {"RMC", 1, "RC-0002", "antes", "PR002"},
        {"NCPE", 1, "000100000010B", "antes", "PR002"},
        {"PR", 2, "P-0002", "0", "antes"},
        {"T3", 2, "2", "0", "antes"},
        {"OC", 2, "OC-0001", "0", "antes"},
        {"XYZ", 0, "", "antes", "antes"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tc);
        FrmConsComprobantes d;
        // Filled before the load, so a value wiped by loading, and not just by accepting, would
        // show up as well.
        d.IdComplemento = d.Proveedor = d.NroComprobante = "antes";
        d.TC = c.tc;
        d.Load();
        if (c.fila) d.ListView1.ClickItem(d.ListView1.ListItems().Item(c.fila));
        d.CmdAceptar.Click();
        EXPECT_FALSE(d.IsLoaded());
        EXPECT_EQ(d.NroComprobante, c.nro);
        EXPECT_EQ(d.IdComplemento, c.complemento);
        EXPECT_EQ(d.Proveedor, c.proveedor);
    }
}

TEST_F(FrmConsComprobantesTest, OrdersHandBackEveryTickedRowOrTheSelectedOne) {
    Busca("OC");
    ASSERT_EQ(f.ListView1.ListItems().Count(), 2);
    f.ListView1.ClickItem(Fila(1));
    // Ticked in the reverse of list order on purpose: the result follows the list, OC-0002 then
    // OC-0001, not the order of the ticks. The numbers are joined by a comma with no blank.
    f.ListView1.CheckItem(Fila(2), true);
    f.ListView1.CheckItem(Fila(1), true);
    f.CmdAceptar.Click();
    EXPECT_EQ(f.NroComprobante, "OC-0002,OC-0001");
    EXPECT_EQ(f.IdComplemento, "0");
}

TEST_F(FrmConsComprobantesTest, CancelWritesNothingAndAnEmptyListAcceptsNothing) {
    f.NroComprobante = f.IdComplemento = "antes";
    Busca("FC");
    f.ListView1.ClickItem(Fila(1));
    f.CmdCancelar.Click();
    EXPECT_FALSE(f.IsLoaded());
    // The load must leave these members alone too, since the caller reads them after a cancel.
    EXPECT_EQ(f.NroComprobante, "antes");
    EXPECT_EQ(f.IdComplemento, "antes");

    FrmConsComprobantes vacio;
    vacio.IdComplemento = "antes";
    vacio.TC = "GF";
    vacio.Load();
    EXPECT_EQ(vacio.ListView1.ListItems().Count(), 0);
    // A double click accepts like the button, here with no row to take; it must neither touch the
    // complement nor raise a box.
    vacio.ListView1.DblClick();
    EXPECT_EQ(vacio.NroComprobante, "");
    EXPECT_EQ(vacio.IdComplemento, "antes");
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(FrmConsComprobantesTest, TheCallerShowsItModallyAndReadsTheAnswer) {
    // Registered before Show, because the modal call plays this script in place of the operator.
    // The cast to a reference throws if another form is the one shown.
    host.OnModalOnce("FrmConsComprobantes", [](forms::Form& form) {
        auto& d = dynamic_cast<FrmConsComprobantes&>(form);
        d.ListView1.ClickItem(d.ListView1.ListItems().Item(1));
        int enter = forms::vbKeyReturn;
        d.ListView1.OnKeyDown(enter, 0);
    });
    f.TC = "RM/PENDIENTES";
    f.Filtro = "";
    // No Load beforehand: showing the dialog loads it, as it does for a real caller.
    f.Show(forms::vbModal);
    EXPECT_EQ(f.TC, "RM");
    EXPECT_EQ(f.NroComprobante, "R-0001");
    EXPECT_EQ(f.IdComplemento, "");  // the general layout leaves it empty for "RM"
    EXPECT_EQ(host.ModalShows(), std::vector<std::string>{"FrmConsComprobantes"});
}

TEST_F(FrmConsComprobantesTest, ColumnClicksSortAsTextAndFlipTheOrder) {
    Busca("FC");
    f.ListView1.ClickColumn(f.ListView1.ColumnHeaders().Item(1));
    // A click on the date column leaves the search's own order, since dates compared as text would
    // not fall in time order.
    EXPECT_FALSE(f.ListView1.Sorted());
    EXPECT_EQ(Columna(2), (std::vector<std::string>{"F-0002", "F-0001", "F-0003"}));

    // Amounts sort as their texts: "100" before "20".
    f.ListView1.ClickColumn(f.ListView1.ColumnHeaders().Item(6));
    EXPECT_TRUE(f.ListView1.Sorted());
    // The sort key counts from 0, so column 6 is key 5. The first click on it already sorts
    // downwards, 300, 20, 100, and the second turns that round.
    EXPECT_EQ(f.ListView1.SortKey(), 5);
    EXPECT_EQ(Columna(6), (std::vector<std::string>{"300", "20", "100"}));
    f.ListView1.ClickColumn(f.ListView1.ColumnHeaders().Item(6));
    EXPECT_EQ(Columna(6), (std::vector<std::string>{"100", "20", "300"}));
}

TEST_F(FrmConsComprobantesTest, BoxesSelectTheirTextAndEnterMovesOn) {
    Busca("FC");
    f.Show();
    f.TxtNumero.SetText("  12 ");
    f.TxtNumero_GotFocus();
    EXPECT_EQ(f.TxtNumero.SelStart(), 0);
    // Two characters, the length of "12" without its blanks, not the five that were set.
    EXPECT_EQ(f.TxtNumero.SelLength(), 2);
    f.TxtNombre.SetFocus();
    EXPECT_EQ(f.TxtNombre.SelLength(), 20);  // the placeholder, ready to be typed over

    int enter = forms::vbKeyReturn;
    f.TxtNombre_KeyPress(enter);
    // Enter walks from the name to the number and then to the search button, which still has to be
    // pressed for a search to run.
    EXPECT_EQ(f.ActiveControl(), &f.TxtNumero);
    const std::string sentencia = f.UltimaSentencia().Texto;
    f.TxtNumero_KeyPress(enter);
    EXPECT_EQ(f.ActiveControl(), &f.CmdBuscar);
    EXPECT_EQ(f.ListView1.ListItems().Count(), 3);  // nothing searched yet

    // Rows are never renamed.
    bool cancel = false;
    f.ListView1.OnBeforeLabelEdit(cancel);
    EXPECT_TRUE(cancel);
    // Put back to false so that the second check proves the after-edit handler refuses by itself.
    cancel = false;
    std::string nuevo = "X";
    f.ListView1.OnAfterLabelEdit(cancel, nuevo);
    EXPECT_TRUE(cancel);
}

// A refused statement is reported by the database class; when the operator
// gives up there, the empty-result test fails and the search's own error
// box ends it with an empty list.
TEST_F(FrmConsComprobantesTest, ARefusedStatementEndsTheSearchThroughTheErrorBoxes) {
    // Set before the load, because the search that fails runs inside it and its boxes need an
    // answer at once.
    host.SetDefaultAnswer(forms::vbAbort);
    Busca("FC", "Cuenta = = 'CL001'");
    EXPECT_EQ(f.ListView1.ListItems().Count(), 0);
    ASSERT_GE(host.Messages().size(), 2u);
    // 3704 is ADO's error for using a closed object: the refused statement left no open recordset
    // to test for rows.
    EXPECT_NE(host.Messages().back().prompt.find("Ha ocurrido el Siguiente Error (3704)"), std::string::npos)
        << host.Messages().back().prompt;
    EXPECT_NE(host.Messages().back().title.find("ConsultarCptes"), std::string::npos);

    // The next search with a sound condition lists again.
    f.Filtro = "Cuenta = 'CL001'";
    // The condition is read again at each search, so correcting the member is enough and the
    // dialog need not be reloaded.
    f.CmdBuscar.Click();
    EXPECT_EQ(Columna(2), std::vector<std::string>{"F-0001"});
}

TEST_F(FrmConsComprobantesTest, UnloadClearsTheList) {
    Busca("FC");
    ASSERT_EQ(f.ListView1.ListItems().Count(), 3);
    f.Unload();
    EXPECT_EQ(f.ListView1.ListItems().Count(), 0);
    EXPECT_FALSE(f.Visible());
}

}  // namespace
