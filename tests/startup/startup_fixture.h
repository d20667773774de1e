#pragma once
// Pieces shared by the start-up test fixtures: an environment variable set
// for a scope, and a fresh main database reached through the data-source map.

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "ado/DataSources.h"
#include "suite/App.h"
#include "testing/SchemaLoader.h"
#include "testing/ScopedEnv.h"
#include "testing/TempDir.h"

namespace startup_test {

// Sets (or, with no value, unsets) an environment variable and puts the old
// value back on leaving the scope.
using testing_support::ScopedEnv;

// Builds OSTRANA.db from schema/ in `dir`, maps `servidor` to that folder and
// makes it the program folder too.
inline void BuildMainDatabase(const testing_support::TempDir& dir, const char* servidor) {
    testing_support::BuildDatabase(dir / "OSTRANA.db", testing_support::DatabaseKind::Main, false);
    std::ofstream(dir / "datasources.ini") << "[" << servidor << "]\nfolder=" << dir.Path().string() << "\n";
    ado::DataSources::SetPath((dir / "datasources.ini").string());
    suite::App::SetPath(dir.Path().string());
}

}  // namespace startup_test
