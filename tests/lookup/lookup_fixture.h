#pragma once
// A demo main database built from schema/ in a temporary folder (which is
// also the program folder), connected as gDB, the query-mask file with its
// default masks, and the scripted host answering the windows.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "ado/DataSources.h"
#include "database/DB_Dll.h"
#include "database/Session.h"
#include "forms/ScriptedHost.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/MascarasConsulta.h"
#include "runtime/Locale.h"
#include "startup/Configuration.h"
#include "startup/Globals.h"
#include "suite/App.h"
#include "suite/Suite.h"
#include "testing/SchemaLoader.h"
#include "testing/ScopedEnv.h"
#include "testing/SqliteFile.h"
#include "testing/TempDir.h"
#include "support/MainDatabase.h"
#include "support/Convention.h"

namespace lookup_test {

class Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDatabaseInstances();
        ResetConsulta();
        ResetConfiguracion();
        gUsuarioLogeado = "ADMIN";
        testing_support::BuildDatabase(dir / "OSTRANA.db", testing_support::DatabaseKind::Main, true);
        test_support::MapeaServidorLocal(dir);
        host.FailOnUnexpectedMessage(true);
        host.SetScreenSize(19200, 10800);
        ASSERT_TRUE(test_support::ConectaAdministrador());
        NuevaConsulta();
        CreaMascarasDefault();
    }
    // A new lookup instance set up as start-up does (it reads its settings
    // when it is created).
    void NuevaConsulta() {
        ResetConsulta();
        gConsulta().gConnString = gDB().gConnString;
        gConsulta().gUsarMascarasConsultas = true;
        gConsulta().gRutaMascaraConsultas = (dir / "consultas.tlv").string();
    }
    void TearDown() override {
        main_.reset();
        ResetConsulta();
        ResetDatabaseInstances();
        ResetConfiguracion();
        gUsuarioLogeado.clear();
        ado::DataSources::SetPath("");
        suite::App::Reset();
    }

    testing_support::SqliteFile& Main() {
        if (!main_) main_ = std::make_unique<testing_support::SqliteFile>(dir / "OSTRANA.db");
        return *main_;
    }
    // A DATOS setting (replacing one of the demo data).
    void Setting(const std::string& clave, const std::string& valor, const std::string& aux = "") {
        Main().Execute("DELETE FROM TA_CONFIGURACION WHERE Clave = '" + clave + "'");
        Main().Execute("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, ValorAux) VALUES ('DATOS', '" + clave +
                       "', '" + valor + "', '" + aux + "')");
    }

    testing_support::TempDir dir{"var-lookup"};
    forms::ScriptedHost host;

private:
    vb::ScopedLocale locale_{test_support::TestConvention()};
    testing_support::ScopedEnv temp_{"temp", std::string("x")};
    testing_support::ScopedEnv tmp_{"tmp", dir.Path().string()};
    forms::HostScope scope_{host};
    std::unique_ptr<testing_support::SqliteFile> main_;
};

}  // namespace lookup_test
