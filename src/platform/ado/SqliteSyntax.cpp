// The syntax check of the SQLite targets, on a scratch database of its own.

#include <sqlite3.h>

#include "ado/Collation.h"
#include "ado/SqliteSupport.h"

namespace ado::detail {

namespace {

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The parser's own refusals; every other failure of a compilation comes
// from what the statement names or does.
bool isParseError(std::string_view m) {
    return (startsWith(m, "near \"") && m.size() >= 15 && m.substr(m.size() - 15) == "\": syntax error") ||
           m == "incomplete input" || startsWith(m, "unrecognized token: ") || m == "parser stack overflow";
}

}  // namespace

SqliteSyntaxCheck::~SqliteSyntaxCheck() {
    if (db_) sqlite3_close_v2(db_);
}

void SqliteSyntaxCheck::check(const std::string& sql, const std::string& source) {
    if (!db_) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            // Without a scratch database the steps report their own faults as they run.
            sqlite3_close_v2(db);
            return;
        }
        // The columns of a CREATE TABLE name the collation as they are read.
        RegisterCiAs(db);
        db_ = db;
    }
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
    sqlite3_finalize(stmt);
    if (rc == SQLITE_OK) return;
    const std::string message = sqlite3_errmsg(db_);
    if (isParseError(message)) throw ProviderFailure({SqliteError(rc & 0xFF, message, source)});
}

}  // namespace ado::detail
