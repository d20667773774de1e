/*
 * Checks ValidaUsuario against the TA_USUARIOS table of a test database and against the password
 * held by the connection itself. SetUp connects the shared gDB(), tests add rows through Usuario,
 * and the outcome is read from the return value and from the globals gUsuarioLogeado and
 * gEsAdministrador. The tests set those globals beforehand where they need to tell a written value
 * from an old one.
 */
#include "core_fixture.h"

#include "startup/Login.h"
#include "suite/Suite.h"

namespace core_test {
namespace {

class LoginTest : public CoreTest {
protected:
    void SetUp() override { fx.Conecta(gDB()); }

    // Stores the password in the form CodificaTexto gives it. The values are pasted into the SQL
    // text, so a quote in the name must arrive already doubled.
    void Usuario(const std::string& nombre, const std::string& sistema, const std::string& clave, int admin) {
        fx.Main().Execute("INSERT INTO TA_USUARIOS (Nombre, Sistema, PassWord, Administrador) VALUES ('" + nombre +
                          "', '" + sistema + "', '" + suite::gUtil().CodificaTexto(clave) + "', " +
                          std::to_string(admin) + ")");
    }
};

TEST_F(LoginTest, DemoUsersWithTheirPasswordsInAnyCase) {
    const struct {
        const char* nombre;
        const char* clave;
        bool aceptado;
        bool admin;
    } casos[] = {
        {"ADMIN", "admin", true, true},     {"admin", "ADMIN", true, true},
        {"VENDEDOR", "vendedor", true, false}, {"VENDEDOR", "otra", false, false},
        {"ADMIN", "", false, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nombre) + "/" + c.clave);
        gUsuarioLogeado.clear();
        // Starts from the opposite of the expected value, so the check below passes only if the
        // call really wrote it.
        gEsAdministrador = !c.admin;
        EXPECT_EQ(ValidaUsuario(c.nombre, c.clave), c.aceptado);
        // A known user is taken as logged in, whatever the password.
        EXPECT_EQ(gUsuarioLogeado, c.nombre);
        EXPECT_EQ(gEsAdministrador, c.admin);
    }
}

TEST_F(LoginTest, UnknownUserLeavesTheValuesAsTheyWere) {
    gUsuarioLogeado = "ANTES";
    gEsAdministrador = true;
    EXPECT_FALSE(ValidaUsuario("NADIE", "x"));
    EXPECT_EQ(gUsuarioLogeado, "ANTES");
    EXPECT_TRUE(gEsAdministrador);
}

TEST_F(LoginTest, NameIsLookedUpTrimmedButKeptAsTyped) {
    EXPECT_TRUE(ValidaUsuario("  ADMIN ", "admin"));
    EXPECT_EQ(gUsuarioLogeado, "  ADMIN ");
}

// The executable name selects which Sistema values count: after the change to VELMOR, ANA gets in
// and ADMIN no longer does.
TEST_F(LoginTest, OnlyTheRowsOfThisProgramFamilyCount) {
    Usuario("ANA", "VELMOR", "ana", 0);
    Usuario("LUIS", "mq731hx", "luis", 0);
    EXPECT_FALSE(ValidaUsuario("ANA", "ana"));
    EXPECT_TRUE(ValidaUsuario("LUIS", "luis"));

    suite::App::SetEXEName("VELMOR");
    EXPECT_TRUE(ValidaUsuario("ANA", "ana"));
    EXPECT_FALSE(ValidaUsuario("ADMIN", "admin"));
}

TEST_F(LoginTest, EmptyStoredPasswordAcceptsAnEmptyOneAndNullAdminIsFalse) {
    fx.Main().Execute("INSERT INTO TA_USUARIOS (Nombre, Sistema, PassWord, Administrador) "
                      "VALUES ('SINCLAVE', 'OSTR', NULL, NULL)");
    gEsAdministrador = true;
    EXPECT_TRUE(ValidaUsuario("SINCLAVE", ""));
    EXPECT_FALSE(gEsAdministrador);
    EXPECT_FALSE(ValidaUsuario("SINCLAVE", "algo"));
}

TEST_F(LoginTest, QuoteInTheNameIsLookedUpLiterally) {
    Usuario("O''HARA", "OSTR", "irl", 1);
    EXPECT_TRUE(ValidaUsuario("O'HARA", "irl"));
    EXPECT_FALSE(ValidaUsuario("X' OR '1'='1", "irl"));
    // The two demo users and O'HARA make three.
    EXPECT_EQ(fx.Main().Scalar("SELECT count(*) FROM TA_USUARIOS"), "3");
}

// Unlike the passwords in the table, this one is compared with its case, and an empty one is
// refused even when the stored one is empty too.
TEST_F(LoginTest, DatabaseLoginNeedsItsExactNonEmptyPassword) {
    gDB().gUserPassWord = "";
    EXPECT_FALSE(ValidaUsuario("ostrana", ""));
    gDB().gUserPassWord = "Secreto";
    EXPECT_FALSE(ValidaUsuario("OSTRANA", "secreto"));
    EXPECT_FALSE(ValidaUsuario("OSTRANA", "otra"));
    gUsuarioLogeado.clear();
    EXPECT_TRUE(ValidaUsuario("ostrana", "Secreto"));
    EXPECT_EQ(gUsuarioLogeado, "ostrana");
}

TEST_F(LoginTest, FailedQueryRefusesTheUser) {
    fx.Main().Execute("DROP TABLE TA_USUARIOS");
    // The failed query is reported by the database class; the user is refused.
    host.SetDefaultAnswer(forms::vbOK);
    host.FailOnUnexpectedMessage(false);
    EXPECT_FALSE(ValidaUsuario("ADMIN", "admin"));
}

}  // namespace
}  // namespace core_test
