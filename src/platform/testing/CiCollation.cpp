/*
 * Adapts CompareCiAs to SQLite's collation callback and registers it on one connection at a time.
 */
#include "testing/CiCollation.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace testing_support {

namespace {

// Lengths are in bytes and the texts need not end in a zero, so each view takes its explicit
// length.
int Collate(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return CompareCiAs(std::string_view(static_cast<const char*>(a), static_cast<size_t>(lengthA)),
                       std::string_view(static_cast<const char*>(b), static_cast<size_t>(lengthB)));
}

}  // namespace

void RegisterCiAs(sqlite3* db) {
    const int rc = sqlite3_create_collation(db, kCollationName, SQLITE_UTF8, nullptr, &Collate);
    if (rc != SQLITE_OK)
        throw std::runtime_error(std::string("cannot register collation CI_AS: ") + sqlite3_errstr(rc));
}

}  // namespace testing_support
