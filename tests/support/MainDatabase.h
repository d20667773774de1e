#pragma once
// The fixtures' main database: a folder of SQLite files reached as server
// "LOCAL" through the data-source map, the folder doubling as program
// folder, and gDB connected to one of its databases as an administrator.

#include <fstream>
#include <string>

#include "ado/DataSources.h"
#include "database/DB_Dll.h"
#include "suite/App.h"
#include "testing/TempDir.h"

namespace test_support {

// Maps server "LOCAL" to `dir` and makes it the program folder.
inline void MapeaServidorLocal(const testing_support::TempDir& dir) {
    std::ofstream(dir / "datasources.ini") << "[LOCAL]\nfolder=" << dir.Path().string() << "\n";
    ado::DataSources::SetPath((dir / "datasources.ini").string());
    suite::App::SetPath(dir.Path().string());
}

// Connects gDB to `base` on "LOCAL" as an administrator; true when it is open.
inline bool ConectaAdministrador(const std::string& base = "OSTRANA") {
    DB_Dll& db = gDB();
    db.gServidor = "LOCAL";
    db.gDBName = base;
    db.gUsuario = "sa";
    db.gUserPassWord = "";
    db.OpenServerADODB(false, 3, "", false, true);
    db.gEsAdmin = db.gOpenFlag;
    return db.gOpenFlag;
}

}  // namespace test_support
