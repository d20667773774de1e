// Recovery of a lost connection: silent reconnection, the operator's
// question, the reconnect dialog, and the native-error-11 path of the
// statement and lookup routines.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "DatabaseFixture.h"
#include "ado/FaultInjection.h"
#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "database/frmReconectar.h"
#include "support/InChild.h"
#include "testing/SchemaLoader.h"

// Reaches the class's private recovery decisions.
struct DB_DllTestAccess {
    // The counter is passed by reference, so a test can also check whether the decision counted an
    // attempt.
    static int16_t Maneja(DB_Dll& db, long numero, int16_t& contador, const std::string& rutina) {
        return db.ManejaPerdidaConexion(numero, contador, rutina);
    }
    // The native-error-11 recovery of EjecutaConsultaSQL (statement) or of
    // ExisteEnTabla (lookup): true when the failing step is to run again.
    static bool Recupera(DB_Dll& db, bool lookup, int16_t& reconexiones) {
        return db.RecuperaEnlace(lookup ? DB_Dll::LossHandling::Lookup : DB_Dll::LossHandling::Statement,
                                 reconexiones) == DB_Dll::LossOutcome::Repeat;
    }
};

namespace {

// The question asked when opening a recordset fails. It is kept apart from the notice below so
// that a test can tell which recovery path showed its box.
const std::string kPregunta =
    "SE PERDIÓ LA CONEXION CON EL SERVIDOR. (LOCAL) \r\n\r\n¿Querés que intentemos reconectar (Sí) \r\n"
    "o cerrar la aplicación (No)?";
// The notice of the statement and lookup path, naming the base and server of the connection that
// was lost.
const std::string kAviso =
    "\r\n\r\n\r\nSe perdio la conexion con la base de datos OSTRANA\r\n Servidor LOCAL\r\n\r\n"
    "Elija SI para reintentar conectarse\r\nElija NO para cerrar la aplicacion\r\n\r\n\r\n";

// A scripted host that also lets a test watch the boxes and the controls.
class WatchingHost : public forms::ScriptedHost {
public:
    // Runs while the box is up and before its answer is given, which lets a test start other work
    // at that very moment.
    std::function<void(const std::string&)> onMessage;
    std::function<void(forms::Control&)> onChange;
    std::vector<bool> blockedAtMessage;

    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override {
        // Records whether input was blocked at the time of each box, before the callback can
        // change anything.
        blockedAtMessage.push_back(InputBlocked());
        if (onMessage) onMessage(prompt);
        return ScriptedHost::MsgBox(prompt, buttons, title);
    }
    void ControlChanged(forms::Control& c) override {
        // The base class handles the change first, so the callback sees a host that is already up
        // to date.
        ScriptedHost::ControlChanged(c);
        if (onChange) onChange(c);
    }
};

// Starts each test with an open connection on gDB() and one row to read. Tests arm a loss and a
// number of refused openings on faults, queue the operator's answers, and then run a query,
// statement or lookup to see which path recovers.
class Recuperacion : public DatabaseTest {
protected:
    Recuperacion() {
        // A box nobody scripted fails the test, so silent recoveries are held to being silent.
        host.FailOnUnexpectedMessage(true);
        // The key is stored right-aligned in four places; the lookups below ask for "1" and must
        // still find it.
        fx.Archivo().Execute("INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('   1', 'Caja uno');");
        faults = ado::FaultInjector::Arm(DatabaseFixture::kServidor);
        fx.Conecta(db);
    }
    // The opening is judged by the recordset itself: it must be open and hold a row. A named
    // string is needed because the tests hand the SQL over as a variable and not as a literal.
    bool Abre(ado::Recordset& rs) {
        std::string sql = "SELECT * FROM V_TA_CAJAS";
        db.AbrirRecordset(sql, rs);
        return rs.State() == ado::adStateOpen && !rs.Eof();
    }
    // Hides the host of the base fixture. The scope declared next makes this one current and is
    // destroyed before it, as members go in reverse order.
    WatchingHost host;
    forms::HostScope scope{host};
    DB_Dll& db = gDB();
    std::shared_ptr<ado::FaultInjector> faults;
};

TEST_F(Recuperacion, OtherErrorsAreNotALostConnection) {
    int16_t contador = 0;
    // These stand for ordinary errors; each must give 0 and leave the counter alone, so that no
    // reconnection is attempted for them.
    for (long numero : {3705L, -2147217900L, 5L})
        EXPECT_EQ(DB_DllTestAccess::Maneja(db, numero, contador, "AbrirRecordset"), 0) << numero;
    EXPECT_EQ(contador, 0);
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(Recuperacion, SilentReconnectionRepeatsTheQueryAndKeepsTheConnectionSettings) {
    // A second base whose only row is 7 while the main one holds 1, so the value read tells which
    // base the repeated query reached.
    testing_support::BuildDatabase(fx.dir / "OTRA.db", testing_support::DatabaseKind::PointOfSale, false);
    testing_support::SqliteFile(fx.dir / "OTRA.db").Execute("INSERT INTO V_TA_CAJAS (IdCajas) VALUES ('   7')");
    // The three settings live on the connection and not in its string, so a plain reopening would
    // lose them. The checks below require them all back.
    db.gCnn.SetDefaultDatabase("OTRA");
    db.gCnn.SetCommandTimeout(45);
    db.gCnn.SetIsolationLevel(ado::adXactReadUncommitted);
    // The next call on the server loses the link; no opening is refused, so the first silent
    // attempt succeeds.
    faults->LoseConnectionAtCall(1);
    ado::Recordset rs;
    EXPECT_TRUE(Abre(rs));
    EXPECT_TRUE(host.Messages().empty());
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gCnn.CommandTimeout(), 45);
    EXPECT_EQ(db.gCnn.IsolationLevel(), ado::adXactReadUncommitted);
    EXPECT_EQ(db.gCnn.DefaultDatabase(), "OTRA");
    EXPECT_EQ(vb::TextOf(rs.Fields("IdCajas").Value()), "   7");
}

TEST_F(Recuperacion, DefaultDatabaseComesBackAlsoAfterFailedAttempts) {
    testing_support::BuildDatabase(fx.dir / "OTRA.db", testing_support::DatabaseKind::PointOfSale, false);
    testing_support::SqliteFile(fx.dir / "OTRA.db").Execute("INSERT INTO V_TA_CAJAS (IdCajas) VALUES ('   7')");
    db.gCnn.SetDefaultDatabase("OTRA");
    // The silent attempt fails; the reconnect dialog's first attempt works.
    faults->LoseConnectionAtCall(1);
    // The one refused opening is used up by the silent attempt. The operator is then asked, and
    // after Yes the dialog's first attempt succeeds.
    faults->FailOpens(1);
    host.AnswerNext(forms::vbYes);
    ado::Recordset rs;
    EXPECT_TRUE(Abre(rs));
    EXPECT_EQ(db.gCnn.DefaultDatabase(), "OTRA");
    EXPECT_EQ(vb::TextOf(rs.Fields("IdCajas").Value()), "   7");
    rs.Close();

    // A failed attempt leaves the connection closed; the next open gets the
    // database back too.
    faults->FailOpens(1);
    // This time the attempt fails outright and leaves the connection closed, so the chosen base
    // has to be remembered outside it for AsegurarConexion to restore.
    EXPECT_FALSE(db.ReintentaConectar());
    EXPECT_EQ(db.gCnn.State(), ado::adStateClosed);
    EXPECT_TRUE(db.AsegurarConexion());
    EXPECT_EQ(db.gCnn.DefaultDatabase(), "OTRA");
    // A connection opened anew by its owner keeps the database it names.
    db.gCnn.Close();
    // The owner closed and opened it on purpose, so the remembered OTRA must not be forced on it:
    // the base is the one the string names.
    fx.Conecta(db);
    EXPECT_EQ(db.gCnn.DefaultDatabase(), "OSTRANA");
}

TEST_F(Recuperacion, OperatorClosesTheProgramAtTheQuestion) {
    faults->LoseConnectionAtCall(1);
    // Far more refusals than the path uses, so the question is sure to be reached.
    faults->FailOpens(100);
    host.AnswerNext(forms::vbNo);
    ado::Recordset rs;
    // Ending the program is an exception under the scripted host, which lets the test go on and
    // look at the box and the exit code, 0.
    EXPECT_THROW(Abre(rs), forms::ProgramEnded);
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].prompt, kPregunta);
    EXPECT_EQ(host.Messages()[0].title, "Conexión a la base de datos");
    EXPECT_EQ(host.Messages()[0].buttons, forms::vbYesNo + forms::vbCritical);
    EXPECT_EQ(host.blockedAtMessage, std::vector<bool>{true});
    EXPECT_EQ(host.EndCalls(), std::vector<int>{0});
}

