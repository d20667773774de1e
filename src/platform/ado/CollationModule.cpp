// The server comparisons as a loadable SQLite module, for connections that
// the embedded provider does not open itself: the SQLite ODBC driver loads
// it with its LoadExt option, the sqlite3 shell with ".load". It carries the
// same comparisons (Collation.cpp is compiled into it), never a copy.

#include <sqlite3ext.h>

SQLITE_EXTENSION_INIT1

#include "ado/CollationRegistration.h"

extern "C" int sqlite3_extension_init(sqlite3* db, char**, const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    return ado::registration::RegisterAll(db);
}
