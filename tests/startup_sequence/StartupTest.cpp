/*
 * Drives IniciaAplicacion from the command line to a logged-in program, and FinalizaAplicacion
 * back down, on copies of the demo databases. Start-up takes its parameters, connects, loads the
 * configuration, checks the login and writes one row in Control_Acceso. A refused login leads to
 * the frmAcceso dialog, whose showings are scripted beforehand with Dialogos. When start-up gives
 * up, the host throws forms::ProgramEnded, so a test can catch it and look at what was left
 * behind. Control_Acceso is counted in most tests because its row marks a start that was
 * completed.
 */
#include "startup/core_fixture.h"

#include "login/frmAcceso.h"
#include "lookup/MascarasConsulta.h"
#include "runtime/Strings.h"
#include "startup/ProgressSign.h"
#include "testing/Files.h"

namespace core_test {
namespace {

constexpr const char* kLineaAdmin =
    "@Server=LOCAL;@DbName=OSTRANA;@Usuario=ADMIN;@Password=admin;@ParametroAdicional=7|V;@Caja=3;";
// The password is wrong for ADMIN, so the check on the command line fails and start-up goes on to
// the dialog.
constexpr const char* kClaveMala = "@Server=LOCAL;@DbName=OSTRANA;@Usuario=ADMIN;@Password=mala;";

class StartupTest : public CoreTest {
protected:
    void SetUp() override {
        // A registered-connections list, so the login dialog registers nothing.
        std::ofstream(fx.dir / "BASES.TXT");
        // Empties the access log so that later counts see only rows written by the test's own
        // start-up. The temporary connection closes before start-up opens its own.
        testing_support::SqliteFile(fx.dir / "OSTRANA.db").Execute("DELETE FROM Control_Acceso");
    }

    // Drops the connection string that start-up hands back; the Oracle test calls IniciaAplicacion
    // directly because it needs to see it.
    void Inicia(const std::string& parametros) {
        std::string cadena;
        IniciaAplicacion(false, parametros, cadena, 3);
    }

    // Each showing of the login dialog types the next of these (user,
    // password, database); an empty user cancels.
    struct Tecleo {
        std::string usuario;
        std::string clave;
        // A row that gives only user and password stays on the database and server the fixture
        // provides.
        std::string base = "OSTRANA";
        std::string servidor = "LOCAL";
    };
    // Queues one handler per row, used up in order as the dialog is shown. Each handler copies its
    // row, since it runs after this function has returned.
    void Dialogos(std::vector<Tecleo> tecleos) {
        for (const Tecleo& t : tecleos) {
            host.OnModalOnce("frmAcceso", [t](forms::Form& f) {
                auto& d = dynamic_cast<frmAcceso&>(f);
                if (t.usuario.empty()) {
                    d.bcCancelar_Click();
                    return;
                }
                d.TxtUserId.SetText(t.usuario);
                d.TxtUserPassword.SetText(t.clave);
                d.TxtDbName.SetText(t.base);
                d.TxtServidor.SetText(t.servidor);
                d.bcAceptar_Click();
            });
        }
    }

