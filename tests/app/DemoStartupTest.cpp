#include <gtest/gtest.h>

#include <linux/posix_acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "DemoSetup.h"
#include "ado/DataSources.h"
#include "database/Bases.h"
#include "database/DB_Dll.h"
#include "database/Session.h"
#include "login/frmAcceso.h"
#include "forms/ScriptedHost.h"
#include "lookup/Lib_ClsCons3.h"
#include "runtime/Locale.h"
#include "startup/Configuration.h"
#include "startup/Globals.h"
#include "startup/Settings.h"
#include "startup_sequence/Startup.h"
#include "suite/App.h"
#include "suite/ClsArchivoIni.h"
#include "suite/Suite.h"
#include "testing/Acl.h"
#include "testing/DemoData.h"
#include "testing/SqliteFile.h"
#include "testing/ScopedEnv.h"
#include "testing/TempDir.h"
#include "support/ProcessState.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ScopedEnv;

void ReiniciaPrograma() { test_support::ResetProcessState(); }

class DemoStartupTest : public ::testing::Test {
protected:
    void SetUp() override { ReiniciaPrograma(); }
    void TearDown() override { ReiniciaPrograma(); }

    testing_support::TempDir datos{"var-demo-app"};
    // PreparaDemo points the program at the demo folder through these.
    ScopedEnv xdg_{"XDG_DATA_HOME", datos.Path().string()};
    ScopedEnv dataDir_{"VAR_DATA_DIR", std::nullopt};
    ScopedEnv dataSources_{"VAR_DATASOURCES", std::nullopt};
    ScopedEnv password_{"VAR_PASSWORD", std::nullopt};
    ScopedEnv temp_{"temp", std::string("x")};
    ScopedEnv tmp_{"tmp", datos.Path().string()};
    vb::ScopedLocale locale_{test_support::TestConvention()};

    // What a refused demo start says; a start that is accepted fails the test.
    std::string RechazoDeLaDemo() {
        try {
            PreparaDemo(datos / "bin" / "variaciones");
            ADD_FAILURE() << "accepted";
        } catch (const suite::ProgramFolderError& e) {
            return e.what();
        }
        return "";
    }
};

// The demo as the program runs it: the command line names no user, so the
// login dialog comes first, before any message, and takes ADMIN/admin.
TEST_F(DemoStartupTest, LogsInOnTheDemoFolderAndRecordsEntryAndExit) {
    const fs::path carpeta = PreparaDemo(datos / "bin" / "variaciones");
    EXPECT_EQ(carpeta, datos / "variaciones" / "demo");
    EXPECT_EQ(suite::App::Path(), carpeta.string());

    forms::ScriptedHost host;
    forms::HostScope scope{host};
    host.FailOnUnexpectedMessage(true);
    host.SetNow(vb::DateTime::fromParts(2025, 12, 15, 9, 30, 0));
    host.OnModalOnce("frmAcceso", [](forms::Form& f) {
        auto& dialogo = dynamic_cast<frmAcceso&>(f);
        dialogo.TxtUserId.SetText(testing_support::kDemoAdminUser);
        dialogo.TxtUserPassword.SetText(testing_support::kDemoAdminPassword);
        dialogo.bcAceptar_Click();
    });

    SetProcessCommandLine(kLineaComandoDemo);
    std::string cadena;
    IniciaAplicacion(false, "", cadena, 3);

    EXPECT_TRUE(host.Messages().empty());
    ASSERT_EQ(host.ModalShows().size(), 1u);
    EXPECT_TRUE(host.EndCalls().empty());
    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_TRUE(gDB().gEsAdmin);
    EXPECT_TRUE(gDBEstadisticas().gOpenFlag);
    EXPECT_EQ(gUsuarioLogeado, "ADMIN");

    // The configuration of the demo database.
    testing_support::SqliteFile principal(carpeta / "OSTRANA.db");
    EXPECT_EQ(gTablaConfiguracion, "ta_configuracion");
    EXPECT_EQ(gCantidadDecimales,
              principal.Scalar("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'CantidadDecimales'"));
    EXPECT_TRUE(gMostrarStockEnConsultas);
    EXPECT_EQ(gTituloClientes, "CLIENTES");
    EXPECT_EQ(gUnidadNegocio, "   1");
    EXPECT_EQ(gClasesPrecioUsuario, "12345678");
    EXPECT_EQ(gColorFondo, 16774118);
    EXPECT_EQ(gTopDefault, "1000");
    EXPECT_EQ(gConsulta().gRutaMascaraConsultas, (carpeta / "consultas.tlv").string());
    EXPECT_EQ(fs::file_size(carpeta / "consultas.tlv"), 13222u);

    // One open access-log row for this run.
    const auto filas = principal.Query("SELECT Id, Usuario, Formulario, Ingreso, Egreso FROM Control_Acceso");
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(*filas[0][0], std::to_string(gIdControlAcceso));
    EXPECT_EQ(*filas[0][1], "ADMIN");
    EXPECT_EQ(*filas[0][2], "VARIACIONES");
    EXPECT_EQ(filas[0][3]->substr(0, 16), "2025-12-15 09:30");
    EXPECT_FALSE(filas[0][4].has_value());

    host.SetNow(vb::DateTime::fromParts(2025, 12, 15, 17, 45, 0));
    FinalizaAplicacion();
    EXPECT_EQ(principal.Scalar("SELECT substr(Egreso, 1, 16) FROM Control_Acceso"), "2025-12-15 17:45");
    EXPECT_FALSE(gDB().gOpenFlag);
}

