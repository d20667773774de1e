// Opening connections: strings, the administrator test, failures and the
// parameter dialog.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "DatabaseFixture.h"
#include "ado/ConnectionString.h"
#include "ado/FaultInjection.h"
#include "database/DB_Dll.h"
#include "database/Session.h"
#include "login/frmAcceso.h"
#include "support/InChild.h"

namespace {

// The shared fixture of the connection tests. SetUp leaves gDB() with server, base, user and
// password but not yet open; each test then adjusts the public g fields and calls OpenServerADODB.
// The calls below show how its arguments work: a true first one brings up the parameter dialog,
// the third is a ready-made connection string, the fourth asks for the administrator test and a
// false fifth selects the silent form.
class Conexion : public ProviderTest {
protected:
    // The base SetUp runs first, because the file behind fx and the provider under test must be
    // ready before users can be inserted.
    void SetUp() override {
        ProviderTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the inserts below would still run.
        if (IsSkipped()) return;
        // One user for each state of the mark: 1, 0 and NULL. The administrator test relies on
        // these names, and on NADIE not being among them.
        fx.Archivo().Execute(
            "INSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('ANA', 1);"
            "INSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('PEPE', 0);"
            "INSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('NULO', NULL);");
        // Start-up's wiring: the database class asks through the login dialog.
        frmAcceso::InstalaComoDialogoConexion();
        // The expected strings below show these as LOCAL and OSTRANA. The four fields are what the
        // string is built from when the caller gives none.
        db.gServidor = DatabaseFixture::kServidor;
        db.gDBName = DatabaseFixture::kBase;
        db.gUsuario = "sa";
        db.gUserPassWord = "clave";
    }
    // Both names are globals that outlive the fixture. Left filled, the next test's dialog would
    // show this test's user, and its administrator test would look up the wrong row.
    void TearDown() override {
        gUsuarioLogeado.clear();
        gClaveUsuario.clear();
    }
    // Bound once, when the fixture is built. The administrator test, which resets the instances,
    // asks gDB() again after each reset instead of going on with this reference.
    DB_Dll& db = gDB();
};

TEST_P(Conexion, BuildsTheSqlServerStringAndOpens) {
    // The extended part goes at the very end of the string, after the connect timeout, and brings
    // its own closing semicolon.
    db.gExtended = "App=Variaciones;";
    db.OpenServerADODB(false, 3, "", false, true);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_TRUE(db.gEsAdmin);   // no administrator test asked
    EXPECT_EQ(db.gProveedor, "SQLOLEDB");
    // The comparison is exact, down to the blank before the equals sign in "Database =". The 5
    // seconds written here are separate from the timeout of 3 that the connection object reports
    // below.
    EXPECT_EQ(db.gConnString,
              "PROVIDER=SQLOLEDB;Server=LOCAL;Database =OSTRANA;UId=sa;Pwd=clave;Connect Timeout=5;App=Variaciones;");
    EXPECT_EQ(db.gCnn.CursorLocation(), 3);
    EXPECT_EQ(db.gCnn.ConnectionTimeout(), 3);
}

TEST_P(Conexion, TypedValuesCannotAddKeysToTheString) {
    // Pasted in unquoted, this password would end at the semicolon and add a second Server key to
    // the string.
    db.gUserPassWord = "pa;Server=OTRO";
    db.OpenServerADODB(false, 3, "", false, true);
    EXPECT_TRUE(db.gOpenFlag);
    // The value holding a semicolon is wrapped in double quotes, while sa and LOCAL stay bare, so
    // quoting happens only where the text calls for it.
    EXPECT_EQ(db.gConnString, "PROVIDER=SQLOLEDB;Server=LOCAL;Database =OSTRANA;UId=sa;Pwd=\"pa;Server=OTRO\";"
                              "Connect Timeout=5;");
    // Reading the string back proves the quoting works both ways: the server is still LOCAL, and
    // the password returns whole with its semicolon and without the quotes.
    const auto destino = ado::ConnectionTarget::FromString(db.gConnString);
    EXPECT_EQ(destino.server, "LOCAL");
    EXPECT_EQ(destino.password, "pa;Server=OTRO");
}

// The provider name and the given string are independent here: gProveedor stays "Otro" although
// the string names SQLOLEDB, and the string reaches gConnString unchanged, without user, password
// or timeout added.
TEST_P(Conexion, AProviderAlreadySetIsKeptAndAGivenStringIsUsedAsIs) {
    db.gProveedor = "Otro";
    const std::string dada = "PROVIDER=SQLOLEDB;Server=LOCAL;Database=OSTRANA;";
    db.OpenServerADODB(false, 3, dada, false, true);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gProveedor, "Otro");
    EXPECT_EQ(db.gConnString, dada);
}

