// CI_AS as a loadable SQLite module, for connections that the embedded
// provider does not open itself: the SQLite ODBC driver loads it with its
// LoadExt option, the sqlite3 shell with ".load". It carries the same
// comparison (Collation.cpp is compiled into it), never a copy.

#include <sqlite3ext.h>

#include <cstddef>

#include "ado/Collation.h"

SQLITE_EXTENSION_INIT1

namespace {

int Collate(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return ado::CompareCiAs(std::string_view(static_cast<const char*>(a), static_cast<size_t>(lengthA)),
                            std::string_view(static_cast<const char*>(b), static_cast<size_t>(lengthB)));
}

}  // namespace

extern "C" int sqlite3_extension_init(sqlite3* db, char**, const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    return sqlite3_create_collation_v2(db, ado::kCollationName, SQLITE_UTF8, nullptr, &Collate, nullptr);
}
