#pragma once
// The demo installation (main database OSTRANA, points of sale POS1 and POS2,
// group server GRUPO; built once per test program, copied fresh into each
// test's temporary folder) reached through the data-source map, the main
// connection open as ADMIN, the scripted UI host failing on any message a
// test does not expect, and every program-wide value reset.
//
// POS2 is reached under a server name of its own, "TPV2", so that a test
// can break its link with the fault injector while the other databases stay
// up.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ado/DataSources.h"
#include "ado/FaultInjection.h"
#include "database/DB_Dll.h"
#include "database/Session.h"
#include "forms/ScriptedHost.h"
#include "lookup/Lib_ClsCons3.h"
#include "propagation/FrmConfirmar.h"
#include "propagation/RT_ARTICULOS.h"
#include "runtime/Locale.h"
#include "startup/CommandLine.h"
#include "startup/Configuration.h"
#include "startup/Globals.h"
#include "suite/App.h"
#include "suite/Suite.h"
#include "testing/DemoData.h"
#include "testing/ScopedEnv.h"
#include "testing/SchemaLoader.h"
#include "testing/SqliteFile.h"
#include "testing/TempDir.h"
#include "support/Convention.h"

namespace propagation_test {

namespace fs = std::filesystem;

inline const fs::path& Plantilla() {
    static testing_support::TempDir carpeta{"var-propagation-plantilla"};
    static const bool construida = [] {
        testing_support::BuildDemoDataFolder(carpeta.Path(), testing_support::TestSchemaDir());
        return true;
    }();
    (void)construida;
    return carpeta.Path();
}

inline void ReiniciaPrograma() {
    FrmConfirmar::LiberaInstancia();
    ResetTotalesCompuestos();
    ResetDatabaseInstances();
    ResetGlobals();
    ResetConsulta();
    suite::ReleaseSuite();
    ResetConfiguracion();
    SetProcessCommandLine("");
    ado::FaultInjector::DisarmAll();
}

// An article id as stored: right-aligned to 25.
inline std::string Id(const std::string& codigo) { return std::string(25 - codigo.size(), ' ') + codigo; }

class Fixture {
public:
    Fixture() {
        ReiniciaPrograma();
        for (const char* base : {"OSTRANA", "ESTADISTICAS", "POS1", "POS2", "GRUPO"})
            fs::copy_file(Plantilla() / (std::string(base) + ".db"), dir / (std::string(base) + ".db"),
                          fs::copy_options::overwrite_existing);
        std::ofstream(dir / "datasources.ini") << "[LOCAL]\nfolder=" << dir.Path().string() << "\n[TPV2]\nfolder="
                                               << dir.Path().string() << "\n";
        ado::DataSources::SetPath((dir / "datasources.ini").string());
        suite::App::SetPath(dir.Path().string());
        host.FailOnUnexpectedMessage(true);
        host.SetNow(vb::DateTime::fromParts(2025, 12, 15, 14, 5, 37));
        Main().Execute("UPDATE V_TA_TPV SET Server = 'TPV2' WHERE Codigo = '   2'");
        gUsuarioLogeado = "ADMIN";
        gCantidadDecimales = "2";
        DB_Dll& db = gDB();
        db.gServidor = "LOCAL";
        db.gDBName = "OSTRANA";
        db.OpenServerADODB(false, 3, "", false, true);
        db.gEsAdmin = true;
    }
    ~Fixture() {
        bases_.clear();
        ReiniciaPrograma();
        ado::DataSources::SetPath("");
        suite::App::Reset();
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    testing_support::SqliteFile& Db(const std::string& base) {
        auto& b = bases_[base];
        if (!b) b = std::make_unique<testing_support::SqliteFile>(dir / (base + ".db"));
        return *b;
    }
    testing_support::SqliteFile& Main() { return Db("OSTRANA"); }

    // Closes this fixture's own handle on a database (before its file is removed).
    void Suelta(const std::string& base) { bases_.erase(base); }

    // One column of an article in a database ("" for NULL or no row).
    std::string Articulo(const std::string& base, const std::string& codigo, const std::string& columna) {
        return Db(base).Scalar("SELECT " + columna + " FROM V_MA_ARTICULOS WHERE IdArticulo = '" + Id(codigo) + "'");
    }

    struct Error {
        std::string proceso, descripcion, sql;
    };
    std::vector<Error> AuxErr() {
        std::vector<Error> filas;
        for (const auto& r : Main().Query("SELECT Proceso, Descripcion, Sql FROM AUX_ERR ORDER BY Id"))
            filas.push_back({r[0].value_or(""), r[1].value_or(""), r[2].value_or("")});
        return filas;
    }
    std::string Tpv(const std::string& codigo, const std::string& columnas) {
        return Main().Scalar("SELECT " + columnas + " FROM V_TA_TPV WHERE Codigo = '   " + codigo + "'");
    }

    testing_support::TempDir dir{"var-propagation"};
    forms::ScriptedHost host;

private:
    vb::ScopedLocale locale_{test_support::TestConvention()};
    testing_support::ScopedEnv temp_{"temp", std::string("x")};
    testing_support::ScopedEnv tmp_{"tmp", dir.Path().string()};
    forms::HostScope scope_{host};
    std::map<std::string, std::unique_ptr<testing_support::SqliteFile>> bases_;
};

class PropagationTest : public ::testing::Test {
protected:
    Fixture fx;
    forms::ScriptedHost& host = fx.host;
};

}  // namespace propagation_test
