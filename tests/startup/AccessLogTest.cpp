/*
 * Checks the access log: RegistraAccesoFormulario inserts a row in Control_Acceso when a program
 * is entered, and RegistraEgresoAcceso stamps the exit time on it. The two calls are linked
 * through the global gIdControlAcceso, so the entry has to come first. Each test sets the logged
 * user, the database login or the program name, makes the calls and reads the table back through
 * Filas.
 */
#include "core_fixture.h"

#include "runtime/Strings.h"
#include "startup/AccessLog.h"

namespace core_test {
namespace {

class AccessLogTest : public CoreTest {
protected:
    void SetUp() override {
        fx.Conecta(gDB());
        // This is the database login, kept apart from gUsuarioLogeado; EmptyUserIsTheDatabaseLogin
        // expects it to stand in when no user is logged.
        gDB().gUsuario = "login_base";
        fx.Main().Execute("DELETE FROM Control_Acceso");
    }
    std::vector<testing_support::Row> Filas() {
        return fx.Main().Query(
            "SELECT Id, Maquina, Usuario, Formulario, Tarea, Ingreso, Egreso, NombreUsuario FROM Control_Acceso "
            "ORDER BY Id");
    }
    // The log is expected to hold the machine name trimmed and in upper case, so the same
    // conversion is applied here before comparing.
    static std::string Maquina() { return vb::UCase(vb::Trim(suite::gEquipo().NombreEquipo())); }
};

TEST_F(AccessLogTest, EntryRowCarriesTheRunAndExitClosesItOnce) {
    gUsuarioLogeado = "admin";
    RegistraAccesoFormulario("");
    auto filas = Filas();
    ASSERT_EQ(filas.size(), 1u);
    const auto& f = filas[0];
    EXPECT_EQ(std::to_string(gIdControlAcceso), *f[0]);
    EXPECT_EQ(*f[1], Maquina());
    EXPECT_EQ(*f[2], "ADMIN");
    EXPECT_EQ(*f[3], "VARIACIONES");
    EXPECT_EQ(*f[4], "VARIACIONES DE PRECIOS");
    // The workstation's time to the minute (it is 14:05:37).
    EXPECT_EQ(fx.Main().Scalar("SELECT strftime('%Y-%m-%d %H:%M:%S', Ingreso) FROM Control_Acceso"),
              "2025-12-15 14:05:00");
    // Egreso stays Null until the exit is registered.
    EXPECT_FALSE(f[6].has_value());
    EXPECT_EQ(*f[7], "admin");
    EXPECT_TRUE(host.Messages().empty());

    host.SetNow(vb::DateTime::fromParts(2025, 12, 15, 18, 30, 12));
    RegistraEgresoAcceso();
    // A second exit on the next day must not move the time already stored: the row still says
    // 18:30 on the 15th, with the 12 seconds dropped.
    host.SetNow(vb::DateTime::fromParts(2025, 12, 16, 9, 0, 0));
    RegistraEgresoAcceso();
    EXPECT_EQ(fx.Main().Scalar("SELECT strftime('%Y-%m-%d %H:%M:%S', Egreso) FROM Control_Acceso"),
              "2025-12-15 18:30:00");
}

TEST_F(AccessLogTest, TaskWithoutMenuEntryDependsOnTheDatabaseLogin) {
    const struct {
        const char* login;
        const char* tarea;
    } casos[] = {{"login_base", ""}, {"OSTRANA", "VARIACIONES"}, {"supervisor talvore mc", "VARIACIONES"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.login);
        // Emptying the table leaves one row per case, so Filas()[0] is the one just written.
        fx.Main().Execute("DELETE FROM Control_Acceso");
        gDB().gUsuario = c.login;
        gUsuarioLogeado = "SINTAREAS";
        RegistraAccesoFormulario("");
        ASSERT_EQ(Filas().size(), 1u);
        // Null is turned into the text NULL so that it cannot pass for the empty task the first
        // case expects.
        EXPECT_EQ(Filas()[0][4].value_or("NULL"), c.tarea);
    }
}

TEST_F(AccessLogTest, EmptyUserIsTheDatabaseLogin) {
    gUsuarioLogeado.clear();
    RegistraAccesoFormulario("");
    EXPECT_EQ(gUsuarioLogeado, "login_base");
    EXPECT_EQ(*Filas()[0][2], "LOGIN_BASE");
    EXPECT_EQ(*Filas()[0][7], "login_base");
}

TEST_F(AccessLogTest, ProgramNameTable) {
    gDB().gUsuario = "OSTRANA";
    gUsuarioLogeado = "admin";
    const struct {
        const char* programa;
        const char* formulario;  // nullptr: no row
        const char* tarea;
    } casos[] = {
        {"TPVVENTAS", "VENTAS", "VARIACIONES"},
        {"pelumar", "PELUMAR", ""},
        {"BACKUP", nullptr, ""},
        {"OTRO", "OTRO", "VARIACIONES"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.programa);
        fx.Main().Execute("DELETE FROM Control_Acceso");
        RegistraAccesoFormulario(c.programa);
        const auto filas = Filas();
        if (!c.formulario) {
            EXPECT_TRUE(filas.empty());
            continue;
        }
        ASSERT_EQ(filas.size(), 1u);
        EXPECT_EQ(*filas[0][3], c.formulario);
        EXPECT_EQ(filas[0][4].value_or("NULL"), c.tarea);
    }
}

TEST_F(AccessLogTest, MainMenuProgramWritesNothingAndItsExitChangesNothing) {
    // This open row belongs to another run. With gIdControlAcceso at 0 the exit call has no row of
    // its own, and Egreso of row 5 must stay Null.
    fx.Main().Execute("INSERT INTO Control_Acceso (Id, Usuario) VALUES (5, 'OTRA CORRIDA')");
    suite::App::SetEXEName("mq731hx");
    gUsuarioLogeado = "admin";
    RegistraAccesoFormulario("");
    EXPECT_EQ(Filas().size(), 1u);
    EXPECT_EQ(gIdControlAcceso, 0);
    RegistraEgresoAcceso();
    EXPECT_FALSE(Filas()[0][6].has_value());
}

TEST_F(AccessLogTest, QuoteInTheUserNameIsKeptAndChangesNoStatement) {
    gUsuarioLogeado = "O'HARA";
    RegistraAccesoFormulario("");
    ASSERT_EQ(Filas().size(), 1u);
    EXPECT_EQ(*Filas()[0][2], "O'HARA");
    EXPECT_EQ(*Filas()[0][7], "O'HARA");
}

TEST_F(AccessLogTest, FailedInsertIsShownAndKeepsTheId) {
    fx.Main().Execute("DROP TABLE Control_Acceso");
    // 41 is a marker: if the failed insert reset or replaced the id, the comparison below would
    // show it.
    gIdControlAcceso = 41;
    gUsuarioLogeado = "admin";
    host.AnswerWhen("", forms::vbOK, "Aviso al Operador!");
    RegistraAccesoFormulario("");
    EXPECT_EQ(gIdControlAcceso, 41);
    ASSERT_EQ(host.Messages().size(), 1u);
}

}  // namespace
}  // namespace core_test