TEST_P(Conexion, AdministratorMarkOfTheLoggedInUser) {
    // " ana " must match the stored ANA, so blanks at the ends and letter case do not count. A
    // NULL mark and a user with no row both read as not administrator, and the opening succeeds in
    // every case.
    const struct {
        const char* usuario;
        bool admin;
    } casos[] = {{"ANA", true}, {" ana ", true}, {"PEPE", false}, {"NULO", false}, {"NADIE", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.usuario);
        // Each case starts from a reset instance, so that neither the open flag nor the
        // administrator mark of the case before can satisfy the checks. The server and base must
        // therefore be given again.
        ResetDatabaseInstances();
        DB_Dll& nueva = gDB();
        nueva.gServidor = DatabaseFixture::kServidor;
        nueva.gDBName = DatabaseFixture::kBase;
        gUsuarioLogeado = c.usuario;
        // With no arguments the administrator test is made: gEsAdmin comes from the row of
        // gUsuarioLogeado.
        nueva.OpenServerADODB();
        EXPECT_TRUE(nueva.gOpenFlag);
        EXPECT_EQ(nueva.gEsAdmin, c.admin);
        EXPECT_EQ(nueva.gCnn.DefaultDatabase(), "OSTRANA");
    }
    // The silent form takes the user for an administrator.
    ResetDatabaseInstances();
    // PEPE's row holds 0, so a true result here can only come from the silent form and not from
    // the table.
    gDB().gServidor = DatabaseFixture::kServidor;
    gDB().gDBName = DatabaseFixture::kBase;
    gUsuarioLogeado = "PEPE";
    gDB().OpenServerADODB(false, 3, "", true, false);
    EXPECT_TRUE(gDB().gEsAdmin);
}

// ADO refuses Open on a connection that is already open, so the second call has to close the first
// connection before opening again. Both the silent and the showing form are tried, on the same
// instance.
TEST_P(Conexion, OpeningAnOpenInstanceClosesItOnce) {
    for (bool muestra : {false, true}) {
        SCOPED_TRACE(muestra);
        db.OpenServerADODB(false, 3, "", false, muestra);
        db.OpenServerADODB(false, 3, "", false, muestra);
        EXPECT_TRUE(db.gOpenFlag);
        EXPECT_EQ(db.gCnn.State(), ado::adStateOpen);
    }
    // Messages pile up over the whole test, so this one check covers all four openings.
    EXPECT_TRUE(host.Messages().empty());
}

TEST_P(Conexion, RefusedConnectionAsksAndNamesTheInstanceBeingOpened) {
    // The shared instance gets values that differ from those of the one being opened. If the
    // message were built from gDB(), it would say PRINCIPAL and principal instead of LOCAL and
    // replica.
    gDB().gServidor = "PRINCIPAL";
    gDB().gUsuario = "principal";
    DB_Dll grupo;
    grupo.gServidor = DatabaseFixture::kServidor;
    grupo.gDBName = DatabaseFixture::kBase;
    grupo.gUsuario = "replica";
    // One failure is enough: the answer No ends the attempt, so there is no second opening to
    // refuse.
    ado::FaultInjector::Arm(DatabaseFixture::kServidor)->FailOpens(1);
    // The answer is queued before the call, since OpenServerADODB shows its box and reads the
    // reply before it returns.
    host.AnswerNext(forms::vbNo);
    grupo.OpenServerADODB();
    EXPECT_FALSE(grupo.gOpenFlag);
    ASSERT_EQ(host.Messages().size(), 1u);
    const auto& m = host.Messages()[0];
    EXPECT_EQ(m.title, " Error de Conexion a Base de Datos");
    EXPECT_EQ(m.buttons, forms::vbYesNo + forms::vbCritical);
    // The expected text is put together from the error the connection itself recorded, so the test
    // does not depend on the wording of either provider.
    const ado::Error& e = grupo.gCnn.Errors()[0];
    // The line ends are mixed, bare \r in some places and \r\n in others, and the comparison
    // covers them too. Changing a line end in the message breaks this test.
    const std::string esperado =
        " Estado de Sql: " + e.SQLState() + "\rNumero de Error: " + std::to_string(e.Number()) +
        "\rDescripcion: " + e.Description() + "\rCodigo Nativo: " + std::to_string(e.NativeError()) +
        "\r\r\nNombre de Proceso: VARIACIONES\r\r\n\r\n"
        "1. Verifique el Usuario, contraseña y base de datos\r\n"
        "2. Verifique el nombre del servidor, quizas necesite agregarle el nombre de la instancia, por ejemplo : "
        "LOCAL\\OSTRANA\r\n"
        "3. Verifique si el inicio de sesion para el usuario replica existe\r\n\r\n\r\n"
        " - Desea Intentarlo Nuevamente??? ";
    EXPECT_EQ(m.prompt, esperado);
}

