/*
 * Checks the query window and the filling of bound controls against a real SQLite file. The
 * fixture writes a data source map, through which a connection string written for a server reaches
 * a database in a temporary folder. MuestraConsulta runs a statement and shows the grid modally,
 * so its checks sit in a handler that the host calls while the window is open; Carga fills a
 * window that is not shown, so the test reads the grid afterwards. The last test copies recordset
 * rows into the text and check boxes of a form.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ado/Connection.h"
#include "ado/DataSources.h"
#include "ado/Recordset.h"
#include "forms/ScriptedHost.h"
#include "runtime/Locale.h"
#include "suite/Suite.h"
#include "testing/SqliteFile.h"
#include "testing/TempDir.h"

namespace suite {
namespace {

// Data Source has to match the section name in the map, and Initial Catalog the name of the
// database file, prueba.db.
const std::string kConexion = "Provider=SQLOLEDB;Data Source=SRVPRUEBA;Initial Catalog=prueba;User ID=sa;Password=x;";

// A SQLite database served to the connection string above.
class BaseDePrueba : public ::testing::Test {
protected:
    void SetUp() override {
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before SetPath names it.
        std::ofstream(dir / "datasources.ini") << "[SRVPRUEBA]\nfolder=" << dir.Path().string() << "\n";
        ado::DataSources::SetPath((dir / "datasources.ini").string());
        testing_support::SqliteFile db(dir / "prueba.db", true);
        // Ids are stored right-aligned in 25 characters, and the second article has Null as text
        // and price. Pesable is 1 and 0, so ordering by it in descending order puts A12 first.
        db.Execute(
            "CREATE TABLE V_MA_ARTICULOS (IdArticulo VARCHAR(25) PRIMARY KEY, Descripcion VARCHAR(50),"
            " Precio1 MONEY, Pesable INT);"
            "INSERT INTO V_MA_ARTICULOS VALUES ('                      A12', 'Yerba Ñandú 1kg', 1234.5, 1);"
            "INSERT INTO V_MA_ARTICULOS VALUES ('                       B7', NULL, NULL, 0);");
    }
    void TearDown() override {
        // The path is shared by the whole process, so it is taken back before the temporary folder
        // disappears.
        ado::DataSources::SetPath("");
        ReleaseSuite();
    }

    testing_support::TempDir dir{"suite-visor"};
    forms::ScriptedHost host;
    forms::HostScope use{host};
    vb::ScopedLocale locale{vb::Locale::esAR()};
};

using SuiteVisorConsultasTest = BaseDePrueba;

TEST_F(SuiteVisorConsultasTest, ShowsTheRowsOfTheStatementInAGridWindow) {
    // Set at the end of the handler. Without it the test would pass if the window never opened,
    // and a failed ASSERT, which leaves just the handler, also keeps it false.
    bool shown = false;
    host.OnModal("FrmVisorConsultas", [&](forms::Form& f) {
        auto& w = dynamic_cast<FrmVisorConsultas&>(f);
        const forms::FlexGrid& g = w.grdDatos;
        EXPECT_EQ(w.Caption(), "Consulta de Datos Actualizados");
        // The header and two articles make three rows.
        ASSERT_EQ(g.Rows(), 3);
        ASSERT_EQ(g.Cols(), 3);
        EXPECT_EQ(g.FixedRows(), 1);
        EXPECT_EQ(g.TextMatrix(0, 0), "IdArticulo");
        EXPECT_EQ(g.TextMatrix(0, 2), "Precio1");
        // The id is stored with 22 leading blanks but shown without them.
        EXPECT_EQ(g.TextMatrix(1, 0), "A12");
        EXPECT_EQ(g.TextMatrix(1, 1), "Yerba Ñandú 1kg");
        EXPECT_EQ(g.TextMatrix(1, 2), "1234,5");
        EXPECT_EQ(g.TextMatrix(2, 1), "") << "Null";
        EXPECT_EQ(g.TextMatrix(2, 2), "");
        EXPECT_NE(g.ColAlignment(2), g.ColAlignment(1)) << "numbers align apart from texts";
        shown = true;
        // Closes the window through its own button; the test for an empty result unloads it
        // directly.
        w.cmdCerrar.Click();
    });
    gVisorDatos().MuestraConsulta("SELECT IdArticulo, Descripcion, Precio1 FROM V_MA_ARTICULOS ORDER BY Pesable DESC",
                                  kConexion, "Consulta de Datos Actualizados");
    EXPECT_TRUE(shown);
    EXPECT_EQ(host.ModalShows(), std::vector<std::string>{"FrmVisorConsultas"});
}

TEST_F(SuiteVisorConsultasTest, AnEmptyResultShowsTheHeaderAndOneBlankRow) {
    host.OnModal("FrmVisorConsultas", [&](forms::Form& f) {
        auto& w = dynamic_cast<FrmVisorConsultas&>(f);
        EXPECT_EQ(w.grdDatos.Rows(), 2);
        EXPECT_EQ(w.grdDatos.TextMatrix(0, 1), "Descripcion");
        EXPECT_EQ(w.grdDatos.TextMatrix(1, 1), "");
        w.Unload();
    });
    gVisorDatos().MuestraConsulta("SELECT IdArticulo, Descripcion FROM V_MA_ARTICULOS WHERE 1 = 0", kConexion, "Vacia");
    EXPECT_EQ(host.ModalShows().size(), 1u);
}

// The grid of updated prices: headers as the statement writes them, amounts
// with the decimals the caller configured, in the workstation's format (the
// fixture pins the comma-decimal one).
TEST_F(SuiteVisorConsultasTest, AmountsTakeTheConfiguredDecimalsAndHeadersTheStatementsNames) {
    // The stored price is 1234.5. A count of 0 or more fixes the decimals, padding or rounding as
    // needed, while -1 shows the number as it is. No thousands separator appears in any of these
    // cases.
    const struct {
        int decimales;
        const char* precio;
    } cases[] = {{2, "1234,50"}, {0, "1234"} /* half to even */, {4, "1234,5000"}, {-1, "1234,5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decimales);
        // A new window and a new visor for each case, so that neither the rows nor the decimals of
        // the case before remain.
        FrmVisorConsultas w;
        ClsVisorConsultas visor;
        visor.DecimalesImporte = c.decimales;
        visor.Carga(w, "SELECT IDARTICULO, DESCRIPCION, PRECIO1 AS [Lista Mayorista], Pesable FROM V_MA_ARTICULOS "
                       "ORDER BY Pesable DESC", kConexion, "Consulta de Datos Actualizados");
        const forms::FlexGrid& g = w.grdDatos;
        EXPECT_EQ(g.TextMatrix(0, 0), "IDARTICULO");
        EXPECT_EQ(g.TextMatrix(0, 1), "DESCRIPCION");
        EXPECT_EQ(g.TextMatrix(0, 2), "Lista Mayorista");
        EXPECT_EQ(g.TextMatrix(1, 2), c.precio);
        EXPECT_EQ(g.TextMatrix(2, 2), "") << "Null";
        EXPECT_EQ(g.TextMatrix(1, 3), "1") << "a whole number is no amount";
        EXPECT_EQ(g.ColAlignment(2), g.ColAlignment(3)) << "amounts right-aligned as numbers";
    }
}

