// CI_AS on a connection of the embedded engine.

#include "ado/Collation.h"

#include <sqlite3.h>

#include <cstddef>

namespace ado {

namespace {

int Collate(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return CompareCiAs(std::string_view(static_cast<const char*>(a), static_cast<size_t>(lengthA)),
                       std::string_view(static_cast<const char*>(b), static_cast<size_t>(lengthB)));
}

}  // namespace

int RegisterCiAs(sqlite3* db) noexcept {
    return sqlite3_create_collation_v2(db, kCollationName, SQLITE_UTF8, nullptr, &Collate, nullptr);
}

}  // namespace ado