TEST_P(Conexion, YesAsksForTheParametersAgainAndOpens) {
    // Accepting the dialog takes the login from this file: the sa and clave set in SetUp are
    // replaced by ostrana and secreto, as checked below.
    std::ofstream(fx.dir / "instalacion.ini") << "[BaseDeDatos]\r\nUsuario=ostrana\r\nClave=secreto\r\n";
    // Only the first opening fails, so the one made after the dialog is accepted goes through.
    ado::FaultInjector::Arm(DatabaseFixture::kServidor)->FailOpens(1);
    host.AnswerNext(forms::vbYes);
    // The handler stands in for the operator while the form is modal. The cast to a reference
    // throws if the form shown under that name is of another type.
    host.OnModalOnce("frmAcceso", [](forms::Form& f) { dynamic_cast<frmAcceso&>(f).bcAceptar_Click(); });
    gUsuarioLogeado = "ANA";
    db.OpenServerADODB(false, 3, "", false, true);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gServidor, "LOCAL");
    EXPECT_EQ(db.gUsuario, "ostrana");
    EXPECT_EQ(db.gUserPassWord, "secreto");
    EXPECT_EQ(db.gCnn.State(), ado::adStateOpen);
}

TEST_P(Conexion, ParameterDialogIsFilledAndReadBack) {
    gUsuarioLogeado = "ANA";
    gClaveUsuario = "pw";
    db.gDBName = "OTRA";
    // Filled by the handler, which runs inside OpenServerADODB, so capturing it by reference is
    // sound for as long as the call lasts.
    std::string vistos;
    host.OnModalOnce("frmAcceso", [&](forms::Form& f) {
        auto& d = dynamic_cast<frmAcceso&>(f);
        // The fields are read before any is changed, so this shows what the class put there. The
        // user and password are the logged-in ones, ANA and pw, not the sa and clave of the
        // connection; index 0 is the SQL Server entry.
        vistos = d.TxtDbName.Text() + "|" + d.TxtServidor.Text() + "|" + d.TxtUserId.Text() + "|" +
                 d.TxtUserPassword.Text() + "|" + std::to_string(d.CboPlataformaDB.ListIndex());
        // Stands for the operator correcting the base. The database named in the final string is
        // this one and not OTRA, which proves the dialog is read back.
        d.TxtDbName.SetText(DatabaseFixture::kBase);
        d.bcAceptar_Click();
    });
    db.OpenServerADODB(true, 3, "PROVIDER=X;", false, true);
    EXPECT_EQ(vistos, "OTRA|LOCAL|ANA|pw|0");
    EXPECT_TRUE(db.gOpenFlag);
    // No installation settings: empty login; the given string was replaced.
    EXPECT_EQ(db.gUsuario, "");
    // Nothing of "PROVIDER=X;" is left: once the dialog is accepted, the string is built anew from
    // the fields, here with an empty user and password.
    EXPECT_EQ(db.gConnString, "PROVIDER=SQLOLEDB;Server=LOCAL;Database =OSTRANA;UId=;Pwd=;Connect Timeout=5;");
}

