#pragma once
// A fresh main database built from schema/ in a temporary folder, connected
// as gDB through the data-source map (server "LOCAL"), with the scripted UI
// host installed, the program folder and the error-log folder in the same
// temporary folder, and a pinned locale.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "ado/DataSources.h"
#include "ado/FaultInjection.h"
#include "database/DB_Dll.h"
#include "forms/ScriptedHost.h"
#include "runtime/Locale.h"
#include "startup/Globals.h"
#include "suite/App.h"
#include "suite/Suite.h"
#include "testing/SchemaLoader.h"
#include "testing/SqliteFile.h"
#include "testing/TempDir.h"

namespace services_test {

class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

class Fixture {
public:
    static constexpr const char* kServidor = "LOCAL";

    explicit Fixture(vb::Locale locale = vb::Locale::enUS()) : locale_(std::move(locale)) {
        ResetDatabaseInstances();
        ResetGlobals();
        suite::ReleaseSuite();
        testing_support::BuildDatabase(dir / "OSTRANA.db", testing_support::DatabaseKind::Main, false);
        std::ofstream(dir / "datasources.ini") << "[" << kServidor << "]\nfolder=" << dir.Path().string() << "\n";
        ado::DataSources::SetPath((dir / "datasources.ini").string());
        suite::App::SetPath(dir.Path().string());
        host.SetNow(vb::DateTime::fromParts(2025, 12, 15, 10, 30, 45));
        // Armed before the connection opens, so a test can make the server
        // refuse a statement; nothing fails until it asks.
        faults = ado::FaultInjector::Arm(kServidor);
        DB_Dll& db = gDB();
        db.gServidor = kServidor;
        db.gDBName = "OSTRANA";
        db.gUsuario = "sa";
        db.OpenServerADODB(false, 3, "", false, true);
        db.gEsAdmin = true;
    }
    ~Fixture() {
        main_.reset();
        ado::FaultInjector::DisarmAll();
        ResetDatabaseInstances();
        ResetGlobals();
        suite::ReleaseSuite();
        ado::DataSources::SetPath("");
        suite::App::Reset();
    }

    bool Conectada() const { return gDB().gOpenFlag; }

    testing_support::SqliteFile& Main() {
        if (!main_) main_ = std::make_unique<testing_support::SqliteFile>(dir / "OSTRANA.db");
        return *main_;
    }

    testing_support::TempDir dir{"var-services"};
    forms::ScriptedHost host;
    std::shared_ptr<ado::FaultInjector> faults;

private:
    vb::ScopedLocale locale_;
    ScopedEnv temp_{"temp", std::string("x")};
    ScopedEnv tmp_{"tmp", dir.Path().string()};
    forms::HostScope scope_{host};
    std::unique_ptr<testing_support::SqliteFile> main_;
};

}  // namespace services_test
