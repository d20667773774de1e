#pragma once
// A fresh main database (and, on demand, a statistics database) built from
// schema/ in a temporary folder, reached through the data-source map as
// server "LOCAL", with the scripted UI host installed, the program and log
// folders in the same temporary folder and the program-wide values reset.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "database/DB_Dll.h"
#include "forms/ScriptedHost.h"
#include "runtime/Locale.h"
#include "startup/Configuration.h"
#include "startup/Globals.h"
#include "startup/Settings.h"
#include "testing/SqliteFile.h"
#include "testing/TempDir.h"

#include "startup_fixture.h"
#include "support/ProcessState.h"

namespace settings_test {

using startup_test::ScopedEnv;

class Fixture {
public:
    static constexpr const char* kServidor = "LOCAL";

    // `locale` pins a number convention for the test; the run's own by default.
    explicit Fixture(vb::Locale locale = test_support::TestConvention()) : locale_(locale) {
        test_support::ResetProcessState();
        vb::Locale::setCurrent(locale);
        startup_test::BuildMainDatabase(dir, kServidor);
        host.FailOnUnexpectedMessage(true);
        host.SetNow(vb::DateTime::fromParts(2025, 12, 15, 10, 30, 0));
        Conecta(gDB(), "OSTRANA");
    }
    ~Fixture() {
        main_.reset();
        stats_.reset();
        test_support::ResetProcessState();
    }

    void Conecta(DB_Dll& db, const std::string& base) {
        db.gServidor = kServidor;
        db.gDBName = base;
        db.gUsuario = "sa";
        db.gUserPassWord = "";
        db.OpenServerADODB(false, 3, "", false, true);
        ASSERT_TRUE(db.gOpenFlag);
        db.gEsAdmin = true;
    }

    // The statistics database, built and connected on first use.
    testing_support::SqliteFile& Stats() {
        if (!stats_) {
            testing_support::BuildDatabase(dir / "ESTADISTICAS.db", testing_support::DatabaseKind::Statistics, false);
            Conecta(gDBEstadisticas(), "ESTADISTICAS");
            stats_ = std::make_unique<testing_support::SqliteFile>(dir / "ESTADISTICAS.db");
        }
        return *stats_;
    }

    testing_support::SqliteFile& Main() {
        if (!main_) main_ = std::make_unique<testing_support::SqliteFile>(dir / "OSTRANA.db");
        return *main_;
    }

    // A DATOS setting of the main database.
    void Setting(const std::string& clave, const std::string& valor) {
        Main().Execute("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES ('DATOS', '" + clave + "', '" +
                       valor + "')");
    }

    testing_support::TempDir dir{"var-settings"};
    forms::ScriptedHost host;

private:
    vb::ScopedLocale locale_;
    ScopedEnv temp_{"temp", std::string("x")};
    ScopedEnv tmp_{"tmp", dir.Path().string()};
    forms::HostScope scope_{host};
    std::unique_ptr<testing_support::SqliteFile> main_;
    std::unique_ptr<testing_support::SqliteFile> stats_;
};

}  // namespace settings_test
