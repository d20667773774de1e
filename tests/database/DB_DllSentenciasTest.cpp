// Queries and statements: AbrirRecordset, CierraRecordset, EjecutaConsultaSQL.

#include <gtest/gtest.h>

#include "DatabaseFixture.h"
#include "ado/Recordset.h"
#include "ado/FaultInjection.h"
#include "database/DB_Dll.h"
#include "testing/SchemaLoader.h"

namespace {

// Runs statements through the DB_Dll instance of gDB() and checks the row counts, recordset
// states, errors and dialogs that come back. Stored data is read back through fx.Archivo(), apart
// from the connection under test. SetUp seeds two rows before it connects, and the Sentencias
// tests rely on those rows for their counts. The last two tests use DatabaseTest directly, so they
// seed and connect for themselves: one for the remote instance, one for an Oracle connection.
class Sentencias : public ProviderTest {
protected:
    void SetUp() override {
        ProviderTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the seeding would go on in a skipped test.
        if (IsSkipped()) return;
        // The keys are text padded on the left to four characters. Every later comparison has to
        // use the padded form, as in '   1'.
        fx.Archivo().Execute(
            "INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('   1', 'Caja uno');"
            "INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('   2', 'Caja dos');");
        fx.Conecta(gDB());
    }
};

// With the prefix the real table name stays for both kinds of user; a restricted user does not get
// a synonym here.
TEST_P(Sentencias, AbrirRecordsetOpensOnTheFirstRowAndRemovesTheAdminPrefix) {
    for (bool admin : {true, false}) {
        gDB().gEsAdmin = admin;
        ado::Recordset rs;
        // Built again on each pass because AbrirRecordset rewrites the string it is given, and the
        // second pass needs the prefix back.
        std::string sql = "SELECT IdCajas FROM @ADMIN_V_TA_Cajas ORDER BY IdCajas";
        gDB().AbrirRecordset(sql, rs);
        EXPECT_EQ(sql, "SELECT IdCajas FROM V_TA_Cajas ORDER BY IdCajas");
        ASSERT_EQ(rs.State(), ado::adStateOpen);
        EXPECT_EQ(vb::TextOf(rs.Fields("IdCajas").Value()), "   1");
        EXPECT_EQ(rs.RecordCount(), 2);
    }
    // One call for each of the two opens is the least expected; more are accepted.
    EXPECT_GE(host.DoEventsCount(), 2);
}

// An empty result still leaves the recordset open, so State tells it apart from a failed open,
// which leaves it closed.
TEST_P(Sentencias, AbrirRecordsetOnAnEmptyResultStandsAtBofAndEof) {
    ado::Recordset rs;
    std::string sql = "SELECT * FROM V_TA_CAJAS WHERE IdCajas = 'x'";
    gDB().AbrirRecordset(sql, rs);
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_TRUE(rs.Bof());
    EXPECT_TRUE(rs.Eof());
}

TEST_P(Sentencias, AbrirRecordsetReopensAnOpenRecordsetAndUpdatesThroughIt) {
    ado::Recordset rs;
    std::string sql = "SELECT * FROM V_TA_CAJAS WHERE IdCajas = '   1'";
    gDB().AbrirRecordset(sql, rs, nullptr, ado::adOpenDynamic, ado::adLockOptimistic);
    // The second open gets a recordset that is already open and must replace it without an error.
    // The edit below goes through this second opening.
    gDB().AbrirRecordset(sql, rs, nullptr, ado::adOpenDynamic, ado::adLockOptimistic);
    rs.Fields("Descripcion").SetValue("Cambiada");
    rs.Update();
    gDB().CierraRecordset(rs);
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    gDB().CierraRecordset(rs);   // closing a closed one does nothing
    // Read from the database after closing, so the new text must have reached the table and not
    // just the recordset.
    EXPECT_EQ(fx.Archivo().Scalar("SELECT Descripcion FROM V_TA_CAJAS WHERE IdCajas = '   1'"), "Cambiada");
}

TEST_P(Sentencias, AbrirRecordsetFailureShowsTheLibraryDialogAndRetries) {
    ado::Recordset rs;
    std::string sql = "SELECT * FROM NO_EXISTE";
    // Answers are used in order. Retry runs the open again, it fails again, and Ignore ends the
    // loop, which gives two messages for two attempts.
    host.AnswerNext(forms::vbRetry);
    host.AnswerNext(forms::vbIgnore);
    gDB().AbrirRecordset(sql, rs);
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    ASSERT_EQ(host.Messages().size(), 2u);
    EXPECT_NE(host.Messages()[0].prompt.find("AbrirRecordset"), std::string::npos);
    EXPECT_EQ(host.Messages()[0].buttons, forms::vbAbortRetryIgnore + forms::vbCritical);
}

TEST_P(Sentencias, EjecutaConsultaSQLRunsAndCountsRows) {
    long filas = 0;
    // The prefix is in mixed case here and in capitals in the first test; both spellings are
    // removed.
    std::string sql = "UPDATE @Admin_V_TA_CAJAS SET Descripcion = 'x'";
    gDB().EjecutaConsultaSQL(sql, &filas);
    EXPECT_EQ(sql, "UPDATE V_TA_CAJAS SET Descripcion = 'x'");
    EXPECT_EQ(filas, 2);
    EXPECT_EQ(fx.Archivo().Scalar("SELECT COUNT(*) FROM V_TA_CAJAS WHERE Descripcion = 'x'"), "2");
}

TEST_P(Sentencias, EjecutaConsultaSQLHandsBackTheResultSetOnlyWhenAsked) {
    std::string sql = "SELECT COUNT(*) AS N FROM V_TA_CAJAS";
    // A null pointer means that the caller does not want the rows, and it stays null although the
    // query returns one. Passing an existing Recordset is how a caller asks for them.
    ado::RecordsetPtr nada;
    gDB().EjecutaConsultaSQL(sql, nullptr, &nada);
    EXPECT_FALSE(nada);
    ado::RecordsetPtr rs = std::make_shared<ado::Recordset>();
    gDB().EjecutaConsultaSQL(sql, nullptr, &rs);
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->State(), ado::adStateOpen);
    EXPECT_EQ(vb::TextOf(rs->Fields("N").Value()), "2");
}