TEST_P(Conexion, CancelledParameterDialogLeavesTheConnectionAlone) {
    // Opens the connection first, so that there is something for the cancelled dialog to leave
    // alone.
    db.OpenServerADODB(false, 3, "", false, true);
    host.OnModalOnce("frmAcceso", [](forms::Form& f) { dynamic_cast<frmAcceso&>(f).bcCancelar_Click(); });
    db.OpenServerADODB(true);
    // After a cancel the flag and the connection disagree: gOpenFlag turns false while gCnn stays
    // open. Code that needs to know the real state has to ask gCnn.
    EXPECT_FALSE(db.gOpenFlag);
    EXPECT_EQ(db.gCnn.State(), ado::adStateOpen);
}

TEST_P(Conexion, OracleChosenInTheDialogBuildsTheOracleString) {
    host.OnModalOnce("frmAcceso", [](forms::Form& f) {
        auto& d = dynamic_cast<frmAcceso&>(f);
        // Index 1 of the platform list selects Oracle; the default, 0, is SQL Server.
        d.CboPlataformaDB.SetListIndex(1);
        d.bcAceptar_Click();
    });
    db.gExtended = "NoVa=1;";
    // The silent form is used and the open flag is not checked, because only the fields and the
    // string built matter here.
    db.OpenServerADODB(true, 3, "", false, false);
    EXPECT_EQ(db.gProveedor, "OraOLEDB.Oracle.1");
    // The server takes a "#" in front, LOCAL becoming #LOCAL, while the data source of the string
    // is the database name. The extended part is not added to the Oracle string.
    EXPECT_EQ(db.gServidor, "#LOCAL");
    EXPECT_EQ(db.gConnString, "Provider=OraOLEDB.Oracle.1;Data Source=OSTRANA;User Id=;Password=;");
}

TEST_P(Conexion, WithoutALoginDialogTheParametersReadAsCancelled) {
    // Replaces the dialog that SetUp installed with an empty one. SetUp installs it again before
    // every test of this fixture, so the change does not leak.
    InstalaDialogoConexion({});
    db.OpenServerADODB(true);
    EXPECT_FALSE(db.gOpenFlag);
}

// Parameterized tests run only once they are instantiated; this gives the TEST_P bodies above
// their providers.
INSTANTIATE_PROVIDERS(Conexion);

// The same instance is used twice: first with the file dialog cancelled, which leaves the
// connection closed, then with a file chosen, which fills gDBName and opens it.
TEST_F(DatabaseTest, OpenLocalADODBAsksForTheFileWhenNoneIsNamed) {
    DB_Dll local;
    local.gProveedor = local.pJETOLEDB40();
    local.OpenLocalADODB();   // cancelled: nothing opened
    EXPECT_EQ(local.gCnn.State(), ado::adStateClosed);
    ASSERT_EQ(host.Dialogs().size(), 1u);
    EXPECT_EQ(host.Dialogs()[0].options.Title, "Buscar Base de Datos");
    EXPECT_EQ(host.Dialogs()[0].options.Filter, "Base de Datos de Microsoft Access |*.MDB");

    const std::string archivo = (fx.dir / "OSTRANA.db").string();
    // Queues the answer for the next file dialog. The first call had none queued, and that counted
    // as a cancel.
    host.FileNext(archivo);
    local.OpenLocalADODB();
    EXPECT_EQ(local.gDBName, archivo);
    // The provider comes from gProveedor and the path from the dialog. The base name is still
    // empty before this call, so a path here proves the choice was stored before the string was
    // built.
    EXPECT_EQ(local.gConnString,
              "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =" + archivo + ";User Id=;Password=;");
    EXPECT_EQ(local.gCnn.State(), ado::adStateOpen);
}

TEST_F(DatabaseTest, OpenLocalADODBAsksAgainForAMissingFileAndReportsOtherErrors) {
    const std::string archivo = (fx.dir / "OSTRANA.db").string();
    DB_Dll local;
    local.gProveedor = local.pJETOLEDB40();
    // A base is named but its file does not exist. That counts as a question for the operator and
    // not as an error: one file dialog, no message box, and the chosen path replaces the missing
    // one.
    local.gDBName = (fx.dir / "NO_ESTA.MDB").string();
    host.FileNext(archivo);
    local.OpenLocalADODB();
    ASSERT_EQ(host.Dialogs().size(), 1u);
    EXPECT_EQ(local.gDBName, archivo);
    EXPECT_EQ(local.gCnn.State(), ado::adStateOpen);
    EXPECT_TRUE(host.Messages().empty());

    // A failure that is not about the file: its number, two blanks and its text.
    DB_Dll otra;
    otra.gDBName = archivo;
    host.AnswerNext(forms::vbOK);
    // The given string names a server that is not there, so choosing another file would not help,
    // and the failure goes to a message box.
    otra.OpenLocalADODB("PROVIDER=SQLOLEDB;Server=NADIE;Database =X;");
    EXPECT_EQ(otra.gCnn.State(), ado::adStateClosed);
    ASSERT_EQ(host.Messages().size(), 1u);
    const ado::Error& e = otra.gCnn.Errors()[0];
    EXPECT_EQ(host.Messages()[0].prompt, std::to_string(e.Number()) + "  " + e.Description());
    // vbCritical alone means a single OK button, since vbOKOnly is 0: nothing is asked and nothing
    // is retried.
    EXPECT_EQ(host.Messages()[0].buttons, forms::vbCritical);
}