TEST_F(Recuperacion, ServerBackDuringTheSecondCycleOfTheDialog) {
    // The progress as it changes, and the progress at each change of the
    // "Reintentar" button's state.
    std::vector<double> progreso;
    std::vector<std::pair<bool, double>> reintentar;
    bool bloqueado = true;
    std::string mensaje;
    host.onChange = [&](forms::Control& c) {
        auto* f = dynamic_cast<frmReconectar*>(&c.Parent());
        // The handler hears about changes in every control, so other forms and a dialog still
        // being loaded are passed over.
        if (f == nullptr || !f->IsLoaded()) return;
        mensaje = f->lblMensaje.Caption();
        const double valor = f->prgIntentos.Value();
        // A value is noted only when it differs from the last one, since a control may report a
        // change that leaves the progress as it was.
        if (c.Name() == "prgIntentos" && (progreso.empty() || progreso.back() != valor)) {
            progreso.push_back(valor);
            // Stays true only if input was blocked at every step; a single unblocked one turns it
            // false for good.
            bloqueado = bloqueado && host.InputBlocked();
        }
        const bool habilitado = f->CmdReintentar.Enabled();
        // The first change noted must be an enabling, so the button's initial disabled state does
        // not count as one.
        if (c.Name() == "CmdReintentar" && (reintentar.empty() ? habilitado : reintentar.back().first != habilitado))
            reintentar.emplace_back(habilitado, valor);
    };
    db.gCnn.SetCommandTimeout(45);
    faults->LoseConnectionAtCall(1);
    // That makes 13 refusals, and the 14th opening succeeds: the third attempt of the second
    // cycle, when the progress reads 30.
    faults->FailOpens(1 + 10 + 2);   // the silent attempt, the first cycle, two of the second
    host.AnswerNext(forms::vbYes);
    ado::Recordset rs;
    EXPECT_TRUE(Abre(rs));
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_TRUE(bloqueado);
    EXPECT_FALSE(host.InputBlocked());
    // Ten steps of 10 make a cycle; the bar then drops to 0 and starts again, ending at the step
    // that succeeds.
    const std::vector<double> esperado = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 0, 10, 20, 30};
    EXPECT_EQ(progreso, esperado);
    // Enabled only while the last attempt of a cycle runs.
    const std::vector<std::pair<bool, double>> cambios = {{true, 100}, {false, 10}};
    EXPECT_EQ(reintentar, cambios);
    EXPECT_EQ(mensaje, "Intentando reconectar con el servidor...\r\nAbrirRecordset");
    EXPECT_EQ(host.Messages().size(), 1u);
    // Later statements keep the instance's own command timeout.
    EXPECT_EQ(db.gCnn.CommandTimeout(), 45);
}