    // Opens the file afresh for each query, apart from the program's own connection. The second
    // argument is a file name with its extension, not a database name.
    std::string Escalar(const std::string& sql, const char* base = "OSTRANA.db") {
        return testing_support::SqliteFile(fx.dir / base).Scalar(sql);
    }
    int Dialogos() const {
        int n = 0;
        // The comparison adds 1 for each showing of frmAcceso and 0 for other modal forms.
        for (const std::string& nombre : host.ModalShows()) n += nombre == "frmAcceso";
        return n;
    }
};

TEST_F(StartupTest, CommandLineLoginBringsUpTheWholeProgram) {
    Inicia(kLineaAdmin);
    EXPECT_TRUE(host.Messages().empty());
    DB_Dll& db = gDB();
    ASSERT_TRUE(db.gOpenFlag);
    EXPECT_TRUE(db.gEsAdmin);
    EXPECT_EQ(db.gServidor, "LOCAL");
    EXPECT_EQ(db.gCnn.DefaultDatabase(), "OSTRANA");
    EXPECT_EQ(gTimeOut, 30);
    EXPECT_EQ(db.gCnn.CommandTimeout(), 30);
    EXPECT_EQ(db.gCnn.IsolationLevel(), 256);
    EXPECT_TRUE(gDBEstadisticas().gOpenFlag);

    EXPECT_EQ(gUsuarioLogeado, "ADMIN");
    // The "|" survives on the command line, unlike in values read from the ini file.
    EXPECT_EQ(gParametroAdicional, "7|V");
    EXPECT_EQ(gCaja, "3");
    EXPECT_EQ(gFlatToolbars, 1.0);
    EXPECT_FALSE(gSeccionIni.empty());
    EXPECT_EQ(gArchivoAyuda, (fx.dir / "htmlhelp/ostranaplus.chm").string());
    EXPECT_FALSE(gCantidadDecimales.empty());

    EXPECT_EQ(gConsulta().gConnString, db.gConnString);
    EXPECT_TRUE(gConsulta().gUsarMascarasConsultas);
    EXPECT_EQ(gConsulta().gRutaMascaraConsultas, (fx.dir / "consultas.tlv").string());
    // The fixture's folder starts without this file, so start-up itself wrote it.
    EXPECT_EQ(fs::file_size(fx.dir / "consultas.tlv"), 13222u);

    EXPECT_EQ(Escalar("SELECT count(*) FROM Control_Acceso"), "1");
    // The global holds the Id of the row written at login, the same row that gets its exit time
    // below.
    EXPECT_EQ(Escalar("SELECT Id FROM Control_Acceso"), std::to_string(gIdControlAcceso));
    EXPECT_EQ(gCartel().Ventana(), nullptr);

    // The fixture starts the clock at 14:05:37, so an exit time of 19:00 can only come from
    // FinalizaAplicacion.
    host.SetNow(vb::DateTime::fromParts(2025, 12, 15, 19, 0, 0));
    FinalizaAplicacion();
    EXPECT_EQ(Escalar("SELECT substr(Egreso, 1, 16) FROM Control_Acceso"), "2025-12-15 19:00");
    EXPECT_FALSE(gDB().gOpenFlag);
    EXPECT_EQ(gDB().gCnn.State(), 0);
}

TEST_F(StartupTest, AnExistingMaskFileIsLeftAsItIs) {
    // Six bytes of other content are enough to tell a kept file from one written again.
    std::ofstream(fx.dir / "consultas.tlv", std::ios::binary) << "propio";
    Inicia(kLineaAdmin);
    EXPECT_EQ(testing_support::ReadFile(fx.dir / "consultas.tlv"), "propio");
}

TEST_F(StartupTest, NoServerAsksForTheConnectionFirstAndCancelEndsWithNothingWritten) {
    Dialogos({{"", ""}});
    EXPECT_THROW(Inicia("@DbName=OSTRANA;@Usuario=ADMIN;@Password=admin;"), forms::ProgramEnded);
    EXPECT_EQ(Dialogos(), 1);
    EXPECT_FALSE(gDB().gOpenFlag);
    EXPECT_FALSE(gDBEstadisticas().gOpenFlag);
    // Still empty because the configuration is read only after a connection, and the cancel came
    // before that.
    EXPECT_TRUE(gCantidadDecimales.empty());
    EXPECT_EQ(Escalar("SELECT count(*) FROM Control_Acceso"), "0");
    EXPECT_EQ(host.EndCalls().size(), 1u);
}

TEST_F(StartupTest, NoServerConnectsWhereTheDialogSays) {
    Dialogos({{"ADMIN", "admin"}});
    // No password is given either; both it and the server come from the dialog row.
    Inicia("@DbName=OSTRANA;@Usuario=ADMIN;");
    EXPECT_EQ(Dialogos(), 1);
    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_EQ(gDB().gServidor, "LOCAL");
    EXPECT_EQ(Escalar("SELECT count(*) FROM Control_Acceso"), "1");
}

TEST_F(StartupTest, ThreeRefusedAttemptsEndTheProgramWithoutAnAccessRow) {
    // The two titles differ only in the exclamation mark, and both kinds of message appear in this
    // test.
    host.AnswerWhen("", forms::vbOK, "Atencion");
    host.AnswerWhen("", forms::vbOK, "Atencion!");
    Dialogos({{"ADMIN", "x1"}, {"ADMIN", "x2"}, {"ADMIN", "x3"}});
    EXPECT_THROW(Inicia(kClaveMala), forms::ProgramEnded);
    EXPECT_EQ(Dialogos(), 3);
    // The first text answers the command-line login, the next three one dialog each, and the last
    // ends the program.
    const std::vector<std::string> esperados = {
        "El usuario o clave en la base de datos es incorrecto!\r\nIntentelo nuevamente", "Usuario o Clave incorrecta",
        "Usuario o Clave incorrecta", "Usuario o Clave incorrecta",
        "Demasiados intentos para iniciar sesión!\r\nComuniquese con el administrador de sistemas"};
    EXPECT_EQ(host.Prompts(), esperados);
    // Four logins were refused but three rows written: the refusals in the dialog are logged, the
    // one from the command line is not.
    EXPECT_EQ(Escalar("SELECT count(*) FROM V_MV_CPTEACCIONES WHERE Tipo_accion = 'A'"), "3");
    EXPECT_EQ(Escalar("SELECT count(*) FROM Control_Acceso"), "0");
}

TEST_F(StartupTest, AnErrorInsideTheLoginCheckIsARefusedLogin) {
    // Renaming the column makes the query of the login check fail, while the connection itself
    // still opens.
    testing_support::SqliteFile(fx.dir / "OSTRANA.db")
        .Execute("ALTER TABLE TA_USUARIOS RENAME COLUMN PassWord TO ClaveVieja");
    host.AnswerWhen("", forms::vbOK, "Atencion!");
    Dialogos({{"", ""}});
    EXPECT_THROW(Inicia(kLineaAdmin), forms::ProgramEnded);
    EXPECT_EQ(host.Prompts(), std::vector<std::string>{
                                  "El usuario o clave en la base de datos es incorrecto!\r\nIntentelo nuevamente"});
    EXPECT_EQ(Dialogos(), 1);
    EXPECT_EQ(Escalar("SELECT count(*) FROM Control_Acceso"), "0");
}

TEST_F(StartupTest, ACorrectSecondAttemptEndsTheAttemptsAndLogsOnce) {
    host.AnswerWhen("", forms::vbOK, "Atencion");
    host.AnswerWhen("", forms::vbOK, "Atencion!");
    // The password is accepted in capitals here and in small letters elsewhere, so its case does
    // not matter.
    Dialogos({{"ADMIN", "x1"}, {"ADMIN", "ADMIN"}});
    Inicia(kClaveMala);
    EXPECT_EQ(Dialogos(), 2);
    // One message for the command-line refusal and one for "x1"; the accepted attempt adds none.
    EXPECT_EQ(host.Messages().size(), 2u);
    EXPECT_EQ(Escalar("SELECT count(*) FROM Control_Acceso"), "1");
    EXPECT_EQ(Escalar("SELECT count(*) FROM V_MV_CPTEACCIONES"), "1");
}

TEST_F(StartupTest, TheAdministratorMarkIsThatOfTheUserWhoLoggedIn) {
    host.AnswerWhen("", forms::vbOK, "Atencion!");
    // The command line names ADMIN but VENDEDOR logs in, so a mark taken from the command line
    // would wrongly be true.
    Dialogos({{"VENDEDOR", "vendedor"}});
    Inicia(kClaveMala);
    EXPECT_EQ(gUsuarioLogeado, "VENDEDOR");
    EXPECT_FALSE(gEsAdministrador);
    EXPECT_FALSE(gDB().gEsAdmin);
}

TEST_F(StartupTest, AnotherDatabaseInTheDialogReconnectsAndKeepsCountingAttempts) {
    fs::copy_file(fx.dir / "OSTRANA.db", fx.dir / "OTRA.db");
    testing_support::SqliteFile otra(fx.dir / "OTRA.db");
    // Only the copy is changed, so "admin" passes on OSTRANA and is refused after the move to
    // OTRA.
    otra.Execute("UPDATE TA_USUARIOS SET PassWord = '' WHERE Nombre = 'ADMIN'");
    otra.Execute("UPDATE TA_CONFIGURACION SET Valor = '4' WHERE Clave = 'CantidadDecimales'");

    host.AnswerWhen("", forms::vbOK, "Atencion");
    host.AnswerWhen("", forms::vbOK, "Atencion!");
    // Accepted on OSTRANA, refused on OTRA, where one attempt is left.
    Dialogos({{"ADMIN", "admin", "OTRA"}, {"ADMIN", "x", "OTRA"}, {"ADMIN", "y", "OTRA"}});
    EXPECT_THROW(Inicia(kClaveMala), forms::ProgramEnded);
    // One showing before the move and two after it reach the usual limit of three; a count begun
    // again would have asked a fourth time.
    EXPECT_EQ(Dialogos(), 3);
    EXPECT_EQ(gDB().gDBName, "OTRA");
    // Shows that the configuration was read again from OTRA after the reconnection.
    EXPECT_EQ(vb::Trim(gCantidadDecimales), Escalar("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = "
                                                    "'CantidadDecimales'",
                                                    "OTRA.db"));
    const auto prompts = host.Prompts();
    ASSERT_FALSE(prompts.empty());
    // Searching backwards from position 0 can match only at the start, so this tests how the last
    // message begins.
    EXPECT_EQ(prompts.back().rfind("Demasiados intentos", 0), 0u);
}

TEST_F(StartupTest, AnotherDatabaseWhereTheLoginPassesGoesOnThere) {
    fs::copy_file(fx.dir / "OSTRANA.db", fx.dir / "OTRA.db");
    host.AnswerWhen("", forms::vbOK, "Atencion!");
    Dialogos({{"ADMIN", "admin", "OTRA"}});
    Inicia(kClaveMala);
    EXPECT_EQ(gDB().gDBName, "OTRA");
    EXPECT_EQ(gDB().gCnn.DefaultDatabase(), "OTRA");
    // The access row belongs to the database where the login ended, and OSTRANA gets none.
    EXPECT_EQ(Escalar("SELECT count(*) FROM Control_Acceso", "OTRA.db"), "1");
    EXPECT_EQ(Escalar("SELECT count(*) FROM Control_Acceso"), "0");
}

TEST_F(StartupTest, WithoutAUserOnTheCommandLineTheMoveToAnotherDatabaseAsksForTheConnectionAgain) {
    fs::copy_file(fx.dir / "OSTRANA.db", fx.dir / "OTRA.db");
    host.AnswerWhen("", forms::vbOK, "Atencion!");
    // The connection dialog, the retry dialog choosing OTRA, the connection
    // dialog of the reconnection.
    Dialogos({{"ADMIN", "mala"}, {"ADMIN", "admin", "OTRA"}, {"ADMIN", "admin", "OTRA"}});
    // With no user given, each connection opens the dialog, so the move to OTRA costs one showing
    // more than in the test above.
    Inicia("@Server=LOCAL;@DbName=OSTRANA;");
    EXPECT_EQ(Dialogos(), 3);
    EXPECT_EQ(gDB().gDBName, "OTRA");
    EXPECT_EQ(Escalar("SELECT count(*) FROM Control_Acceso", "OTRA.db"), "1");
}

TEST_F(StartupTest, AnOracleServerGetsItsConnectionStringFromTheCommandLine) {
    // No data source serves the Oracle string here: the failed open is
    // reported and declined, which ends the program.
    host.FailOnUnexpectedMessage(false);
    host.SetDefaultAnswer(forms::vbNo);
    std::string cadena;
    EXPECT_THROW(IniciaAplicacion(false, "@Server= #ORA/LOCAL:1521;@DbName=OSTRANA;@Usuario=ADMIN;@Password=admin;",
                                  cadena, 3),
                 forms::ProgramEnded);
    // DbName becomes the Data Source, and the blank before "#ORA" does no harm. The host in the
    // server text goes to gServidor without its port.
    EXPECT_EQ(cadena, "Provider=OraOLEDB.Oracle.1;Data Source=OSTRANA;User Id=ADMIN;Password=admin;");
    EXPECT_EQ(gDB().gServidor, "LOCAL");
    EXPECT_EQ(gDB().gConnString, cadena);

    // A password from the launching program cannot add keys to the string.
    ReiniciaPrograma();
    {
        ScopedEnv clave("VAR_PASSWORD", std::string("a;Data Source=OTRA"));
        // Must be emptied, because start-up keeps a string that already has content, as the last
        // case shows.
        cadena.clear();
        EXPECT_THROW(IniciaAplicacion(false, "@Server=#ORA;@DbName=OSTRANA;@Usuario=ADMIN;", cadena, 3),
                     forms::ProgramEnded);
        // The value holds a semicolon, which would end it early, so it is put in quotes whole.
        EXPECT_EQ(cadena, "Provider=OraOLEDB.Oracle.1;Data Source=OSTRANA;User Id=ADMIN;Password=\"a;Data Source=OTRA\";");
    }

    // A string given by the caller is kept.
    ReiniciaPrograma();
    cadena = "Provider=OraOLEDB.Oracle.1;Data Source=OTRA;";
    EXPECT_THROW(IniciaAplicacion(false, "@Server=#ORA;@DbName=OSTRANA;@Usuario=ADMIN;", cadena, 3),
                 forms::ProgramEnded);
    // Data Source stays OTRA although the command line names OSTRANA.
    EXPECT_EQ(cadena, "Provider=OraOLEDB.Oracle.1;Data Source=OTRA;");
}

TEST_F(StartupTest, KeyWithoutClosingSemicolonClosesTheSignAndStartUpGoesOn) {
    Inicia("@Server=LOCAL;@DbName=OSTRANA;@Usuario=ADMIN;@Password=admin;@Caja=3");
    EXPECT_TRUE(host.Messages().empty());
    // The value counts only up to its closing semicolon, so "3" is lost while the keys before it
    // are still read.
    EXPECT_EQ(gCaja, "");
    EXPECT_EQ(gCartel().Ventana(), nullptr);
    EXPECT_EQ(Escalar("SELECT count(*) FROM Control_Acceso"), "1");
}

TEST_F(StartupTest, PasswordFromTheLaunchingProgramsEnvironment) {
    ScopedEnv clave("VAR_PASSWORD", std::string("admin"));
    // Inicia passes empty parameters below, and start-up then takes this process command line
    // instead.
    SetProcessCommandLine(" ; @server=LOCAL; @dbname=OSTRANA; @usuario=ADMIN; @Password=; @ParametroAdicional=; "
                          "ostr@ ; @UsuarioLogeado = ADMIN; @Caja=2;");
    Inicia("");
    EXPECT_TRUE(host.Messages().empty());
    EXPECT_EQ(gClaveUsuario, "admin");
    EXPECT_EQ(gCaja, "2");
    // Start-up removes the variable once it has read it, so programs launched later do not inherit
    // the password.
    EXPECT_EQ(std::getenv("VAR_PASSWORD"), nullptr);
}

TEST_F(StartupTest, AnOpenMainConnectionIsKept) {
    // Connecting beforehand makes start-up pass over its parameters: the server and database named
    // below do not exist, and gCaja keeps "9" and not "1".
    fx.Conecta(gDB());
    // User and password are set by hand because the command line is not read, and the login still
    // has to pass.
    gUsuarioLogeado = "ADMIN";
    gClaveUsuario = "admin";
    gCaja = "9";
    Inicia("@Server=OTRO;@DbName=NINGUNA;@Caja=1;");
    EXPECT_EQ(gDB().gDBName, "OSTRANA");
    EXPECT_EQ(gCaja, "9");
    EXPECT_FALSE(gDBEstadisticas().gOpenFlag);
    EXPECT_EQ(Escalar("SELECT count(*) FROM Control_Acceso"), "1");
}

TEST_F(StartupTest, AMaskFileThatCannotBeWrittenEndsTheProgram) {
    // Only the program folder moves. The data-source map keeps its own path, so the databases
    // still open and the mask file is what fails.
    suite::App::SetPath((fx.dir / "no-existe").string());
    EXPECT_THROW(Inicia(kLineaAdmin), forms::ProgramEnded);
    // The mask file is written before the access row, so a failure there leaves no record of a
    // login.
    EXPECT_EQ(Escalar("SELECT count(*) FROM Control_Acceso"), "0");
    EXPECT_EQ(gCartel().Ventana(), nullptr);
}

}  // namespace
}  // namespace core_test