// Columns fit the texts of the rows the window shows at its tallest (here
// three); rows below keep their texts whole in the grid.
TEST_F(SuiteVisorConsultasTest, ColumnsFitTheRowsTheWindowShows) {
    host.SetScreenSize(15360, 600);
    // With characters 100 wide the expected widths can be worked out: "abcdefghij" takes 10 * 100
    // plus a fixed 240, or 1240, and the header Orden 5 * 100 + 240 = 740. Measuring the fourth
    // row as well would give 40 * 100 + 240 = 4240.
    host.SetCharSize(100, 240);
    {
        // The inner block closes this connection before Carga opens its own on the same file.
        testing_support::SqliteFile db(dir / "prueba.db");
        db.Execute("CREATE TABLE T (Orden INT, Texto VARCHAR(80));"
                   "INSERT INTO T VALUES (1, 'abc'), (2, 'abcdefghij'), (3, 'x'), (4, '" + std::string(40, 'w') + "');");
    }
    FrmVisorConsultas w;
    ClsVisorConsultas().Carga(w, "SELECT Orden, Texto FROM T ORDER BY Orden", kConexion, "Filas");
    const forms::FlexGrid& g = w.grdDatos;
    ASSERT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.TextMatrix(4, 1), std::string(40, 'w'));
    EXPECT_EQ(g.ColWidth(1), 10 * 100 + 240) << "the widest shown text, not the one below";
    EXPECT_EQ(g.ColWidth(0), 5 * 100 + 240) << "the header";
}

