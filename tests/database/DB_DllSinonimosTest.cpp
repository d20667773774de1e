// The synonym rewrite for users who are not administrators.

#include <gtest/gtest.h>

#include "DatabaseFixture.h"
#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "database/Session.h"
#include "suite/App.h"

namespace {

// Checks when a statement is turned from a real table to its SS_ synonym. Most tests call
// SS_TSinonimos on an instance that is never connected and compare text with text. The outcome
// depends on gEsAdmin, on gConfidencialidad, on the program name and on the wording of the
// statement itself. The last test uses a connected instance to show which calls apply the rewrite
// before they reach the engine.
class Sinonimos : public ::testing::Test {
protected:
    Sinonimos() { db.gEsAdmin = false; }
    // Both settings live outside the fixture and outlast a test, so a value left behind would
    // change the results of the next one.
    ~Sinonimos() override {
        gConfidencialidad = false;
        suite::App::Reset();
    }
    DB_Dll db;
};

TEST_F(Sinonimos, RestrictedUserReadsTheSynonymsInEveryContext) {
    // Matching ignores case, but the synonym has a fixed spelling of its own: v_ta_familias
    // becomes SS_V_TA_FAMILIAS, and AC_CUENTASDIARIO_CCOSTO gains an underscore. The result is
    // therefore not always SS_ plus the name as written.
    const struct {
        const char* entra;
        const char* sale;
    } casos[] = {
        {"SELECT * FROM MA_CUENTAS WHERE Codigo = 'x'", "SELECT * FROM SS_MA_CUENTAS WHERE Codigo = 'x'"},
        {"SELECT MA_CUENTAS.Codigo FROM (MA_CUENTAS )", "SELECT SS_MA_CUENTAS.Codigo FROM (SS_MA_CUENTAS )"},
        {"SELECT {MA_CUENTAS.Codigo}", "SELECT {SS_MA_CUENTAS.Codigo}"},
        {"SELECT a.x FROM V_TA_CAJAS a,V_TA_DEPOSITO.b", "SELECT a.x FROM SS_V_TA_CAJAS a,SS_V_TA_DEPOSITO.b"},
        {"select * from v_ta_familias where 1=1", "select * from SS_V_TA_FAMILIAS where 1=1"},
        {"SELECT * FROM AC_CUENTASDIARIO x", "SELECT * FROM SS_AC_CUENTASDIARIO x"},
        {"SELECT * FROM AC_CUENTASDIARIO_CCOSTO x", "SELECT * FROM SS_AC_CUENTAS_DIARIO_CCOSTO x"},
        // Only the listed contexts match: last word, line break, tab.
        {"SELECT * FROM MA_CUENTAS", "SELECT * FROM MA_CUENTAS"},
        {"SELECT * FROM MA_CUENTAS\r\nWHERE 1=1", "SELECT * FROM MA_CUENTAS\r\nWHERE 1=1"},
        {"SELECT * FROM MA_CUENTAS\tWHERE 1=1", "SELECT * FROM MA_CUENTAS\tWHERE 1=1"},
        // The prefix keeps the real table, also where the synonym was written.
        {"SELECT * FROM @Admin_MA_CUENTAS WHERE 1=1", "SELECT * FROM MA_CUENTAS WHERE 1=1"},
        {"SELECT * FROM MA_CUENTAS c JOIN @Admin_V_TA_Cajas k ON 1=1",
         "SELECT * FROM MA_CUENTAS c JOIN V_TA_Cajas k ON 1=1"},
        {"SELECT * FROM SS_MA_CUENTAS , @ADMIN_X", "SELECT * FROM MA_CUENTAS , X"},
    };
    // In the last cases a single prefix anywhere decides for the whole statement: MA_CUENTAS stays
    // real because another table carries @Admin_, and an SS_ already written is taken off.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entra);
        const std::string original = c.entra;
        EXPECT_EQ(db.SS_TSinonimos(original), c.sale);
        EXPECT_EQ(original, c.entra);
    }
}

TEST_F(Sinonimos, AdministratorOnlyLosesThePrefix) {
    db.gEsAdmin = true;
    // The first MA_CUENTAS stands where a restricted user would get the synonym, so its staying
    // the same is due to gEsAdmin alone.
    EXPECT_EQ(db.SS_TSinonimos("SELECT * FROM MA_CUENTAS , @Admin_MA_CUENTAS x"),
              "SELECT * FROM MA_CUENTAS , MA_CUENTAS x");
}