// ---- A journal another account's killed run left ----------------------------

constexpr gid_t kTienda = 4242;   // the shop's group, which both accounts share
// The fields are user, own group and extra groups. The shared extra group lets both accounts into
// the folder, but a file they create carries their own group, 65534 here, which is what shuts the
// other one out.
const test_support::Account kOtro{65534, 65534, {kTienda}};   // nobody: the run that is killed
const test_support::Account kNuevo{1, 1, {kTienda}};          // daemon: the one who starts next

// The main database in a folder of the shop's group that does not hand its
// group down, where a run of another account of the shop was killed inside
// a transaction: its journal has that account's own group, and this one
// cannot read it.
class DiarioAjeno : public ProviderTest {
protected:
    // Builds the scene in a fixed order: folder and copy of the base, owner and modes, server map,
    // a check that the other account can get there, and last the killed run that leaves the
    // journal.
    void SetUp() override {
        ProviderTest::SetUp();
        if (IsSkipped()) return;
        // Only root can give files to another group and start children under other accounts.
        if (::geteuid() != 0) GTEST_SKIP() << "needs root: the journal is left by one account and met by another";
        // The other accounts reach the ODBC driver through the process's registry.
        if (const char* registro = std::getenv("ODBCSYSINI"); registro && GetParam() == Proveedor::Odbc) {
            ::chmod(registro, 0755);
            // Both registry files are opened for reading, and their folder for entering, since the
            // children no longer run as root.
            for (const char* nombre : {"/odbcinst.ini", "/odbc.ini"})
                ::chmod((std::string(registro) + nombre).c_str(), 0644);
        }
        std::filesystem::create_directory(datos);
        // The copy is made while the base is whole. The tests then work on this copy, and the
        // fixture's own file stays untouched.
        std::filesystem::copy_file(fx.dir / "OSTRANA.db", base);
        ::chmod(fx.dir.Path().c_str(), 0755);
        // Root owns both and the shop's group is their group, so with modes 0770 and 0660 the two
        // accounts get in through the group alone. A failed assertion here ends SetUp.
        for (const std::filesystem::path* p : {&datos, &base}) ASSERT_EQ(::chown(p->c_str(), 0, kTienda), 0);
        ::chmod(datos.c_str(), 0770);
        ::chmod(base.c_str(), 0660);
        // Points the test server at the new folder. The driver, dialect and module lines are
        // written for the ODBC provider only.
        fx.EscribeMapa(std::string("[") + DatabaseFixture::kServidor + "]\n" +
                       (GetParam() == Proveedor::Odbc ? "odbc_driver=SQLite3\ndialect=sqlite\n" : "") +
                       "folder=" + datos.string() + "\n" +
                       (GetParam() == Proveedor::Odbc ? std::string("odbc_options=LoadExt=") + VAR_SQLITE_CI_MODULE + "\n"
                                                      : ""));
        // A temporary folder above that only root may enter keeps the other accounts out.
        const auto alcance = test_support::InChild(
            [&] { return std::string(::access(base.c_str(), R_OK | W_OK) == 0 ? "si" : "no"); }, kNuevo);
        // A machine whose temporary folder is closed to other accounts cannot play the scene, so
        // the test is skipped and not failed.
        if (alcance.text != "si") GTEST_SKIP() << "the other accounts cannot reach " << datos;
        const auto corrida = test_support::InChild(
            [&]() -> std::string {
                // The child leaves through _exit with the transaction open. No destructor runs, so
                // the base is neither closed nor rolled back, and SQLite's rollback journal stays
                // on disk.
                testing_support::SqliteFile db(base);
                db.Execute("BEGIN; CREATE TABLE INTERRUMPIDA (a)");
                ::_exit(0);
            },
            kOtro);
        ASSERT_TRUE(corrida.Succeeded()) << corrida.status;
        // Without the journal the tests below would prove nothing, so its presence is a condition
        // of the fixture.
        ASSERT_TRUE(std::filesystem::exists(diario));
    }