TEST_F(Recuperacion, CerrarSistemaEndsTheCycleAndTheProgram) {
    frmReconectar* visto = nullptr;
    host.onChange = [&](forms::Control& c) {
        if (c.Name() != "prgIntentos" || !c.Parent().IsLoaded()) return;
        auto& dialogo = static_cast<frmReconectar&>(c.Parent());
        // Kept only to prove that the dialog was seen; the form is not used through it once the
        // call has ended.
        visto = &dialogo;
        // Presses the button from inside the dialog's own progress change, as an operator would in
        // the middle of a cycle.
        if (static_cast<forms::ProgressBar&>(c).Value() == 30) dialogo.cmdCancelar.Click();
    };
    faults->LoseConnectionAtCall(1);
    faults->FailOpens(1000);
    host.AnswerNext(forms::vbYes);
    ado::Recordset rs;
    const long antes = faults->Opens();
    EXPECT_THROW(Abre(rs), forms::ProgramEnded);
    ASSERT_NE(visto, nullptr);
    // The silent attempt and three in the dialog; none after the press.
    EXPECT_EQ(faults->Opens() - antes, 1 + 3);
    EXPECT_EQ(host.EndCalls(), std::vector<int>{0});
}

TEST_F(Recuperacion, ReconnectDialogLayout) {
    frmReconectar dialogo;
    // Set before Load, because the position is worked out from the screen size while loading. The
    // odd height makes the halving drop a remainder, which the formula below repeats.
    host.SetScreenSize(28800, 16201);
    dialogo.Load();
    EXPECT_EQ(dialogo.Caption(), "Intentando reconectar con el servidor…");
    EXPECT_FALSE(dialogo.ControlBox());
    EXPECT_FALSE(dialogo.MinButton());
    EXPECT_FALSE(dialogo.MaxButton());
    EXPECT_EQ(dialogo.Left(), (28800 - dialogo.Width()) / 2);
    EXPECT_EQ(dialogo.Top(), (16201 - dialogo.Height()) / 2);
    EXPECT_EQ(dialogo.cmdCancelar.Caption(), "Cerrar Sistema");
    EXPECT_EQ(dialogo.CmdReintentar.Caption(), "Reintentar");
    EXPECT_FALSE(dialogo.CmdReintentar.Enabled());
    EXPECT_EQ(dialogo.lblMensaje.Font().Name, "Segoe UI");
    EXPECT_FALSE(dialogo.Cancelar);
    dialogo.Unload();
}