TEST_F(Sinonimos, ConfidentialitySettingDecidesForLedgerStatements) {
    const std::string sql = "SELECT * FROM MV_ASIENTOS a JOIN MA_CUENTAS c ON 1=1";
    // With the setting off, naming MV_ASIENTOS keeps the whole statement on the real tables, even
    // MA_CUENTAS, which is rewritten when it stands alone.
    EXPECT_EQ(db.SS_TSinonimos(sql), sql);
    gConfidencialidad = true;
    EXPECT_EQ(db.SS_TSinonimos(sql), "SELECT * FROM SS_MV_ASIENTOS a JOIN SS_MA_CUENTAS c ON 1=1");
}

TEST_F(Sinonimos, SomeProgramsReadTheirTablesDirectly) {
    const std::string sql = "SELECT * FROM V_TA_DEPOSITO d, V_TA_FAMILIAS f WHERE 1=1";
    // Each exemption covers one table: the first two programs read V_TA_DEPOSITO directly, the
    // next two V_TA_FAMILIAS, and the last one neither.
    const struct {
        const char* programa;
        const char* sale;
    } casos[] = {
        {"brunela", "SELECT * FROM V_TA_DEPOSITO d, SS_V_TA_FAMILIAS f WHERE 1=1"},
        {"QUENFOR", "SELECT * FROM V_TA_DEPOSITO d, SS_V_TA_FAMILIAS f WHERE 1=1"},
        {"LADRIMO", "SELECT * FROM SS_V_TA_DEPOSITO d, V_TA_FAMILIAS f WHERE 1=1"},
        {"Pirul", "SELECT * FROM SS_V_TA_DEPOSITO d, V_TA_FAMILIAS f WHERE 1=1"},
        {"VARIACIONES", "SELECT * FROM SS_V_TA_DEPOSITO d, SS_V_TA_FAMILIAS f WHERE 1=1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.programa);
        // The same db gives a different answer after each change, so the program name is looked up
        // at the time of the call.
        suite::App::SetEXEName(c.programa);
        EXPECT_EQ(db.SS_TSinonimos(sql), c.sale);
    }
}

TEST_F(DatabaseTest, QueriesOfARestrictedUserGoThroughTheSynonymStatementsDoNot) {
    fx.Archivo().Execute(
        "INSERT INTO MA_CUENTAS (Codigo, TipoVista) VALUES ('CLI', 'CL');"
        "INSERT INTO MA_CUENTAS (Codigo, TipoVista) VALUES ('LEDGER', 'CO');");
    DB_Dll& db = gDB();
    fx.Conecta(db, false);

    ado::Recordset rs;
    std::string consulta = "SELECT COUNT(*) AS N FROM MA_CUENTAS WHERE 1=1";
    db.AbrirRecordset(consulta, rs);
    EXPECT_EQ(consulta, "SELECT COUNT(*) AS N FROM SS_MA_CUENTAS WHERE 1=1");
    // Two rows were inserted but the synonym shows one, so the restriction comes from
    // SS_MA_CUENTAS and not from the WHERE clause.
    EXPECT_EQ(vb::TextOf(rs.Fields("N").Value()), "1");

    std::string cambio = "UPDATE MA_CUENTAS SET Descripcion = 'x' WHERE 1=1";
    long filas = 0;
    db.EjecutaConsultaSQL(cambio, &filas);
    EXPECT_EQ(cambio, "UPDATE MA_CUENTAS SET Descripcion = 'x' WHERE 1=1");
    // The UPDATE keeps the real table and changes both rows, including the one that the query
    // above did not count.
    EXPECT_EQ(filas, 2);

    // Scripts that drop and re-create objects get the synonyms, unless they
    // also delete rows or name a table with the prefix.
    std::string script = "DROP VIEW V1 CREATE VIEW V1 AS SELECT * FROM MA_CUENTAS WHERE 1=1";
    // EjecutaConsultaSQL may rewrite its argument, so it works on a copy. Only the text is
    // compared here; whether the engine accepted the script is not checked.
    std::string copia = script;
    db.EjecutaConsultaSQL(copia);
    EXPECT_EQ(copia, "DROP VIEW V1 CREATE VIEW V1 AS SELECT * FROM SS_MA_CUENTAS WHERE 1=1");
    std::string conDelete = "DROP VIEW V1 CREATE VIEW V1 AS SELECT * FROM MA_CUENTAS WHERE 1=1 DELETE FROM T";
    copia = conDelete;
    db.EjecutaConsultaSQL(copia);
    // The DELETE at the end is the only difference from the script above, and it is enough to
    // leave MA_CUENTAS as it was.
    EXPECT_EQ(copia, conDelete);
}

}  // namespace
