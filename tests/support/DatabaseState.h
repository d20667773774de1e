#pragma once
// The one reset of process-wide state below start-up: the database
// instances and their login dialog, the logged-in user, the suite library's
// objects, the program folder, the data-source map, armed faults and the
// number convention of the run (support/Convention.h). Fixtures
// call it when they start and when they end, so each test begins as a new
// process would. ProcessState.h adds start-up's and the lookup's state.

#include "ado/DataSources.h"
#include "ado/FaultInjection.h"
#include "database/DB_Dll.h"
#include "database/Session.h"
#include "suite/App.h"
#include "suite/Suite.h"
#include "support/Convention.h"

namespace test_support {

inline void ResetDatabaseState() {
    ado::FaultInjector::DisarmAll();
    ResetDatabaseInstances();
    gUsuarioLogeado.clear();
    gClaveUsuario.clear();
    gConfidencialidad = false;
    suite::ReleaseSuite();
    suite::App::Reset();
    ado::DataSources::SetPath("");
    vb::Locale::setCurrent(TestConvention());
}

}  // namespace test_support
