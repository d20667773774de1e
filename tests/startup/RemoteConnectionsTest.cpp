/*
 * Checks the connections to the statistics database and to remote points of sale, and what they
 * record. ConectaBaseEstadisticas sets the global gTimeOut from the configuration table, and
 * ConexionBaseRemota opens gDBRemota() and updates the V_TA_TPV row of the given code. The tests
 * redirect connections by editing configuration rows or the installation text, then read the
 * tables back through the fixture.
 */
#include "core_fixture.h"

#include "startup/RemoteConnections.h"

namespace core_test {
namespace {

class RemoteTest : public CoreTest {
protected:
    void SetUp() override {
        fx.Conecta(gDB());
        // Clearing the mark first means that a 1 found later was written during the test.
        fx.Main().Execute("UPDATE V_TA_TPV SET Conectado = 0");
    }
    // The code is stored right-aligned in four characters, so the "1" passed to ConexionBaseRemota
    // matches the row "   1".
    std::string Tpv(const std::string& columnas, const std::string& codigo = "   1") {
        return fx.Main().Scalar("SELECT " + columnas + " FROM V_TA_TPV WHERE Codigo = '" + codigo + "'");
    }
    // Joins the whole table into one text, so that two snapshots show a change in any column. The
    // ORDER BY keeps the row order from causing a difference, and NULL is spelled out to tell it
    // from an empty value.
    std::string EstadoTpv() {
        std::string todo;
        for (const auto& fila : fx.Main().Query("SELECT * FROM V_TA_TPV ORDER BY Codigo"))
            for (const auto& v : fila) todo += (v ? *v : "NULL") + "|";
        return todo;
    }
};

TEST_F(RemoteTest, StatisticsConnectionGivesTheCommandTimeout) {
    gTimeOut = 0;
    ConectaBaseEstadisticas();
    EXPECT_EQ(gTimeOut, 30);
    EXPECT_TRUE(gDBEstadisticas().gOpenFlag);
    EXPECT_EQ(gDBEstadisticas().gServidor, "LOCAL");
    EXPECT_EQ(gDBEstadisticas().gDBName, "ESTADISTICAS");
}

// The row is created with 0, yet 45 is what gets used: a stored 0 does not mean a timeout of zero.
TEST_F(RemoteTest, MissingTimeOutIsCreatedWithZeroAnd45SecondsAreUsed) {
    fx.Stats().Execute("DELETE FROM TA_CONFIGURACION WHERE Clave = 'TIMEOUT'");
    ConectaBaseEstadisticas();
    EXPECT_EQ(gTimeOut, 45);
    EXPECT_EQ(fx.Stats().Scalar("SELECT Grupo || '=' || Valor FROM TA_CONFIGURACION WHERE Clave = 'TIMEOUT'"),
              "BaseDeDatos=0");
}

TEST_F(RemoteTest, UnreachableStatisticsLeave45SecondsSilently) {
    fx.Instalacion("[Estadisticas]\r\nBase=NOEXISTE\r\n");
    ConectaBaseEstadisticas();
    EXPECT_EQ(gTimeOut, 45);
    EXPECT_TRUE(host.Messages().empty());
}

// Success sets Conectado and leaves Ultima_Deteccion NULL; that time is written when a point of
// sale fails to answer.
TEST_F(RemoteTest, APointOfSaleThatAnswersIsMarkedConnected) {
    EXPECT_TRUE(ConexionBaseRemota("LOCAL", "ESTADISTICAS", "demo", "demo", "1", "", true));
    EXPECT_TRUE(gDBRemota().gOpenFlag);
    EXPECT_EQ(gDBRemota().gCnn.CommandTimeout(), 360);
    EXPECT_EQ(Tpv("Conectado || '|' || ifnull(Ultima_Deteccion, 'NULL')"), "1|NULL");
}

// The executable name decides which kinds of data are marked as pending: ARTICULOS marks articles
// and prices, VARIACIONES nothing. The name is matched in any case, as "torvanel" shows.
TEST_F(RemoteTest, APointOfSaleThatDoesNotAnswerKeepsThePendingDataOfTheProgram) {
    const struct {
        const char* exe;
        const char* pendientes;  // clientes, proveedores, tablas, articulos, precios
    } casos[] = {
        {"VARIACIONES", "0|0|0|0|0"},
        {"MIRLATOS", "1|1|0|0|0"},
        {"torvanel", "0|0|1|0|0"},
        {"VENDEDORES", "0|0|1|0|0"},
        {"ARTICULOS", "0|0|0|1|1"},
        {"FICHASTECNICAS", "0|0|0|1|1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.exe);
        // Resets the marks for each program, since those set by the previous case would otherwise
        // add up.
        fx.Main().Execute("UPDATE V_TA_TPV SET Conectado = 1, Ultima_Deteccion = NULL, Pend_Clientes = 0, "
                          "Pend_Proveedores = 0, Pend_Tablas = 0, Pend_Articulos = 0, Pend_Precios = 0");
        suite::App::SetEXEName(c.exe);
        EXPECT_FALSE(ConexionBaseRemota("LOCAL", "POS9", "demo", "demo", "2", "", true));
        EXPECT_EQ(Tpv("Conectado", "   2"), "0");
        // The server's time, to the minute.
        EXPECT_EQ(Tpv("strftime('%S', Ultima_Deteccion)", "   2"), "00");
        EXPECT_EQ(Tpv("Pend_Clientes || '|' || Pend_Proveedores || '|' || Pend_Tablas || '|' || Pend_Articulos || "
                      "'|' || Pend_Precios",
                      "   2"),
                  c.pendientes);
        // The row of the other point of sale must keep its 1, which shows that the update is
        // limited to the given code.
        EXPECT_EQ(Tpv("Conectado"), "1");
    }
    EXPECT_TRUE(host.Messages().empty());
}

// The second call succeeds without a code and so leaves an open connection for the third to find.
// The port is recognised despite the spaces around it.
TEST_F(RemoteTest, WithoutACodeOrOnTheMySqlPortNothingIsWritten) {
    const std::string antes = EstadoTpv();
    EXPECT_FALSE(ConexionBaseRemota("LOCAL", "POS9", "demo", "demo", "", "", true));
    EXPECT_TRUE(ConexionBaseRemota("LOCAL", "ESTADISTICAS", "demo", "demo", "", "", true));
    // The port test comes first: the open connection is left alone.
    EXPECT_FALSE(ConexionBaseRemota("LOCAL", "ESTADISTICAS", "demo", "demo", "1", " 3306 ", true));
    EXPECT_TRUE(gDBRemota().gOpenFlag);
    EXPECT_EQ(EstadoTpv(), antes);
}

// An empty server name selects the remote statistics settings. GRDBNAME is tried first and
// GRDBNAME1 after it, and the call fails once both name a missing database. The code "1" is
// passed, yet its row stays unmarked on this path.
TEST_F(RemoteTest, RemoteStatisticsServerFallsBackToTheAlternate) {
    fx.Conecta(gDBEstadisticas(), "ESTADISTICAS");
    fx.Stats().Execute("UPDATE TA_CONFIGURACION SET Valor = 'NOEXISTE' WHERE Clave = 'GRDBNAME'");
    const std::string antes = EstadoTpv();
    EXPECT_TRUE(ConexionBaseRemota("", "", "", "", "1", "", true));
    EXPECT_EQ(gDBRemota().gDBName, "ESTADISTICAS");
    EXPECT_EQ(EstadoTpv(), antes);

    fx.Stats().Execute("UPDATE TA_CONFIGURACION SET Valor = 'NOEXISTE' WHERE Clave = 'GRDBNAME1'");
    EXPECT_FALSE(ConexionBaseRemota("", "", "", "", "", "", true));
}

// Missing keys are created from the installation text, and the connection uses its password. The
// grpass row is created as well but without the value, so the last check searches every stored
// Valor for it.
TEST_F(RemoteTest, BlankRemoteKeysUseTheInstallationDefaultsWithoutStoringThePassword) {
    fx.Conecta(gDBEstadisticas(), "ESTADISTICAS");
    fx.Stats().Execute("DELETE FROM TA_CONFIGURACION WHERE Clave LIKE 'GR%'");
    fx.Instalacion("[Estadisticas]\r\nBase=ESTADISTICAS\r\n[EstadisticasRemotas]\r\ngrServer=LOCAL\r\n"
                   "grdbname=ESTADISTICAS\r\ngruser=remoto\r\ngrpass=clave-remota\r\n");
    EXPECT_TRUE(ConexionBaseRemota("", "", "", "", "", "", true));
    EXPECT_EQ(gDBRemota().gUserPassWord, "clave-remota");
    EXPECT_EQ(fx.Stats().Scalar("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'grServer'"), "LOCAL");
    EXPECT_EQ(fx.Stats().Scalar("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'gruser'"), "remoto");
    EXPECT_EQ(fx.Stats().Scalar("SELECT count(*) FROM TA_CONFIGURACION WHERE Clave = 'grpass'"), "1");
    EXPECT_EQ(fx.Stats().Scalar("SELECT count(*) FROM TA_CONFIGURACION WHERE Valor LIKE '%clave-remota%'"), "0");
}

}  // namespace
}  // namespace core_test
