// Loadable extension that gives the sqlite3 shell the collation CI_AS, so the
// schema's files can be opened by hand:
//   sqlite3 OSTRANA.db -cmd ".load /path/to/libvar_sqlite_ci_as"

#include "testing/CiCollation.h"

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

namespace {

int Collate(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return testing_support::CompareCiAs(
        std::string_view(static_cast<const char*>(a), static_cast<size_t>(lengthA)),
        std::string_view(static_cast<const char*>(b), static_cast<size_t>(lengthB)));
}

}  // namespace

extern "C" int sqlite3_varsqlitecias_init(sqlite3* db, char**, const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    return sqlite3_create_collation(db, testing_support::kCollationName, SQLITE_UTF8, nullptr, &Collate);
}
