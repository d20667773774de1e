#pragma once
// A fresh main database built from schema/ in a temporary folder, reached as
// server "LOCAL" through the data-source map and connected as gDB, with the
// scripted UI host (every message must be scripted or expected), the
// English (United States) locale, logs in the same folder and the
// program-wide values reset before and after.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "ado/DataSources.h"
#include "database/DB_Dll.h"
#include "forms/ScriptedHost.h"
#include "runtime/Locale.h"
#include "startup/Configuration.h"
#include "startup/Globals.h"
#include "suite/App.h"
#include "suite/Suite.h"
#include "testing/ScopedEnv.h"
#include "testing/SchemaLoader.h"
#include "testing/SqliteFile.h"
#include "testing/TempDir.h"
#include "support/MainDatabase.h"
#include "support/Convention.h"

namespace pricing_test {

class PricingFixture : public ::testing::Test {
protected:
    PricingFixture() {
        ResetDatabaseInstances();
        ResetConfiguracion();
        ResetGlobals();
        testing_support::BuildDatabase(dir / "OSTRANA.db", testing_support::DatabaseKind::Main, false);
        test_support::MapeaServidorLocal(dir);
        host.FailOnUnexpectedMessage(true);
        host.SetNow(vb::DateTime::fromParts(2025, 12, 15, 10, 30, 0));
        EXPECT_TRUE(test_support::ConectaAdministrador());
        gCantidadDecimales = "2";
    }
    ~PricingFixture() override {
        main_.reset();
        ResetDatabaseInstances();
        ResetConfiguracion();
        ResetGlobals();
        ado::DataSources::SetPath("");
        suite::App::Reset();
    }

    testing_support::SqliteFile& Main() {
        if (!main_) main_ = std::make_unique<testing_support::SqliteFile>(dir / "OSTRANA.db");
        return *main_;
    }
    void Sql(const std::string& sql) { Main().Execute(sql); }
    // A DATOS setting.
    void Setting(const std::string& clave, const std::string& valor) {
        Sql("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES ('DATOS', '" + clave + "', '" + valor + "')");
    }

    testing_support::TempDir dir{"var-pricing"};
    forms::ScriptedHost host;

private:
    // The settings, dates and grid texts of these tests are written with the
    // decimal point and month/day/year: they pin that convention.
    vb::ScopedLocale locale_{vb::Locale::enUS()};
    testing_support::ScopedEnv temp_{"temp", std::string("x")};
    testing_support::ScopedEnv tmp_{"tmp", dir.Path().string()};
    forms::HostScope scope_{host};
    std::unique_ptr<testing_support::SqliteFile> main_;
};

inline vb::Currency Cur(const char* text) { return vb::Currency::fromText(text); }

}  // namespace pricing_test
