#pragma once
// A fresh main database built from schema/ in a temporary folder, connected as
// gDB() through the data-source map, with the scripted UI host installed.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ado/DataSources.h"
#include "database/DB_Dll.h"
#include "forms/ScriptedHost.h"
#include "runtime/Locale.h"
#include "startup/Configuration.h"
#include "startup/Globals.h"
#include "suite/App.h"
#include "testing/SchemaLoader.h"
#include "testing/ScopedEnv.h"
#include "testing/SqliteFile.h"
#include "testing/TempDir.h"
#include "support/MainDatabase.h"
#include "support/ProcessState.h"

namespace articles_test {

inline std::string A25(const std::string& codigo) {
    return codigo.size() >= 25 ? codigo : std::string(25 - codigo.size(), ' ') + codigo;
}

inline std::string Sql(const std::string& texto) {
    std::string s;
    for (char c : texto) s += c == '\'' ? std::string("''") : std::string(1, c);
    return "'" + s + "'";
}

class Fixture {
public:
    // `locale` pins a number convention for the test; the run's own by default.
    explicit Fixture(vb::Locale locale = test_support::TestConvention()) : locale_(locale) {
        test_support::ResetProcessState();
        vb::Locale::setCurrent(locale);
        testing_support::BuildDatabase(dir / "OSTRANA.db", testing_support::DatabaseKind::Main, false);
        test_support::MapeaServidorLocal(dir);
        host.FailOnUnexpectedMessage(true);
        EXPECT_TRUE(test_support::ConectaAdministrador());
        main = std::make_unique<testing_support::SqliteFile>(dir / "OSTRANA.db");
    }
    ~Fixture() {
        main.reset();
        test_support::ResetProcessState();
        ado::DataSources::SetPath("");
        suite::App::Reset();
    }

    void Execute(const std::string& sql) { main->Execute(sql); }

    testing_support::TempDir dir{"var-articles"};
    forms::ScriptedHost host;
    std::unique_ptr<testing_support::SqliteFile> main;

private:
    vb::ScopedLocale locale_;
    testing_support::ScopedEnv tmp_{"tmp", dir.Path().string()};
    forms::HostScope scope_{host};
};

}  // namespace articles_test