// Unlike AbrirRecordset, EjecutaConsultaSQL shows no dialog when the engine refuses a statement.
// The caller learns of it only by looking at gCnn.Errors().
TEST_P(Sentencias, RefusedStatementsAreSilentAndLeaveTheirErrors) {
    const char* sentencias[] = {
        "INSERT INTO V_TA_CAJAS (IdCajas) VALUES ('   1')",   // duplicate key
        "UPDATE V_TA_CAJAS SET",                            // syntax
    };
    for (const char* s : sentencias) {
        SCOPED_TRACE(s);
        std::string sql = s;
        gDB().EjecutaConsultaSQL(sql);
        EXPECT_GT(gDB().gCnn.Errors().Count(), 0);
    }
    EXPECT_TRUE(host.Messages().empty());
}

TEST_P(Sentencias, TruncationIsReportedLikeAnyRefusal) {
    // A value too long for its column is refused; the refusal stays
    // readable so that the caller does not take it for a stored row.
    ResetDatabaseInstances();
    // SetUp has already connected, so the instances are reset and the fault is armed before the
    // new connection is made.
    ado::FaultInjector::Arm(DatabaseFixture::kServidor)->RefuseAtCall(2, 8152);
    fx.Conecta(gDB());
    // This harmless query uses up call 1, so the INSERT below is call 2, the one that gets
    // refused.
    std::string previa = "SELECT 1";
    gDB().EjecutaConsultaSQL(previa);
    std::string sql = "INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('   9', '" + std::string(60, 'x') + "')";
    gDB().EjecutaConsultaSQL(sql);
    ASSERT_GT(gDB().gCnn.Errors().Count(), 0);
    EXPECT_EQ(gDB().gCnn.Errors()[0].NativeError(), 8152);
    EXPECT_EQ(fx.Archivo().Scalar("SELECT COUNT(*) FROM V_TA_CAJAS WHERE IdCajas = '   9'"), "0");
}

TEST_P(Sentencias, ParameterisedFormsBindTheValues) {
    std::string sql = "UPDATE V_TA_CAJAS SET Descripcion = ? WHERE IdCajas = ?";
    long filas = 0;
    // Values are matched to the question marks by position: the text goes to Descripcion, the key
    // to IdCajas. The quote and the semicolon are stored as plain data, and only row '   2' is
    // counted.
    gDB().EjecutaConsultaSQLParam(sql, {vb::Variant("O'Brien; DROP TABLE X"), vb::Variant("   2")}, &filas);
    EXPECT_EQ(filas, 1);
    ado::Recordset rs;
    std::string consulta = "SELECT Descripcion FROM @Admin_V_TA_CAJAS WHERE IdCajas = ?";
    gDB().AbrirRecordsetParam(consulta, {vb::Variant("   2")}, rs);
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(vb::TextOf(rs.Fields("Descripcion").Value()), "O'Brien; DROP TABLE X");
}

