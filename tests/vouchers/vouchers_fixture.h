#pragma once
// A main database built from schema/ with the documents of comprobantes.sql,
// reached as server LOCAL, gDB connected to it and the scripted host
// installed. The host's clock (the workstation's) reads 2025-03-10 18:30;
// the server date the dialog uses is the database's own clock.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ado/DataSources.h"
#include "database/DB_Dll.h"
#include "forms/ScriptedHost.h"
#include "runtime/Locale.h"
#include "startup/Configuration.h"
#include "startup/Globals.h"
#include "suite/App.h"
#include "suite/Suite.h"
#include "testing/SchemaLoader.h"
#include "testing/SqliteFile.h"
#include "testing/TempDir.h"
#include "support/MainDatabase.h"
#include "support/Convention.h"

namespace vouchers_test {

class VouchersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDatabaseInstances();
        ResetConfiguracion();
        testing_support::BuildDatabase(dir / "OSTRANA.db", testing_support::DatabaseKind::Main, false);
        std::ifstream sql(std::string(VAR_TEST_SOURCE_DIR) + "/comprobantes.sql");
        std::stringstream texto;
        texto << sql.rdbuf();
        Main().Execute(texto.str());
        test_support::MapeaServidorLocal(dir);
        host.FailOnUnexpectedMessage(true);
        host.SetNow(vb::DateTime::fromParts(2025, 3, 10, 18, 30, 0));
        ASSERT_TRUE(test_support::ConectaAdministrador());
    }
    void TearDown() override {
        ResetDatabaseInstances();
        ResetConfiguracion();
        ado::DataSources::SetPath("");
        suite::App::Reset();
    }

    testing_support::SqliteFile& Main() {
        if (!main_) main_ = std::make_unique<testing_support::SqliteFile>(dir / "OSTRANA.db");
        return *main_;
    }
    // A DATOS setting.
    void Ajuste(const std::string& clave, const std::string& valor) {
        Main().Execute("INSERT OR REPLACE INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES ('DATOS', '" + clave +
                       "', '" + valor + "')");
    }

    testing_support::TempDir dir{"var-vouchers"};
    forms::ScriptedHost host;
    forms::HostScope scope{host};
    vb::ScopedLocale locale{test_support::TestConvention()};

private:
    std::unique_ptr<testing_support::SqliteFile> main_;
};

}  // namespace vouchers_test
