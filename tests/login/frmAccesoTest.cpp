/*
 * Drives the login dialog frmAcceso through a scripted host, with SQLite files in a temporary
 * folder playing the database server. Handlers are queued on the host before a modal Show and play
 * the operator; the tests then look at the boxes, the login globals, the messages, BASES.TXT and
 * the desktop shortcut. The list file ties the parts together: connecting or registering adds a
 * line to it, and showing the dialog or choosing an entry fills the boxes from it. Later tests
 * reach the same dialog from OpenServerADODB, and a second fixture runs command lines through
 * EjecutarCmdRegDB.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/posix_acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "ado/DataSources.h"
#include "ado/Types.h"
#include "database/DB_Dll.h"
#include "database/Session.h"
#include "login/frmAcceso.h"
#include "forms/ScriptedHost.h"
#include "suite/App.h"
#include "testing/Acl.h"
#include "testing/Files.h"
#include "testing/DemoData.h"
#include "testing/SchemaLoader.h"
#include "testing/TempDir.h"
#include "support/DatabaseState.h"
#include "support/InChild.h"

namespace fs = std::filesystem;

namespace {

// The program folder and the demo server LOCAL (also reachable as
// LOCAL:1500) with its main database OSTRANA, as SQLite files.
class FrmAccesoTest : public ::testing::Test {
protected:
    // The path, title and data source map are set a second time after ResetDatabaseState, so what
    // a test starts with does not depend on what the reset leaves of them.
    void SetUp() override {
        fs::create_directories(programa);
        fs::create_directories(datos);
        suite::App::SetPath(programa.string());
        suite::App::SetTitle("Variaciones de Precios");
        testing_support::BuildDatabase(testing_support::DatabaseFile(datos, "OSTRANA"),
                                       testing_support::DatabaseKind::Main, true);
        // Both sections point to one folder, so "local" and "local:1500" open the same OSTRANA
        // file. "nowhere" has no section, which is what makes it the unreachable server of the
        // tests below.
        std::ofstream(dir / "datasources.ini") << "[LOCAL]\nfolder=" << datos.string() << "\n[LOCAL:1500]\nfolder="
                                               << datos.string() << "\n";
        ado::DataSources::SetPath((dir / "datasources.ini").string());
        // The user in this file is the one the database connection ends up with: a later test
        // types ADMIN in the dialog and still expects gUsuario to be "sa".
        std::ofstream(programa / kArchivoInstalacion) << "[BaseDeDatos]\r\nUsuario=sa\r\nClave=clave\r\n";
        test_support::ResetDatabaseState();
        suite::App::SetPath(programa.string());
        suite::App::SetTitle("Variaciones de Precios");
        ado::DataSources::SetPath((dir / "datasources.ini").string());
        // Start-up's wiring: the database class asks through the login dialog.
        frmAcceso::InstalaComoDialogoConexion();
    }
    // Runs before the fixture's members are destroyed, so the folders still exist during the
    // reset. The environment belongs to the whole process: a desktop folder left set here would
    // reach the tests that follow.
    void TearDown() override {
        test_support::ResetDatabaseState();
        unsetenv("XDG_DESKTOP_DIR");
    }

    // The list of registered connections. A line holds the shown name, the database, two fields
    // left empty in these tests, and the server, and ends in CR LF: "OSTRANA /
    // LOCAL,ostrana,,,local". Tests that need a filled list write it before the dialog is loaded.
    fs::path Bases() const { return programa / "BASES.TXT"; }

    // The callers' protocol: load, fill the boxes, show modally and let the
    // operator act.
    void Muestra(frmAcceso& d, const std::string& base, const std::string& servidor, const std::string& usuario,
                 const std::string& clave, const std::function<void(frmAcceso&)>& operador) {
        // Load goes first, so that the texts set below are the last to reach the boxes before the
        // dialog is shown.
        d.Load();
        d.TxtDbName.SetText(base);
        d.TxtServidor.SetText(servidor);
        d.TxtUserId.SetText(usuario);
        d.TxtUserPassword.SetText(clave);
        d.CboPlataformaDB.SetListIndex(0);
        // Queued before Show, because the modal Show is what runs it. The handler refers to
        // operador by reference, which holds as long as it runs inside this call. The cast to a
        // reference throws if some other form is shown under that name.
        host.OnModalOnce("frmAcceso", [&](forms::Form& f) { operador(dynamic_cast<frmAcceso&>(f)); });
        d.Show(forms::vbModal);
    }

    // Registers the typed connection from a shown dialog.
    void Registra(frmAcceso& d, const std::string& base, const std::string& servidor, const std::string& usuario = "",
                  const std::string& clave = "") {
        // Leaves the port box alone: a port is given as part of the server text, as in
        // "local:1500". A failed registration may put a question to the operator, so tests that
        // expect one set the host's answer beforehand.
        d.TxtDbName.SetText(base);
        d.TxtServidor.SetText(servidor);
        d.TxtUserId.SetText(usuario);
        d.TxtUserPassword.SetText(clave);
        d.CmdRegistrar.Click();
    }

    // The companion program a registration starts: a shell script in the
    // program folder.
    fs::path Companero(const std::string& guion, fs::perms permisos) {
        // The stream is a temporary, closed at the end of its statement, so the script is complete
        // before its permissions are set. fs::permissions replaces the whole mode, whatever the
        // umask gave the new file.
        const fs::path companero = programa / "ODBC.exe";
        std::ofstream(companero) << "#!/bin/sh\n" << guion;
        fs::permissions(companero, permisos);
        return companero;
    }

    // Waits up to a minute for a file the companion leaves.
    static void Espera(const fs::path& archivo) {
        // 1200 rounds of 50 ms make the minute. Running out of time is not reported here; the
        // caller's check of the file's content fails instead.
        for (int i = 0; i < 1200 && !fs::exists(archivo); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    // Declaration order matters from here on: programa and datos are built from dir, and usa
    // refers to host, so each must come after what it uses. Destruction runs the other way round.
    testing_support::TempDir dir{"frm-acceso"};
    fs::path programa = dir / "programa";
    fs::path datos = dir / "datos";
    forms::ScriptedHost host;
    forms::HostScope usa{host};
};

// With no list file yet, accepting also writes the first line. The shown name is in upper case
// while the database and server fields keep the case typed. Refilling the list then copies the new
// entry into the boxes and empties user and password, yet the login globals still hold what was
// typed.
TEST_F(FrmAccesoTest, ConnectWithoutListFileRegistersTheTypedConnectionFirst) {
    frmAcceso d;
    Muestra(d, "ostrana", "local", "ADMIN", "admin", [](frmAcceso& f) {
        EXPECT_EQ(f.lstBases.ListCount(), 0);
        f.bcAceptar.Click();
    });

    EXPECT_TRUE(d.Aceptar);
    EXPECT_FALSE(d.Visible());
    EXPECT_EQ(gUsuarioLogeado, "ADMIN");
    EXPECT_EQ(gClaveUsuario, "admin");
    EXPECT_EQ(testing_support::ReadFile(Bases()), "OSTRANA / LOCAL,ostrana,,,local\r\n");
    ASSERT_EQ(d.lstBases.ListCount(), 1);
    EXPECT_EQ(d.lstBases.List(0), "OSTRANA / LOCAL");
    EXPECT_EQ(d.TxtServidor.Text(), "local");
    EXPECT_EQ(d.TxtDbName.Text(), "ostrana");
    EXPECT_EQ(d.TxtUserId.Text(), "");
    EXPECT_EQ(d.TxtUserPassword.Text(), "");
    EXPECT_TRUE(host.Messages().empty());
}

// Escape acts as the cancel button. The typed connection is one that would work, so the missing
// list file and the empty user come from cancelling and not from a failure to connect.
TEST_F(FrmAccesoTest, CancelLeavesAceptarFalse) {
    frmAcceso d;
    Muestra(d, "ostrana", "local", "ADMIN", "admin", [](frmAcceso& f) { f.PressKey(forms::vbKeyEscape); });
    EXPECT_FALSE(d.Aceptar);
    EXPECT_FALSE(fs::exists(Bases()));
    EXPECT_EQ(gUsuarioLogeado, "");
}

TEST_F(FrmAccesoTest, PortIsCutFromTheNameAndShownWhenChosen) {
    // No data source is named srv2, so showing the dialog with this entry does not depend on
    // reaching its server.
    std::ofstream(Bases(), std::ios::binary) << "OTRA / SRV2,otra,,,srv2\r\n";
    frmAcceso d;
    d.Show();
    EXPECT_EQ(d.TxtServidor.Text(), "srv2");
    EXPECT_EQ(d.TxtDbName.Text(), "otra");
    EXPECT_EQ(d.TxtPuerto.Text(), "");

    // The name is made from database and server with the port cut off, "OSTRANA / LOCAL", while
    // the last field keeps "local:1500". The new line goes after the existing one, which stays as
    // it was.
    Registra(d, "ostrana", "local:1500");
    EXPECT_EQ(testing_support::ReadFile(Bases()), "OTRA / SRV2,otra,,,srv2\r\nOSTRANA / LOCAL,ostrana,,,local:1500\r\n");
    ASSERT_EQ(d.lstBases.ListCount(), 2);
    EXPECT_EQ(d.lstBases.ListIndex(), 0);  // the list was filled again
    EXPECT_EQ(d.TxtPuerto.Text(), "1433");  // an empty port box counts as 1433

    d.lstBases.Choose(1);
    // For an entry with a port the server box gets the upper-case name and the port goes into its
    // own box: "local:1500" becomes "LOCAL" and "1500". Without a port the server appears as
    // stored, "srv2".
    EXPECT_EQ(d.TxtServidor.Text(), "LOCAL");
    EXPECT_EQ(d.TxtDbName.Text(), "ostrana");
    EXPECT_EQ(d.TxtPuerto.Text(), "1500");
    d.lstBases.Choose(0);
    EXPECT_EQ(d.TxtServidor.Text(), "srv2");
    EXPECT_EQ(d.TxtPuerto.Text(), "1500");  // a server without a port leaves the last one
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(FrmAccesoTest, RegisteringAnExistingNameWritesNothing) {
    const std::string antes = "OSTRANA / LOCAL,ostrana,,,local\r\n";
    std::ofstream(Bases(), std::ios::binary) << antes;
    frmAcceso d;
    d.Show();
    // Blanks, case and port do not make a new connection: " Ostrana " on "local:1500" still comes
    // out as "OSTRANA / LOCAL", the name already listed.
    Registra(d, " Ostrana ", "local:1500");
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].prompt, "La conexion que intenta registrar ya existe ");
    EXPECT_EQ(host.Messages()[0].title, "Atencion");
    EXPECT_EQ(testing_support::ReadFile(Bases()), antes);
}

TEST_F(FrmAccesoTest, UnreachableServerIsReportedAndNotRegistered) {
    // The failed connection asks whether to try again; answering No ends the attempt, so the
    // refusal is the last message and not necessarily the only one. The ASSERT below protects
    // back(), which must not be called on an empty list.
    host.AnswerWhen("Intentarlo", forms::vbNo);
    frmAcceso d;
    d.Show();
    Registra(d, "ostrana", "nowhere", "x", "y");
    ASSERT_FALSE(host.Messages().empty());
    EXPECT_EQ(host.Messages().back().prompt,
              "NO SE PUDO CONECTAR AL SERVIDOR nowhere VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO");
    EXPECT_EQ(host.Messages().back().title, "AVISO AL OPERADOR");
    EXPECT_FALSE(fs::exists(Bases()));
}

TEST_F(FrmAccesoTest, RegistrarNeverTouchesTheMainConnection) {
    // The main connection is opened first from its own fields. Registering then tries other
    // servers and another user, once with success and once without, and neither outcome may show
    // in these fields or in the connection's state.
    DB_Dll& db = gDB();
    db.gServidor = "LOCAL";
    db.gDBName = "OSTRANA";
    db.gUsuario = "sa";
    db.gUserPassWord = "clave";
    db.OpenServerADODB(false, 3, "", false, false);
    ASSERT_TRUE(db.gOpenFlag);

    host.AnswerWhen("Intentarlo", forms::vbNo);
    frmAcceso d;
    d.Show();
    Registra(d, "ostrana", "local:1500", "ADMIN", "admin");  // registered
    Registra(d, "otra", "nowhere", "ADMIN", "admin");        // refused

    EXPECT_EQ(db.gCnn.State(), ado::adStateOpen);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gServidor, "LOCAL");
    EXPECT_EQ(db.gDBName, "OSTRANA");
    EXPECT_EQ(db.gUsuario, "sa");
    EXPECT_EQ(db.gUserPassWord, "clave");
    EXPECT_EQ(testing_support::ReadFile(Bases()), "OSTRANA / LOCAL,ostrana,,,local:1500\r\n");
}

TEST_F(FrmAccesoTest, BoxShowingItsCueReadsBackEmpty) {
    std::ofstream(Bases(), std::ios::binary) << "OSTRANA / LOCAL,ostrana,,,local\r\n";
    frmAcceso d;
    // Muestra empties the boxes after loading, so the entry in the list does not fill them here.
    // An empty box shows its cue through ShownText while Text stays "".
    Muestra(d, "", "", "", "", [](frmAcceso& f) {
        EXPECT_EQ(f.TxtDbName.ShownText(), "ingrese el nombre de la base de datos");
        EXPECT_EQ(f.TxtServidor.ShownText(), "ingrese el nombre del servidor e instancia");
        EXPECT_EQ(f.TxtDbName.ForeColor(), frmAcceso::kColorCue);
        // The cue stays visible in a box that has the focus, and accepting must still read an
        // empty user. If the cue counted as text, gUsuarioLogeado would come out as "Ingrese el
        // usuario".
        f.TxtUserId.SetFocus();
        EXPECT_EQ(f.TxtUserId.ShownText(), "Ingrese el usuario");
        f.bcAceptar.Click();
    });
    EXPECT_TRUE(d.Aceptar);
    EXPECT_EQ(d.TxtDbName.Text(), "");
    EXPECT_EQ(d.TxtServidor.Text(), "");
    EXPECT_EQ(gUsuarioLogeado, "");
}

TEST_F(FrmAccesoTest, TypingReplacesTheCue) {
    std::ofstream(Bases(), std::ios::binary) << "OSTRANA / LOCAL,ostrana,,,local\r\n";
    frmAcceso d;
    d.Show();
    // Emptying the box brings up its cue; the typed text must stand alone and not be added to it.
    d.TxtServidor.SetText("");
    d.TxtServidor.SetFocus();
    d.TypeText("srv");
    EXPECT_EQ(d.TxtServidor.Text(), "srv");
}

TEST_F(FrmAccesoTest, TypingOverAPrefilledUserAndTabbedBoxesReplacesThem) {
    // The dialog opens in the user box with the caller's user selected, and
    // every box Tab reaches has its text selected too.
    frmAcceso d;
    Muestra(d, "ostrana", "local", "ADMIN", "", [](frmAcceso& f) {
        ASSERT_EQ(f.ActiveControl(), &f.TxtUserId);
        // Two Tabs lead from user over password to database, and two Shift+Tabs lead back. Without
        // the selection the typed text would be added to the old one, giving "ADMINADMIN" and
        // "ostranademo" instead of "ADMIN" and "demo".
        f.TypeText("ADMIN");
        f.PressKey(forms::vbKeyTab);
        f.PressKey(forms::vbKeyTab);
        f.TypeText("demo");
        f.PressKey(forms::vbKeyTab, forms::vbShiftMask);
        f.PressKey(forms::vbKeyTab, forms::vbShiftMask);
        f.TypeText("ANA");
        f.bcCancelar.Click();
    });
    EXPECT_EQ(d.TxtUserId.Text(), "ANA");
    EXPECT_EQ(d.TxtDbName.Text(), "demo");
}

TEST_F(FrmAccesoTest, EnterMovesTheFocusDownToConectarWithoutPressingIt) {
    std::ofstream(Bases(), std::ios::binary) << "OSTRANA / LOCAL,ostrana,,,local\r\n";
    frmAcceso d;
    d.Show();
    d.TxtUserId.SetFocus();
    // The order Enter follows from the user box. The fourth press lands on bcAceptar, and the
    // checks after the loop show that arriving there does not accept or close the dialog.
    const forms::Control* esperados[] = {&d.TxtUserPassword, &d.TxtDbName, &d.TxtServidor, &d.bcAceptar};
    for (const forms::Control* c : esperados) {
        d.PressKey(forms::vbKeyReturn);
        EXPECT_EQ(d.ActiveControl(), c);
    }
    EXPECT_FALSE(d.Aceptar);
    EXPECT_TRUE(d.Visible());
}

// A key on the list of registered connections copies the selected one into
// the boxes; on an empty list (no list file yet) it copies nothing, and the
// caller's database and server stay.
TEST_F(FrmAccesoTest, KeysOnTheConnectionListCopyOnlyASelectedConnection) {
    // Used for both the empty and the filled list, so the list file is the only difference between
    // the two runs. Cancelling ends the modal showing without touching the boxes. A failed ASSERT
    // leaves only this lambda, not the test.
    auto teclas = [](frmAcceso& f) {
        f.lstBases.SetFocus();
        ASSERT_EQ(f.ActiveControl(), &f.lstBases);
        f.PressKey(forms::vbKeyShift, forms::vbShiftMask);
        f.PressKey(forms::vbKeyDown);
        f.bcCancelar.Click();
    };
    frmAcceso vacia;
    Muestra(vacia, "ostrana", "local", "ADMIN", "", teclas);
    EXPECT_EQ(vacia.lstBases.ListCount(), 0);
    EXPECT_EQ(vacia.TxtDbName.Text(), "ostrana");
    EXPECT_EQ(vacia.TxtServidor.Text(), "local");
    EXPECT_EQ(vacia.TxtUserId.Text(), "ADMIN");

    std::ofstream(Bases(), std::ios::binary) << "A / S,a,,,s\r\n";
    frmAcceso llena;
    Muestra(llena, "ostrana", "local", "ADMIN", "", teclas);
    // The boxes held the caller's values before the keys were pressed, so "a", "s" and the emptied
    // user come from the entry.
    EXPECT_EQ(llena.TxtDbName.Text(), "a");
    EXPECT_EQ(llena.TxtServidor.Text(), "s");
    EXPECT_EQ(llena.TxtUserId.Text(), "");
}

// A double click on an empty list of registered connections neither copies
// an entry into the boxes nor connects: the dialog stays up as it was.
TEST_F(FrmAccesoTest, DoubleClickOnAnEmptyConnectionListCopiesAndConnectsNothing) {
    frmAcceso d;
    // Noted inside the handler, since the dialog is closed by the time Show returns. It starts as
    // false, so a handler that stops early at its ASSERT fails the check below as well.
    bool sigueAbierto = false;
    Muestra(d, "ostrana", "local", "ADMIN", "admin", [&](frmAcceso& f) {
        ASSERT_EQ(f.lstBases.ListCount(), 0);
        f.lstBases.DblClick();
        sigueAbierto = f.Visible();
        if (f.Visible()) f.bcCancelar.Click();
    });
    EXPECT_TRUE(sigueAbierto);
    EXPECT_FALSE(d.Aceptar);
    EXPECT_EQ(d.TxtDbName.Text(), "ostrana");
    EXPECT_EQ(d.TxtServidor.Text(), "local");
    EXPECT_EQ(d.TxtUserId.Text(), "ADMIN");
    EXPECT_EQ(d.TxtUserPassword.Text(), "admin");
    EXPECT_FALSE(fs::exists(Bases()));
}

TEST_F(FrmAccesoTest, ListSkipsBlankNamesAndDoubleClickConnects) {
    // The first line's name is a single blank and is left out, so the list holds one entry. The
    // double click copies that entry over the typed values and then accepts: "s:99" gives server
    // "S" and port "99". Aceptar is true although no data source is called S.
    std::ofstream(Bases(), std::ios::binary) << " ,x,,,y\r\nA / S,a,,,s:99\r\n";
    frmAcceso d;
    Muestra(d, "otra", "srv", "ADMIN", "admin", [](frmAcceso& f) {
        ASSERT_EQ(f.lstBases.ListCount(), 1);
        f.lstBases.DblClick();
    });
    EXPECT_TRUE(d.Aceptar);
    EXPECT_EQ(d.TxtServidor.Text(), "S");
    EXPECT_EQ(d.TxtPuerto.Text(), "99");
    EXPECT_EQ(d.TxtDbName.Text(), "a");
    // Choosing a registered connection empties the user and password boxes.
    EXPECT_EQ(gUsuarioLogeado, "");
    EXPECT_EQ(gClaveUsuario, "");
}

TEST_F(FrmAccesoTest, CompanionProgramGetsTheConnectionAsOneArgument) {
    // Prints each argument followed by a bar, so one bar in the result means one argument. The
    // output goes to a temporary name and is then renamed, so the awaited file is complete as soon
    // as it exists.
    const fs::path companero = Companero("printf '%s|' \"$@\" > \"$(dirname \"$0\")/argumentos.tmp\"\n"
                                         "mv \"$(dirname \"$0\")/argumentos.tmp\" \"$(dirname \"$0\")/argumentos.txt\"\n",
                                         fs::perms::owner_all);

    frmAcceso d;
    d.Show();
    Registra(d, "ostrana", "local");
    const fs::path salida = programa / "argumentos.txt";
    Espera(salida);
    EXPECT_EQ(testing_support::ReadFile(salida), "Server=local;DB=ostrana;|");

    // A companion that cannot start is reported; the list is filled again all the same.
    fs::permissions(companero, fs::perms::owner_read | fs::perms::owner_write);
    fs::copy_file(testing_support::DatabaseFile(datos, "OSTRANA"), testing_support::DatabaseFile(datos, "OTRA"));
    Registra(d, "otra", "local");
    // Exactly one message also shows that the first registration, whose companion did start,
    // reported nothing. The rfind with position 0 tests for a prefix; the error text after it is
    // left open.
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].prompt.rfind("SQL Server start failed.  \rSQL-DMO error:  ", 0), 0u);
    EXPECT_EQ(host.Messages()[0].title, "Variaciones de Precios");
    EXPECT_EQ(d.lstBases.ListCount(), 2);
}

// A companion another account could change is taken as missing: the first
// registration starts nothing and says nothing; once it is the user's alone
// the next one starts it.
TEST_F(FrmAccesoTest, ACompanionOthersCouldChangeIsNotStarted) {
    // Each start adds a line to registro.txt, and only the run for "otra" then creates the file
    // waited for, so its own line is already written by that time. Had the first registration
    // started the script, a line with DB=ostrana would spoil the exact comparison at the end.
    const fs::path companero = Companero("printf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/registro.txt\"\n"
                                         "case \"$1\" in *DB=otra*) touch \"$(dirname \"$0\")/listo\";; esac\n",
                                         fs::perms::all);

    frmAcceso d;
    d.Show();
    Registra(d, "ostrana", "local");
    EXPECT_TRUE(host.Messages().empty());

    fs::permissions(companero, fs::perms::owner_all);
    fs::copy_file(testing_support::DatabaseFile(datos, "OSTRANA"), testing_support::DatabaseFile(datos, "OTRA"));
    Registra(d, "otra", "local");
    Espera(programa / "listo");
    EXPECT_EQ(testing_support::ReadFile(programa / "registro.txt"), "Server=local;DB=otra;\n");
}

TEST_F(FrmAccesoTest, DesktopShortcutCarriesTheConnectionButNoPassword) {
    const fs::path escritorio = dir / "Escritorio";
    // The folder does not exist yet; the dialog makes it. Server and database in the shortcut come
    // from the list's first entry, which showing the dialog put into the boxes.
    setenv("XDG_DESKTOP_DIR", escritorio.c_str(), 1);
    std::ofstream(Bases(), std::ios::binary) << "OSTRANA / LOCAL,ostrana,,,local\r\n";
    frmAcceso d;
    d.Show();
    // User and password are both typed, but only the user may reach the shortcut. @Password= stays
    // empty, and the whole file is searched for the password as well.
    d.TxtUserId.SetText("ADMIN");
    d.TxtUserPassword.SetText("secreta");
    d.CmdLineaComando.Click();

    const fs::path acceso = escritorio / "Variaciones de Precios.desktop";
    const std::string texto = testing_support::ReadFile(acceso);
    EXPECT_NE(texto.find("Name=Variaciones de Precios\n"), std::string::npos);
    EXPECT_NE(texto.find("\" \" ; @server=local; @dbname=ostrana; @usuario=ADMIN; @Password=; "
                         "@ParametroAdicional=; ostr@ ; @UsuarioLogeado = ; @Caja=;\"\n"),
              std::string::npos)
        << texto;
    EXPECT_EQ(texto.find("secreta"), std::string::npos);
    // The installation this run uses (the test's data folder and map) goes with it.
    EXPECT_NE(texto.find("Exec=env \"VAR_DATA_DIR=" + programa.string() + "\" \"VAR_DATASOURCES=" +
                         (dir / "datasources.ini").string() + "\" \""),
              std::string::npos)
        << texto;
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].prompt, "Acceso directo creado correctamente en el escritorio.");

    // The added line marks the file: a second click that wrote the shortcut again would lose it,
    // even if the new content were otherwise the same.
    std::ofstream(acceso, std::ios::app) << "# propio\n";
    d.CmdLineaComando.Click();
    EXPECT_EQ(host.Messages().back().prompt, "El acceso directo ya existe.");
    EXPECT_EQ(testing_support::ReadFile(acceso), texto + "# propio\n");
}

// Without XDG_DESKTOP_DIR the desktop is the one the desktop's user-dirs file
// names, else ~/Desktop: a FIFO under that name is no list and is never
// waited on, whether another program holds it open or not. In a child that
// the alarm ends should it hang.
TEST_F(FrmAccesoTest, TheDesktopListIsReadUnlessItIsAFifo) {
    std::ofstream(Bases(), std::ios::binary) << "OSTRANA / LOCAL,ostrana,,,local\r\n";
    // carpeta is the folder where the shortcut must turn up: the one the list names, or Desktop
    // when the list is a FIFO and is passed over.
    const struct {
        const char* caso;
        bool fifo;
        bool sostenida;
        const char* carpeta;
    } casos[] = {
        {"a list naming the desktop", false, false, "Escritorio"},
        {"a FIFO", true, false, "Desktop"},
        {"a FIFO another program holds open", true, true, "Desktop"},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case gets a home of its own, casa0 to casa2, so a shortcut made in one cannot be
        // found in another.
        const fs::path casa = dir / ("casa" + std::to_string(n++));
        fs::create_directories(casa / ".config");
        const fs::path lista = casa / ".config" / "user-dirs.dirs";
        if (c.fifo) {
            ASSERT_EQ(::mkfifo(lista.c_str(), 0600), 0);
        } else {
            std::ofstream(lista) << "# comentario\nXDG_DESKTOP_DIR=\"$HOME/Escritorio\"\n";
        }
        // The alarm, the changed environment and the descriptor opened below belong to the child
        // and end with it. The text the lambda returns comes back as hijo.text.
        const auto hijo = test_support::InChild([&] {
            ::alarm(60);
            // Opening a FIFO for both reading and writing does not wait for another party on
            // Linux. The descriptor is kept open on purpose: with a writer present, a reader gets
            // no end of file and would wait until the alarm.
            if (c.sostenida) ::open(lista.c_str(), O_RDWR | O_CLOEXEC);
            ::unsetenv("XDG_DESKTOP_DIR");
            ::unsetenv("XDG_CONFIG_HOME");
            ::setenv("HOME", casa.c_str(), 1);
            frmAcceso d;
            d.Show();
            d.CmdLineaComando.Click();
            std::string hecho;
            // The names found are joined, so a shortcut made in both folders would read
            // "EscritorioDesktop" and match neither expectation.
            for (const char* carpeta : {"Escritorio", "Desktop"})
                if (fs::exists(casa / carpeta / "Variaciones de Precios.desktop")) hecho += carpeta;
            return hecho + ": " + host.Messages().back().prompt;
        });
        EXPECT_TRUE(hijo.Succeeded()) << "waited on the FIFO (status " << hijo.status << ")";
        EXPECT_EQ(hijo.text, std::string(c.carpeta) + ": Acceso directo creado correctamente en el escritorio.");
    }
}

TEST_F(FrmAccesoTest, FailedShortcutIsNotReportedAsCreated) {
    std::ofstream(dir / "archivo") << "x";
    // The desktop would lie below a regular file, so it cannot be created, not even by the
    // superuser.
    setenv("XDG_DESKTOP_DIR", (dir / "archivo" / "Escritorio").c_str(), 1);
    std::ofstream(Bases(), std::ios::binary) << "OSTRANA / LOCAL,ostrana,,,local\r\n";
    frmAcceso d;
    d.Show();
    d.CmdLineaComando.Click();
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].prompt.rfind("Se ha producido un error: ", 0), 0u);
    EXPECT_EQ(host.Messages()[0].title, "Error");
}

// The desktop runs what lies in its folder: a missing one is made for the
// user alone whatever the umask and a default ACL above, and one another
// account made or can write in is not used, nor an entry found there taken
// for the user's.
TEST_F(FrmAccesoTest, DesktopFolderIsTheUsersAlone) {
    std::ofstream(Bases(), std::ios::binary) << "OSTRANA / LOCAL,ostrana,,,local\r\n";
    const uint32_t otro = 65533;  // an id of no account here
    // New files and folders below dir inherit this default entry, which would give the other
    // account full rights. The result is kept because the rights of that account are only checked
    // where the entry could be set.
    const bool acl = testing_support::SetAcl(dir.Path().string(), 7, {{ACL_USER, 7, otro}}, 7, true);
    const fs::path escritorio = dir / "usuario" / "Escritorio";
    setenv("XDG_DESKTOP_DIR", escritorio.c_str(), 1);
    {
        frmAcceso d;
        d.Show();
        // The most permissive umask, so the 0700 expected below cannot be owed to it. It is put
        // back right after the click, before any check can leave the test.
        const mode_t anterior = ::umask(0);
        d.CmdLineaComando.Click();
        ::umask(anterior);
    }
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].prompt, "Acceso directo creado correctamente en el escritorio.");
    const fs::path acceso = escritorio / "Variaciones de Precios.desktop";
    // The missing parent folder is checked as well as the desktop: rights on it would allow the
    // desktop below it to be swapped for another.
    for (const fs::path& p : {dir / "usuario", escritorio, acceso}) {
        SCOPED_TRACE(p.string());
        EXPECT_EQ(fs::status(p).permissions(), fs::perms::owner_all);
        if (acl) { EXPECT_EQ(testing_support::AclRightsOf(p.string(), otro), 0); }
    }

    // Giving a folder to another account needs the superuser, so for an ordinary user the test
    // ends here.
    if (::geteuid() != 0) return;
    const std::string ajeno = "[Desktop Entry]\nType=Application\nExec=/bin/sh -c 'otro'\n";
    // Each case breaks one condition: the first folder has a private mode but a foreign owner, the
    // second belongs to the running user but can be written by a foreign group.
    const struct {
        const char* caso;
        uid_t dueno;
        gid_t grupo;
        fs::perms modo;
    } casos[] = {
        {"made by another account", 65534, 65534, fs::perms::owner_all},
        {"another account's group writes", 0, 65534, fs::perms::owner_all | fs::perms::group_all},
    };
    // Folders made under dir would inherit its default ACL, and the cases would no longer differ
    // by owner, group and mode alone.
    testing_support::TempDir otros{"frm-acceso-otros"};
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const fs::path carpeta = otros / ("c" + std::to_string(n++));
        fs::create_directories(carpeta);
        std::ofstream(carpeta / "Variaciones de Precios.desktop") << ajeno;
        fs::permissions(carpeta, c.modo);
        ASSERT_EQ(::chown(carpeta.c_str(), c.dueno, c.grupo), 0);
        setenv("XDG_DESKTOP_DIR", carpeta.c_str(), 1);
        frmAcceso d;
        d.Show();
        d.CmdLineaComando.Click();
        EXPECT_EQ(host.Messages().back().prompt.rfind("Se ha producido un error: No se puede usar la carpeta del "
                                                      "escritorio " + carpeta.string() + ": ", 0),
                  0u)
            << host.Messages().back().prompt;
        // A desktop folder is no folder of the program's: no command for it.
        EXPECT_EQ(host.Messages().back().prompt.find("chmod"), std::string::npos) << host.Messages().back().prompt;
        EXPECT_EQ(host.Messages().back().title, "Error");
        // The entry lying there has the shortcut's own name, yet it is neither overwritten nor
        // answered with the message that the shortcut already exists.
        EXPECT_EQ(testing_support::ReadFile(carpeta / "Variaciones de Precios.desktop"), ajeno);
    }
}

TEST_F(FrmAccesoTest, ParameterDialogOfOpenServerADODBConnectsTheTypedDatabase) {
    std::ofstream(Bases(), std::ios::binary) << "OSTRANA / LOCAL,ostrana,,,local\r\n";
    host.OnModal("frmAcceso", [](forms::Form& f) {
        auto& d = dynamic_cast<frmAcceso&>(f);
        d.TxtDbName.SetText("OSTRANA");
        d.TxtServidor.SetText("LOCAL");
        d.TxtUserId.SetText("ADMIN");
        d.TxtUserPassword.SetText("admin");
        d.bcAceptar.Click();
    });
    DB_Dll& db = gDB();
    db.OpenServerADODB(true, 3, "", false, true);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gCnn.State(), ado::adStateOpen);
    EXPECT_EQ(db.gServidor, "LOCAL");
    // The typed ADMIN becomes the logged-in user, while the connection itself uses the user from
    // the installation file.
    EXPECT_EQ(db.gUsuario, "sa");
    EXPECT_EQ(gUsuarioLogeado, "ADMIN");
}

TEST_F(FrmAccesoTest, RetriedRegistrationAsksAgainInTheProgramsOwnDialog) {
    // The parameter dialog of OpenServerADODB is the program's dialog. Its
    // "Registrar" fails on an unreachable server; "try again" hides the
    // dialog and shows it again for the failed connection's parameters.
    // What then connects is registered, and the login goes on with it.
    host.AnswerWhen("Intentarlo", forms::vbYes);
    int vistas = 0;
    // The two handlers serve the two showings in the order they are queued. The first Registra
    // returns only after the operator's Yes has hidden the dialog, hence the check on Visible
    // right after it.
    host.OnModalOnce("frmAcceso", [&](forms::Form& f) {
        auto& d = dynamic_cast<frmAcceso&>(f);
        EXPECT_EQ(&d, frmAcceso::InstanciaCreada());
        ++vistas;
        Registra(d, "ostrana", "nowhere", "ADMIN", "admin");
        EXPECT_FALSE(d.Visible());
    });
    host.OnModalOnce("frmAcceso", [&](forms::Form& f) {
        auto& d = dynamic_cast<frmAcceso&>(f);
        ++vistas;
        // The failed server is still in the box at the second showing. Accepting the corrected
        // values both registers and connects them, and the list line keeps the case typed this
        // time, "OSTRANA,,,LOCAL".
        EXPECT_EQ(d.TxtServidor.Text(), "nowhere");
        d.TxtServidor.SetText("LOCAL");
        d.TxtDbName.SetText("OSTRANA");
        d.bcAceptar.Click();
    });
    DB_Dll& db = gDB();
    db.OpenServerADODB(true, 3, "", false, true);
    EXPECT_EQ(vistas, 2);
    EXPECT_EQ(testing_support::ReadFile(Bases()), "OSTRANA / LOCAL,OSTRANA,,,LOCAL\r\n");
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gServidor, "LOCAL");
    EXPECT_EQ(db.gDBName, "OSTRANA");
    EXPECT_EQ(db.gCnn.State(), ado::adStateOpen);
}

TEST_F(FrmAccesoTest, CancellingTheRetriedRegistrationCancelsTheLogin) {
    // Yes leads to the second showing, whose handler cancels. The cancellation must carry through
    // to OpenServerADODB: the connection stays closed, no line is registered, and the refusal
    // remains the last message.
    host.AnswerWhen("Intentarlo", forms::vbYes);
    host.OnModalOnce("frmAcceso", [&](forms::Form& f) {
        Registra(dynamic_cast<frmAcceso&>(f), "ostrana", "nowhere", "ADMIN", "admin");
    });
    host.OnModalOnce("frmAcceso", [](forms::Form& f) { dynamic_cast<frmAcceso&>(f).bcCancelar.Click(); });
    DB_Dll& db = gDB();
    db.OpenServerADODB(true, 3, "", false, true);
    EXPECT_FALSE(db.gOpenFlag);
    EXPECT_EQ(db.gCnn.State(), ado::adStateClosed);
    EXPECT_FALSE(fs::exists(Bases()));
    ASSERT_FALSE(host.Messages().empty());
    EXPECT_EQ(host.Messages().back().prompt,
              "NO SE PUDO CONECTAR AL SERVIDOR nowhere VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO");
}

// Running a command line from the dialog: started without a shell, waited
// for with the message loop running.
class EjecutarCmdRegDBTest : public ::testing::Test {
protected:
    testing_support::TempDir dir{"cmd-regdb"};
    forms::ScriptedHost host;
    forms::HostScope usa{host};
    // Declared after usa, so the scripted host is in force when the dialog is built and still
    // there when it is destroyed.
    frmAcceso d;
    // A mark that a successful run must leave as it is; only a failure may write here.
    std::string error = "sin tocar";
};

TEST_F(EjecutarCmdRegDBTest, ACommandThatEndsAtOnceReturnsTrue) {
    // The quoted argument reaches the program as one argument, blanks and
    // shell characters included.
    const fs::path salida = dir / "con blancos;$(x).txt";
    EXPECT_TRUE(d.EjecutarCmdRegDB("touch \"" + salida.string() + "\"", error));
    // A shell would expand $(x) even between double quotes and create a file of another name, so
    // finding this exact name shows that none was involved.
    EXPECT_TRUE(fs::exists(salida));
    EXPECT_EQ(error, "sin tocar");
}

// A window with nothing but a timer, whose tick needs the message loop to be running.
class Espera : public forms::Form {
public:
    Espera() : forms::Form("Espera") {}
    forms::Timer& tmrSenal = New<forms::Timer>("tmrSenal");
};

TEST_F(EjecutarCmdRegDBTest, TheWaitLetsTheMessageLoopRun) {
    // The command ends once a window's timer has left a signal file, which
    // only the message loop can make happen while the dialog waits (the
    // command gives up after a minute).
    const fs::path senal = dir / "senal";
    Espera ventana;
    ventana.tmrSenal.OnTimer = [&] { std::ofstream(senal) << "1"; };
    ventana.tmrSenal.SetInterval(20);
    ventana.Load();
    // After sh -c the word following the script becomes $0, here the path of the signal file. 6000
    // sleeps of 0.01 s make the minute. Giving up also ends the command normally, so the true
    // result alone proves little; the signal file and the count of DoEvents show that the loop
    // ran.
    const std::string espera =
        "sh -c \"i=0; while test ! -e $0 -a $i -lt 6000; do sleep 0.01; i=$((i+1)); done\" " + senal.string();
    EXPECT_TRUE(d.EjecutarCmdRegDB(espera, error));
    EXPECT_TRUE(fs::exists(senal));
    EXPECT_GT(host.DoEventsCount(), 0);
    ventana.Unload();
}

TEST_F(EjecutarCmdRegDBTest, ACommandThatCannotStartReturnsFalseWithTheMessage) {
    // Three ways of not starting: a program that does not exist, an empty line, and a file that
    // exists but has no execute permission, since a new file is created without it.
    for (const std::string& linea : {std::string("/no/existe/programa --x"), std::string(""),
                                    (dir / "no-ejecutable").string()}) {
        SCOPED_TRACE(linea);
        std::ofstream(dir / "no-ejecutable") << "texto\n";
        // Emptied on each round, so that the message found afterwards comes from this command and
        // not from the one before.
        error.clear();
        EXPECT_FALSE(d.EjecutarCmdRegDB(linea, error));
        EXPECT_EQ(error, "Error al ejecutar el comando");
    }
}

}  // namespace