// A second run finds the demo folder built and keeps what the first wrote.
TEST_F(DemoStartupTest, TheDemoFolderIsBuiltOnce) {
    const fs::path carpeta = PreparaDemo(datos / "bin" / "variaciones");
    testing_support::SqliteFile(carpeta / "OSTRANA.db").Execute("INSERT INTO Control_Acceso (Usuario) VALUES ('X')");
    // Each start is a new process: the folder the first one named is gone.
    ::unsetenv("VAR_DATA_DIR");
    EXPECT_EQ(PreparaDemo(datos / "bin" / "variaciones"), carpeta);
    EXPECT_EQ(testing_support::SqliteFile(carpeta / "OSTRANA.db").Scalar("SELECT count(*) FROM Control_Acceso"), "1");
    EXPECT_EQ(std::getenv("VAR_DATASOURCES"), (carpeta / testing_support::kDataSourceMapName).string());

    // A folder that lacks one of the demo's databases (an earlier version's)
    // is built again whole.
    fs::remove(carpeta / "POS1_RETAIL.db");
    ::unsetenv("VAR_DATA_DIR");
    EXPECT_EQ(PreparaDemo(datos / "bin" / "variaciones"), carpeta);
    EXPECT_TRUE(fs::exists(carpeta / "POS1_RETAIL.db"));
    EXPECT_EQ(testing_support::SqliteFile(carpeta / "OSTRANA.db").Scalar("SELECT count(*) FROM Control_Acceso"), "0");
}

// Every file a first start on the demo makes is for the user alone (0600,
// folders 0700) whatever the umask, and a default ACL inherited from a folder
// above gives another account no right to any of them.
TEST_F(DemoStartupTest, AFirstStartMakesEveryFileForTheUserAlone) {
    for (const mode_t mascara : {022, 002}) {
        SCOPED_TRACE(mascara);
        testing_support::TempDir base{"var-demo-modos"};
        const bool acl = testing_support::SetAcl(base.Path().string(), 7, {{ACL_USER, 7, 65533}}, 7, true);
        ScopedEnv xdg{"XDG_DATA_HOME", base.Path().string()};
        ScopedEnv tmp{"tmp", base.Path().string()};
        ScopedEnv dataDir{"VAR_DATA_DIR", std::nullopt};
        ScopedEnv dataSources{"VAR_DATASOURCES", std::nullopt};
        ReiniciaPrograma();
        forms::ScriptedHost host;
        forms::HostScope scope{host};
        host.OnModalOnce("frmAcceso", [](forms::Form& f) {
            auto& dialogo = dynamic_cast<frmAcceso&>(f);
            dialogo.TxtUserId.SetText(testing_support::kDemoAdminUser);
            dialogo.TxtUserPassword.SetText(testing_support::kDemoAdminPassword);
            dialogo.bcAceptar_Click();
        });
        const mode_t anterior = ::umask(mascara);
        PreparaDemo(base / "bin" / "variaciones");
        SetProcessCommandLine(kLineaComandoDemo);
        std::string cadena;
        IniciaAplicacion(false, "", cadena, 3);
        suite::ClsArchivoIni().GrabaIni("MQ731hx.INI", "Prueba", "Clave", "1");
        RegistrarBaseEnArchivo("DEMO", "OSTRANA", "LOCAL", false);
        FinalizaAplicacion();
        ::umask(anterior);
        EXPECT_TRUE(gDB().gOpenFlag == false);

        int archivos = 0;
        std::string vistos;
        for (const auto& e : fs::recursive_directory_iterator(base.Path())) {
            const std::string ruta = e.path().string();
            vistos += ruta + "\n";
            const auto modo = e.status().permissions() & fs::perms::mask;
            if (e.is_directory()) {
                EXPECT_EQ(modo, fs::perms::owner_all) << ruta;
            } else {
                ++archivos;
                EXPECT_EQ(modo, fs::perms::owner_read | fs::perms::owner_write) << ruta;
            }
            if (acl) { EXPECT_LE(testing_support::AclRightsOf(ruta, 65533), 0) << ruta; }
        }
        for (const char* nombre : {"datasources.ini", "instalacion.ini", "consultas.tlv", "OSTRANA.db",
                                   "MQ731hx.INI", "BASES.TXT"})
            EXPECT_TRUE(fs::exists(base.Path() / "variaciones" / "demo" / nombre)) << nombre;
        EXPECT_GE(archivos, 14) << vistos;
    }
}