TEST_F(Recuperacion, ASecondLossWhileTheQuestionIsUpGoesToTheOrdinaryDialog) {
    // While the question is up, other work on the same instance meets the
    // lost connection too: it gets the ordinary dialogs, not a second question.
    bool anidado = false;
    ado::Recordset interno;
    // Starts with a text, so that finding it empty afterwards proves DatosTabla returned Empty and
    // did not merely leave it unset.
    vb::Variant datos = "sin leer";
    host.onMessage = [&](const std::string& prompt) {
        // The nested work shows boxes too, and they come back through this same callback. The flag
        // is raised before that work starts, so it runs only once.
        if (prompt != kPregunta || anidado) return;
        anidado = true;
        std::string sql = "SELECT * FROM V_TA_CAJAS";
        db.AbrirRecordset(sql, interno);
        datos = db.DatosTabla("V_TA_CAJAS", "1", "Descripcion", "IdCajas");
    };
    faults->LoseConnectionAtCall(1);
    faults->FailOpens(1000);
    // Answers are matched by text and not by order, because the inner boxes are answered while the
    // outer question is still waiting.
    host.AnswerWhen("SE PERDI", forms::vbNo);
    host.AnswerWhen("Ha ocurrido el Siguiente Error", forms::vbAbort);
    ado::Recordset rs;
    EXPECT_THROW(Abre(rs), forms::ProgramEnded);
    EXPECT_EQ(interno.State(), ado::adStateClosed);
    EXPECT_TRUE(datos.isEmpty());
    EXPECT_FALSE(db.gOpenFlag);
    int preguntas = 0, sinConexion = 0;
    for (const auto& m : host.Messages()) {
        preguntas += m.prompt == kPregunta;
        sinConexion += m.prompt.find("No hay conexión con la base de datos.") != std::string::npos;
    }
    EXPECT_EQ(preguntas, 1);
    // One from the nested AbrirRecordset and one from the nested DatosTabla; neither may open a
    // second question.
    EXPECT_EQ(sinConexion, 2);
}

TEST_F(Recuperacion, ReintentaConectarWithoutAnyStringFailsAtOnce) {
    DB_Dll vacia;
    // An instance that was never opened has no string to retry with, so it gives false without a
    // box. The shared one has a string and reconnects.
    EXPECT_FALSE(vacia.ReintentaConectar());
    EXPECT_FALSE(vacia.gOpenFlag);
    EXPECT_TRUE(db.ReintentaConectar());
    EXPECT_TRUE(db.gOpenFlag);
}

TEST_F(Recuperacion, AsegurarConexionOpensAClosedConnection) {
    // Closed directly on the connection, so AsegurarConexion has to look at its real state and
    // open it again.
    db.gCnn.Close();
    EXPECT_TRUE(db.AsegurarConexion());
    EXPECT_EQ(db.gCnn.State(), ado::adStateOpen);
    EXPECT_TRUE(db.gOpenFlag);
}

