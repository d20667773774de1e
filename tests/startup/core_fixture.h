#pragma once
// The demo main and statistics databases (built once per test program from
// schema/, copied fresh into each test's temporary folder), reached through
// the data-source map as server "LOCAL", with the scripted UI host installed,
// the program folder and the error log in the same folder, the
// installation settings naming the statistics database, and every
// program-wide value of start-up reset.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "ado/DataSources.h"
#include "database/DB_Dll.h"
#include "database/Session.h"
#include "forms/ScriptedHost.h"
#include "lookup/Lib_ClsCons3.h"
#include "runtime/Locale.h"
#include "startup/Configuration.h"
#include "startup/Globals.h"
#include "startup_sequence/Startup.h"
#include "suite/App.h"
#include "suite/Suite.h"
#include "testing/Files.h"
#include "testing/SchemaLoader.h"
#include "testing/SqliteFile.h"
#include "testing/ScopedEnv.h"
#include "testing/TempDir.h"
#include "support/ProcessState.h"

namespace core_test {

namespace fs = std::filesystem;

using testing_support::ScopedEnv;

// The demo databases, built once.
inline const fs::path& Plantilla() {
    static testing_support::TempDir carpeta{"var-core-plantilla"};
    static const bool construida = [] {
        testing_support::BuildDatabase(carpeta / "OSTRANA.db", testing_support::DatabaseKind::Main, true);
        testing_support::BuildDatabase(carpeta / "ESTADISTICAS.db", testing_support::DatabaseKind::Statistics, true);
        return true;
    }();
    (void)construida;
    return carpeta.Path();
}

inline void ReiniciaPrograma() { test_support::ResetProcessState(); }

class Fixture {
public:
    static constexpr const char* kServidor = "LOCAL";
    static constexpr const char* kBase = "OSTRANA";

    Fixture() {
        ReiniciaPrograma();
        for (const char* base : {"OSTRANA.db", "ESTADISTICAS.db"})
            fs::copy_file(Plantilla() / base, dir / base, fs::copy_options::overwrite_existing);
        std::ofstream(dir / "datasources.ini") << "[" << kServidor << "]\nfolder=" << dir.Path().string() << "\n";
        ado::DataSources::SetPath((dir / "datasources.ini").string());
        suite::App::SetPath(dir.Path().string());
        Instalacion("[Estadisticas]\r\nBase=ESTADISTICAS\r\n");
        host.FailOnUnexpectedMessage(true);
        host.SetNow(vb::DateTime::fromParts(2025, 12, 15, 14, 5, 37));
    }
    ~Fixture() {
        main_.reset();
        stats_.reset();
        ReiniciaPrograma();
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    void Instalacion(const std::string& texto) { std::ofstream(dir / kArchivoInstalacion) << texto; }

    // Opens an instance on LOCAL without the administrator test.
    void Conecta(DB_Dll& db, const std::string& base = kBase) {
        db.gServidor = kServidor;
        db.gDBName = base;
        db.OpenServerADODB(false, 3, "", false, true);
        ASSERT_TRUE(db.gOpenFlag);
        db.gEsAdmin = true;
    }

    testing_support::SqliteFile& Main() {
        if (!main_) main_ = std::make_unique<testing_support::SqliteFile>(dir / "OSTRANA.db");
        return *main_;
    }
    testing_support::SqliteFile& Stats() {
        if (!stats_) stats_ = std::make_unique<testing_support::SqliteFile>(dir / "ESTADISTICAS.db");
        return *stats_;
    }

    testing_support::TempDir dir{"var-core"};
    forms::ScriptedHost host;

private:
    vb::ScopedLocale locale_{test_support::TestConvention()};
    ScopedEnv temp_{"temp", std::string("x")};
    ScopedEnv tmp_{"tmp", dir.Path().string()};
    ScopedEnv password_{"VAR_PASSWORD", std::nullopt};
    forms::HostScope scope_{host};
    std::unique_ptr<testing_support::SqliteFile> main_;
    std::unique_ptr<testing_support::SqliteFile> stats_;
};

class CoreTest : public ::testing::Test {
protected:
    Fixture fx;
    forms::ScriptedHost& host = fx.host;
};

}  // namespace core_test
