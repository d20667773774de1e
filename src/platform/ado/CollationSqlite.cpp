// The server comparisons on a connection of the embedded engine.

#include <sqlite3.h>

#include "ado/CollationRegistration.h"

namespace ado {

int RegisterCiAs(sqlite3* db) noexcept { return registration::RegisterAll(db); }

}  // namespace ado