TEST_F(Recuperacion, StatementRunsAgainAfterABrokenLink) {
    faults->LoseConnectionAtCall(1);
    // Adding an x each time would betray a double run: "Caja unox" means the statement took effect
    // once, "Caja unoxx" would mean twice.
    std::string sql = "UPDATE V_TA_CAJAS SET Descripcion = Descripcion || 'x'";
    long filas = 0;
    db.EjecutaConsultaSQL(sql, &filas);
    EXPECT_EQ(filas, 1);
    EXPECT_EQ(fx.Archivo().Scalar("SELECT Descripcion FROM V_TA_CAJAS"), "Caja unox");
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(Recuperacion, AStatementOnAnotherInstanceRestoresThatInstancesLink) {
    DB_Dll grupo;
    fx.Conecta(grupo);
    faults->LoseConnectionAtCall(1);   // the next statement, on the other instance
    std::string sql = "UPDATE V_TA_CAJAS SET Descripcion = 'grupo'";
    long filas = 0;
    grupo.EjecutaConsultaSQL(sql, &filas);
    EXPECT_EQ(filas, 1);
    EXPECT_EQ(fx.Archivo().Scalar("SELECT Descripcion FROM V_TA_CAJAS"), "grupo");
    EXPECT_TRUE(grupo.gOpenFlag);
    // No error may appear on the shared connection: both the loss and the recovery belong to grupo
    // alone.
    EXPECT_EQ(db.gCnn.Errors().Count(), 0);
    EXPECT_TRUE(host.Messages().empty());
}

// A transaction dies with its connection, so repeating one of its statements on a new link would
// act outside the work it belonged to. The unchanged count of openings shows that no reconnection
// was tried.
TEST_F(Recuperacion, TransactionStatementsAreNeverRepeated) {
    faults->LoseConnectionAtCall(1);
    const long abiertas = faults->Opens();
    std::string sql = "BEGIN TRANSACTION";
    db.EjecutaConsultaSQL(sql);
    EXPECT_EQ(faults->Opens(), abiertas);
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(Recuperacion, StatementPromptsAfterThreeFailedAttempts) {
    faults->LoseConnectionAtCall(1);
    // Three refusals are used up before the notice and the fourth after Yes. The fifth opening
    // succeeds, and the operator is still asked only once.
    faults->FailOpens(4);
    host.AnswerNext(forms::vbYes);
    std::string sql = "UPDATE V_TA_CAJAS SET Descripcion = 'y'";
    db.EjecutaConsultaSQL(sql);
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].prompt, kAviso);
    EXPECT_EQ(host.Messages()[0].title, "AVISO AL OPERADOR");
    EXPECT_EQ(host.Messages()[0].buttons, forms::vbYesNo + forms::vbCritical);
    EXPECT_EQ(host.blockedAtMessage, std::vector<bool>{true});
    EXPECT_EQ(fx.Archivo().Scalar("SELECT Descripcion FROM V_TA_CAJAS"), "y");

    faults->LoseConnectionAtCall(1);
    faults->FailOpens(1000);
    // With every opening refused, answering No must end the program instead of returning to the
    // caller as if the statement had run.
    host.AnswerNext(forms::vbNo);
    EXPECT_THROW(db.EjecutaConsultaSQL(sql), forms::ProgramEnded);
}

TEST_F(Recuperacion, LookupPromptsAfterTwoFailedAttempts) {
    faults->LoseConnectionAtCall(1);
    // The lookup asks after two refusals, one fewer than a statement; the opening after Yes then
    // succeeds.
    faults->FailOpens(2);
    host.AnswerNext(forms::vbYes);
    EXPECT_TRUE(db.ExisteEnTabla("V_TA_CAJAS", "1", "IdCajas"));
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].prompt, kAviso);
}

