#pragma once
// A fresh main database built from schema/ in a temporary folder, connected
// as gDB through the data-source map (server "LOCAL"), with the scripted UI
// host installed, the program folder and the error-log folder in the same
// temporary folder, and a pinned locale.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ado/FaultInjection.h"
#include "database/DB_Dll.h"
#include "forms/ScriptedHost.h"
#include "runtime/Locale.h"
#include "startup/Globals.h"
#include "suite/Suite.h"
#include "testing/SqliteFile.h"
#include "testing/TempDir.h"

#include "startup_fixture.h"
#include "support/ProcessState.h"

namespace services_test {

using startup_test::ScopedEnv;

class Fixture {
public:
    static constexpr const char* kServidor = "LOCAL";

    // `locale` pins a number convention for the test; the run's own by default.
    explicit Fixture(vb::Locale locale = test_support::TestConvention()) : locale_(locale) {
        test_support::ResetProcessState();
        vb::Locale::setCurrent(locale);
        startup_test::BuildMainDatabase(dir, kServidor);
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
        test_support::ResetProcessState();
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
