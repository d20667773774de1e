// A loadable SQLite module with the "CI_AS" collation, for SQLite databases
// reached through an ODBC driver (the SQLite ODBC driver loads it with its
// LoadExt option), where the embedded provider cannot register it itself.

#include <sqlite3ext.h>

#include "ado/CiCollation.h"

SQLITE_EXTENSION_INIT1

extern "C" int sqlite3_extension_init(sqlite3* db, char**, const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    return sqlite3_create_collation_v2(db, ado::collation::kName, SQLITE_UTF8, nullptr,
                                       &ado::collation::compareCallback, nullptr);
}