TEST_F(Recuperacion, AThirdReconnectionInOneCallGivesUp) {
    for (bool lookup : {false, true}) {
        SCOPED_TRACE(lookup);
        // The counter belongs to one call and is carried through its recoveries: the first two
        // allow a repeat and the third does not, although the server answers. This keeps a link
        // that breaks every time from looping for ever.
        int16_t reconexiones = 0;
        EXPECT_TRUE(DB_DllTestAccess::Recupera(db, lookup, reconexiones));
        EXPECT_TRUE(DB_DllTestAccess::Recupera(db, lookup, reconexiones));
        EXPECT_FALSE(DB_DllTestAccess::Recupera(db, lookup, reconexiones));
    }
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(Recuperacion, ALookupOnAnotherInstanceIsJudgedOnItsOwnConnection) {
    DB_Dll grupo;
    fx.Conecta(grupo);
    faults->LoseConnectionAtCall(1);   // the next statement, on the other instance
    // The right text proves the lookup ran again after its own link was restored; judged on the
    // shared connection, which is healthy, the loss would go unnoticed.
    EXPECT_EQ(grupo.DatosTabla("V_TA_CAJAS", "1", "Descripcion", "IdCajas"), vb::Variant("Caja uno"));
    EXPECT_TRUE(host.Messages().empty());
    EXPECT_TRUE(grupo.gOpenFlag);
}

}  // namespace

// A run of another account killed inside a transaction left its journal
// beside the database, in a shared folder made sticky by hand: this account
// can neither remove it nor read the database. That is no lost link: the
// query's failure names the journal to the operator, who is not asked to
// reconnect. Both accounts are played by children, as on a shared workstation.
TEST_F(DatabaseTest, AJournalThisAccountCannotRemoveIsShownNotTakenForALostLink) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root: the journal is left by one account and met by another";
    const std::filesystem::path base = fx.dir / "OSTRANA.db";
    // 400 rows of 1000 characters each, about 400 KB, far more than the tiny cache set for the
    // killed run can hold.
    fx.Archivo().Execute(
        "CREATE TABLE BIG (Id INT, Texto TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
        "WHERE i < 400) INSERT INTO BIG SELECT i, hex(randomblob(500)) FROM n");
    ::chmod(fx.dir.Path().c_str(), 01777);
    ::chmod(base.c_str(), 0666);
    // Queued before the child starts, since the child works on its own copy of the host.
    host.AnswerNext(forms::vbAbort);
    const auto hijo = test_support::InChild([&]() -> std::string {
        DB_Dll& db = gDB();
        // Connects while the base is still whole and the process is root, so it is the query, not
        // the opening, that meets the journal.
        fx.Conecta(db);
        const auto corrida = test_support::InChild(
            [&]() -> std::string {
                testing_support::SqliteFile otra(base);
                // With only five pages of cache the update spills into the database file before
                // any commit. The file is then half changed, and SQLite must roll the journal back
                // before anyone can read it.
                otra.Execute("PRAGMA cache_size = 5; BEGIN; UPDATE BIG SET Texto = 'cambiado'");
                ::_exit(0);
            },
            test_support::Account{65534, 65534});
        // These short texts can never equal the expected message, so a scene that was not set up
        // shows up as a failure with its reason.
        if (!corrida.Succeeded() || !std::filesystem::exists(fx.dir / "OSTRANA.db-journal")) return "no journal";
        // The groups go first and the user last: once the process is no longer root, it may not
        // change its groups.
        if (::setgroups(0, nullptr) != 0 || ::setgid(1) != 0 || ::setuid(1) != 0) return "no account";
        std::string sql = "SELECT COUNT(*) FROM BIG";
        ado::Recordset rs;
        db.AbrirRecordset(sql, rs);
        std::string cuadros;
        for (const auto& m : host.Messages()) cuadros += m.prompt + "\n";
        return cuadros;
    });
    ASSERT_TRUE(hijo.Succeeded()) << hijo.status;
    // The whole text is compared, so a second box or the reconnection question would fail it. The
    // number is that of an ordinary statement error, and the advice names the owner, the journal
    // and the base.
    EXPECT_EQ(hijo.text, "Ha ocurrido el Siguiente Error (-2147217900) No se puede deshacer el diario " +
                             (fx.dir / "OSTRANA.db-journal").string() +
                             " que dejó una ejecución interrumpida de nobody: esta cuenta no puede borrarlo. Lo borra "
                             "nobody cuando el programa abre esa base con su cuenta (la principal, al entrar; la de un "
                             "punto de venta o del grupo, al replicarle un cambio) o al escribir en ella, o un "
                             "administrador al escribir en ella con una escritura que no cambia nada: sqlite3 " +
                             base.string() +
                             " 'BEGIN; PRAGMA user_version = 0; ROLLBACK'. Leer la base no siempre lo borra, y "
                             "borrarlo a mano puede dañar la base.\r\n\r\nRutina: AbrirRecordset\n");
}