TEST_F(SuiteVisorConsultasTest, AFailingStatementRaisesBeforeAnyWindowShows) {
    EXPECT_THROW(gVisorDatos().MuestraConsulta("SELECT * FROM NO_EXISTE", kConexion, "x"), vb::RuntimeError);
    // Here the connection fails before the statement matters, because the map has no section named
    // OTRO.
    EXPECT_THROW(gVisorDatos().MuestraConsulta("SELECT 1", "Provider=SQLOLEDB;Data Source=OTRO;Initial Catalog=y;", "x"),
                 vb::RuntimeError);
    EXPECT_TRUE(host.ModalShows().empty());
}

class FrmCampos : public forms::Form {
public:
    FrmCampos() : forms::Form("FrmCampos") {
        // The names differ in case from the table's columns on purpose of the lookup, and Costo is
        // no column of V_MA_ARTICULOS, which makes box 3 the case of a field without data.
        const char* bound[] = {"IDARTICULO", "descripcion", "Precio1", "Costo"};
        for (int i = 0; i < 4; ++i) TxtFields.Add(i).SetDataField(bound[i]);
        ChkFields.Add(0).SetDataField("Pesable");
    }
    forms::ControlArray<forms::TextBox>& TxtFields = NewArray<forms::TextBox>("TxtFields");
    forms::ControlArray<forms::CheckBox>& ChkFields = NewArray<forms::CheckBox>("ChkFields");
};

using SuiteCargaControlesTest = BaseDePrueba;

TEST_F(SuiteCargaControlesTest, FillsEachFieldFromItsColumn) {
    FrmCampos frm;
    // A marker text: it tells a box that was left alone from one that was emptied.
    frm.TxtFields(3).SetText("sin cambio");
    ado::Connection cn;
    cn.Open(kConexion);
    ado::Recordset rs;
    rs.Open("SELECT * FROM V_MA_ARTICULOS ORDER BY Pesable DESC", cn, ado::adOpenStatic, ado::adLockReadOnly);

    // Boxes are matched to columns by their DataField and take the values of the current row. The
    // call does not move the recordset, so both arrays are filled from the same article.
    gControles().CargaControles(frm.TxtFields, rs);
    gControles().CargaControles(frm.ChkFields, rs);
    EXPECT_EQ(frm.TxtFields(0).Text(), "A12");
    EXPECT_EQ(frm.TxtFields(1).Text(), "Yerba Ñandú 1kg");
    EXPECT_EQ(frm.TxtFields(2).Text(), "1234,5");
    EXPECT_EQ(frm.TxtFields(3).Text(), "sin cambio") << "a column the row lacks";
    EXPECT_EQ(frm.ChkFields(0).Value(), forms::vbChecked);

    // The second article has Null in two columns. These boxes must be emptied, or they would go on
    // showing the text and price of the first.
    rs.MoveNext();
    gControles().CargaControles(frm.TxtFields, rs);
    gControles().CargaControles(frm.ChkFields, rs);
    EXPECT_EQ(frm.TxtFields(1).Text(), "") << "Null";
    EXPECT_EQ(frm.TxtFields(2).Text(), "");
    EXPECT_EQ(frm.ChkFields(0).Value(), forms::vbUnchecked);

    // Moves past the last of the two rows. Without a current row the call must return quietly and
    // leave the boxes as they are.
    rs.MoveNext();
    frm.TxtFields(0).SetText("queda");
    gControles().CargaControles(frm.TxtFields, rs);
    EXPECT_EQ(frm.TxtFields(0).Text(), "queda") << "no current row";
}

}  // namespace
}  // namespace suite