// The refusal of a per-user folder others can write says to name another
// folder in VAR_DATA_DIR: under --demo that is where the demo goes, as
// <VAR_DATA_DIR>/demo, made and checked like the per-user folder.
TEST_F(DemoStartupTest, TheDemoGoesInTheFolderVarDataDirNames) {
    fs::create_directories(datos / "abierta");
    fs::permissions(datos / "abierta", fs::perms::all);
    ScopedEnv xdg{"XDG_DATA_HOME", (datos / "abierta").string()};
    const std::string aviso = RechazoDeLaDemo();
    EXPECT_NE(aviso.find("Indique otra carpeta en la variable VAR_DATA_DIR"), std::string::npos) << aviso;

    fs::create_directories(datos / "propia");
    fs::permissions(datos / "propia", fs::perms::owner_all);
    {
        ScopedEnv dataDir{"VAR_DATA_DIR", (datos / "propia").string() + "/"};
        const fs::path carpeta = PreparaDemo(datos / "bin" / "variaciones");
        EXPECT_EQ(carpeta, datos / "propia" / "demo");
        EXPECT_TRUE(fs::is_regular_file(carpeta / "OSTRANA.db"));
        EXPECT_EQ(fs::status(carpeta).permissions() & fs::perms::mask, fs::perms::owner_all);
        EXPECT_EQ(std::getenv("VAR_DATA_DIR"), carpeta.string());
        EXPECT_EQ(std::getenv("VAR_DATASOURCES"), (carpeta / testing_support::kDataSourceMapName).string());
    }
    EXPECT_FALSE(fs::exists(datos / "abierta" / "variaciones"));

    // Nor is the demo made in a folder others can write, nor in one that is
    // missing.
    fs::create_directories(datos / "grupo");
    fs::create_directories(datos / "pegajosa");
    fs::permissions(datos / "pegajosa", fs::perms::all | fs::perms::sticky_bit);
    const bool root = ::geteuid() == 0;
    if (root) {
        // A group with another member writes in it; and a folder of another
        // account.
        ASSERT_EQ(::chown((datos / "grupo").c_str(), 0, 65534), 0);
        fs::permissions(datos / "grupo", fs::perms::owner_all | fs::perms::group_all);
        fs::create_directories(datos / "ajena");
        ASSERT_EQ(::chown((datos / "ajena").c_str(), 65534, 65534), 0);
    }
    const struct {
        fs::path nombrada;
        const char* motivo;
        bool soloRoot;
    } casos[] = {
        {datos / "abierta", "abierta pueden escribir todos los usuarios", false},
        {datos / "no-existe", "no existe", false},
        {datos / "pegajosa", "pegajosa pueden escribir todos los usuarios", false},
        {datos / "grupo", "grupo puede escribir el grupo nogroup", true},
        {datos / "ajena", "pertenece a otro usuario", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombrada.string());
        if (c.soloRoot && !root) continue;
        ScopedEnv dataDir{"VAR_DATA_DIR", c.nombrada.string()};
        const std::string aviso = RechazoDeLaDemo();
        EXPECT_NE(aviso.find(c.motivo), std::string::npos) << aviso;
        EXPECT_FALSE(fs::exists(c.nombrada / "demo"));
    }
}

// A demo start judges everything it uses before it makes anything and names
// every failing folder and file at once; a map VAR_DATASOURCES names is no
// concern of it, the demo has its own.
TEST_F(DemoStartupTest, ADemoStartJudgesWhatItUsesAndNamesEveryFault) {
    fs::create_directories(datos / "abierta");
    fs::permissions(datos / "abierta", fs::perms::all);
    std::ofstream(datos / "abierta" / "mapa.ini") << "[LOCAL]\nfolder=/srv/otro\n";
    fs::path carpeta;
    {
        ScopedEnv mapa{"VAR_DATASOURCES", (datos / "abierta" / "mapa.ini").string()};
        carpeta = PreparaDemo(datos / "bin" / "variaciones");
        EXPECT_EQ(std::getenv("VAR_DATASOURCES"), (carpeta / testing_support::kDataSourceMapName).string());
        EXPECT_EQ(suite::App::Path(), carpeta.string());
    }

    ::unsetenv("VAR_DATA_DIR");
    fs::permissions(datos / "variaciones", fs::perms::all);
    fs::permissions(carpeta / testing_support::kDataSourceMapName,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write);
    const std::string aviso = RechazoDeLaDemo();
    for (const fs::path& ruta : {datos / "variaciones", carpeta / testing_support::kDataSourceMapName})
        EXPECT_NE(aviso.find("en " + ruta.string() + " pueden escribir todos los usuarios"), std::string::npos) << aviso;
}

}  // namespace