    // The start-up's opening of the main database by the account: "abierta"
    // or "cerrada", then each box it showed as "title|buttons|prompt".
    std::string Inicio(const test_support::Account& cuenta) {
        // The boxes are recorded in the child's copy of the host, which the parent cannot see, so
        // everything the test needs comes back as text.
        const auto hijo = test_support::InChild(
            [&] {
                // An unexpected box must not fail the child: its text is the result being
                // collected.
                host.FailOnUnexpectedMessage(false);
                DB_Dll& db = gDB();
                db.gServidor = DatabaseFixture::kServidor;
                db.gDBName = DatabaseFixture::kBase;
                db.OpenServerADODB(false, 3, "", true, true);
                std::string texto = db.gOpenFlag ? "abierta" : "cerrada";
                for (const auto& m : host.Messages())
                    texto += "\n" + m.title + "|" + std::to_string(m.buttons) + "|" + m.prompt;
                return texto;
            },
            cuenta);
        // A child that fails gives a text matching neither "abierta" nor "cerrada", so the
        // comparison fails and shows the status.
        return hijo.Succeeded() ? hijo.text : "el hijo falló: " + std::to_string(hijo.status);
    }

    // The order of these three matters: members are initialised as declared, and base and diario
    // are built from datos.
    const std::filesystem::path datos = fx.dir / "datos";
    const std::filesystem::path base = datos / "OSTRANA.db";
    const std::filesystem::path diario = datos / "OSTRANA.db-journal";
};

// The start shows the journal in a box that asks nothing (no other
// parameters nor a retry would open the database), on both engines. Once
// its owner has entered the program, as the box says, it is gone, the
// killed run's change with it, and this account starts.
TEST_P(DiarioAjeno, StopsTheStartInAPlainBoxUntilItsOwnerEntersTheProgram) {
    const std::string inicio = Inicio(kNuevo);
    // rfind with position 0 yields 0 only when the text begins with the expected part, so the end
    // of the message is left unchecked. The advice differs by engine: opening the base clears the
    // journal with the SQLite one, writing to it with ODBC.
    EXPECT_EQ(inicio.rfind("cerrada\n Error de Conexion a Base de Datos|" +
                               std::to_string(forms::vbOKOnly + forms::vbCritical) + "|No se puede deshacer el diario " +
                               diario.string() +
                               " que dejó una ejecución interrumpida de nobody: esta cuenta no puede leerlo. Lo borra "
                               "nobody " +
                               (GetParam() == Proveedor::Sqlite ? "cuando el programa abre esa base con su cuenta (la "
                                                                  "principal, al entrar;"
                                                                : "al escribir en la base con su cuenta,"),
                           0),
              0u)
        << inicio;
    // Inicio puts one line break before each box, so a single break means exactly one box, whose
    // prompt has no break of its own.
    EXPECT_EQ(std::count(inicio.begin(), inicio.end(), '\n'), 1) << inicio;
    // The driver's opening leaves the journal where it is.
    if (GetParam() == Proveedor::Odbc) return;

    // The owner can read its journal, so its opening rolls the killed transaction back and removes
    // the file. After that the other account opens without any box.
    EXPECT_EQ(Inicio(kOtro), "abierta");
    EXPECT_FALSE(std::filesystem::exists(diario));
    EXPECT_EQ(Inicio(kNuevo), "abierta");
    // The table created by the killed run must not exist: a count of 0 shows the journal was
    // applied and not just deleted.
    EXPECT_EQ(testing_support::SqliteFile(base).Scalar("SELECT count(*) FROM sqlite_master WHERE name = 'INTERRUMPIDA'"),
              "0");
}

// Supplies the providers; the test body branches on GetParam() where the two engines differ.
INSTANTIATE_PROVIDERS(DiarioAjeno);

}  // namespace