// A TEST_P body runs only for the parameters its suite is instantiated with, so the tests above
// depend on this line.
INSTANTIATE_PROVIDERS(Sentencias);

}  // namespace

namespace {

TEST_F(DatabaseTest, RemoteStatementsShowOnlyUnexpectedErrors) {
    fx.Archivo().Execute("INSERT INTO V_TA_CAJAS (IdCajas) VALUES ('   1')");
    auto faults = ado::FaultInjector::Arm(DatabaseFixture::kServidor);
    DB_Dll& remota = gDBRemota();
    fx.Conecta(remota);
    std::string duplicada = "INSERT INTO @Admin_V_TA_CAJAS (IdCajas) VALUES ('   1')";
    // A duplicate key counts as expected on the remote instance and raises no dialog. The prefix
    // is removed from the text all the same.
    remota.EjecutaConsultaRSQL(duplicada);
    EXPECT_EQ(duplicada, "INSERT INTO V_TA_CAJAS (IdCajas) VALUES ('   1')");
    EXPECT_TRUE(host.Messages().empty());

    // Calls are counted from here: the duplicate insert has already run, and the UPDATE below is
    // call 1.
    faults->RefuseAtCall(1, 1222);   // a lock timeout is not expected
    host.AnswerNext(forms::vbOK);
    std::string cambio = "UPDATE V_TA_CAJAS SET Descripcion = 'x'";
    remota.EjecutaConsultaRSQL(cambio);
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].title, "Aviso al operador!!!");
    EXPECT_EQ(host.Messages()[0].prompt, "Lock request time out period exceeded.");
}

TEST_F(DatabaseTest, OracleConnectionsRunStatementsAsABatch) {
    // An Oracle data source served by the embedded engine: the batch runner
    // splits the script and maps its transaction statements.
    testing_support::BuildDatabase(fx.dir / "ORA.db", testing_support::DatabaseKind::PointOfSale, false);
    testing_support::SqliteFile(fx.dir / "ORA.db")
        .Execute("INSERT INTO V_TA_CAJAS (IdCajas) VALUES ('   1'); INSERT INTO V_TA_CAJAS (IdCajas) VALUES ('   2')");
    // Ties the name ORA to the folder that holds ORA.db, and has to be written before the
    // connection is opened.
    fx.EscribeMapa("[ORA]\nfolder=" + fx.dir.Path().string() + "\n");
    DB_Dll& db = gDB();
    db.gServidor = "#ORA";
    db.gDBName = "ORA";
    db.OpenServerADODB(false, 3, "", false, true);
    ASSERT_TRUE(db.gOpenFlag);
    std::string lote =
        "SET NOCOUNT ON\r\nBEGIN TRANSACTION\r\nUPDATE V_TA_CAJAS SET Descripcion = 'a'\r\nGO\r\n"
        "UPDATE V_TA_CAJAS SET Descripcion = 'b' WHERE IdCajas = '   1'\r\nCOMMIT TRANSACTION";
    // Starts at 5 to show that the batch adds to the counter instead of overwriting it: 5, plus 2
    // rows from the first UPDATE, plus 1 from the second, gives 8.
    long filas = 5;
    db.EjecutaConsultaSQL(lote, &filas);
    // The batch runner uses up the script, so a caller that needs the text again must keep a copy.
    EXPECT_EQ(lote, "");
    EXPECT_EQ(filas, 5 + 2 + 1);
    testing_support::SqliteFile ora(fx.dir / "ORA.db");
    // Row '   1' was set to 'a' and then to 'b', while row '   2' kept 'a', so both parts ran, in
    // order.
    EXPECT_EQ(ora.Scalar("SELECT Descripcion FROM V_TA_CAJAS WHERE IdCajas = '   1'"), "b");
    EXPECT_EQ(ora.Scalar("SELECT Descripcion FROM V_TA_CAJAS WHERE IdCajas = '   2'"), "a");

    // Queries are translated unless the caller says not to.
    ado::Recordset rs;
    std::string consulta = "SELECT TOP 1 IdCajas FROM V_TA_CAJAS ORDER BY IdCajas";
    host.AnswerNext(forms::vbAbort);
    db.AbrirRecordset(consulta, rs);   // ROWNUM is no SQLite
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    // The last argument turns the translation off. The same string opens now, so the failed call
    // did not leave its translated text in consulta.
    db.AbrirRecordset(consulta, rs, nullptr, 0, 1, -1, false);
    EXPECT_EQ(rs.State(), ado::adStateOpen);
}

}  // namespace
