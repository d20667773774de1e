// The compilation of a batch for an SQLite target, on a scratch database
// that copies the target's schema.

#include <sqlite3.h>

#include <atomic>

#include "ado/Collation.h"
#include "ado/SqlTokens.h"
#include "ado/SqliteSupport.h"
#include "ado/Values.h"

namespace ado::detail {

namespace {

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
bool has(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

std::string firstWord(const std::string& sql) {
    const size_t b = sql.find_first_not_of(" \t\r\n(");
    if (b == std::string::npos) return {};
    const size_t e = sql.find_first_of(" \t\r\n(", b);
    return Upper(sql.substr(b, e == std::string::npos ? std::string::npos : e - b));
}

// A compile failure the server meets only as the statement runs: a name
// missing yet, a name there already (the CREATE an IF NOT EXISTS guards is
// compiled even when the guard skips it, and so is the ALTER TABLE ... ADD
// a guard on the column skips), and what kind of object a name is now.
// Everything else is the text's own fault, whatever the schema holds.
bool leftForTheRun(std::string_view m, const std::string& sql) {
    for (std::string_view missing : {"no such table: ", "no such view: ", "no such index: ", "no such trigger: ",
                                     "no such column: ", "unknown database "})
        if (startsWith(m, missing)) return true;
    if (has(m, " has no column named ")) return true;
    if (endsWith(m, " already exists") || startsWith(m, "there is already ")) return true;
    if (startsWith(m, "duplicate column name: ")) return firstWord(sql) == "ALTER";
    return startsWith(m, "use DROP TABLE to delete table ") || startsWith(m, "use DROP VIEW to delete view ") ||
           (startsWith(m, "cannot modify ") && endsWith(m, " because it is a view")) ||
           has(m, " trigger on view: ") || has(m, " trigger on table: ") || m == "views may not be indexed" ||
           m == "Cannot add a column to a view";
}

// A scratch connection of the checker's own, with every collation and
// function the program's connections get; null when it cannot be had.
sqlite3* openScratch(const std::string& name) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK ||
        RegisterCiAs(db) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

// Makes the objects on db in the order given; one that fails (a collation
// the program does not know) stays out, and a step that names it is left
// for the run.
void make(sqlite3* db, const RowStore& definitions) {
    for (const auto& row : definitions) sqlite3_exec(db, TextOf(row[0]).c_str(), nullptr, nullptr, nullptr);
}

}  // namespace

SqliteBatchCheck::~SqliteBatchCheck() { forget(); }

void SqliteBatchCheck::forget() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    copied_.clear();
}

bool SqliteBatchCheck::copySchema(Provider& target) {
    const Dialect& dialect = target.dialect();
    // The temporary schema is not copied: the program makes no temporary
    // tables, and a name only there is left for the run.
    std::vector<std::pair<std::string, std::string>> databases;
    for (const auto& row : target.query("SELECT name FROM pragma_database_list ORDER BY seq", {}).rows) {
        const std::string name = TextOf(row[0]);
        if (EqualNoCase(name, "temp")) continue;
        const ResultData version = target.query("PRAGMA " + dialect.QuoteName(name) + ".schema_version", {});
        databases.emplace_back(name, version.rows.empty() ? std::string() : TextOf(version.rows[0][0]));
    }
    if (db_ && databases == copied_) return true;
    forget();
    sqlite3* db = openScratch(":memory:");
    if (!db) return false;
    for (const auto& [name, version] : databases) {
        // Tables before what is built on them; each kind in the order it was made.
        const RowStore definitions =
            target
                .query("SELECT sql FROM " + dialect.QuoteName(name) +
                           ".sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                           "ORDER BY CASE type WHEN 'table' THEN 0 WHEN 'index' THEN 1 WHEN 'view' THEN 2 ELSE 3 END, rowid",
                       {})
                .rows;
        if (EqualNoCase(name, "main")) {
            make(db, definitions);
            continue;
        }
        // An attached database is copied into an in-memory database of its
        // own, made unqualified there and attached under its name; it lives
        // as long as the scratch database holds it.
        static std::atomic<unsigned long> copies{0};
        const std::string uri = "file:/var-batch-check-" + std::to_string(++copies) + "?vfs=memdb";
        sqlite3* copy = openScratch(uri);
        if (!copy) continue;
        make(copy, definitions);
        const std::string attach = "ATTACH DATABASE ? AS " + dialect.QuoteName(name);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, attach.c_str(), static_cast<int>(attach.size()), &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, uri.c_str(), static_cast<int>(uri.size()), SQLITE_TRANSIENT);
            sqlite3_step(stmt);
        }
        sqlite3_finalize(stmt);
        sqlite3_close_v2(copy);
    }
    db_ = db;
    copied_ = std::move(databases);
    return true;
}

void SqliteBatchCheck::check(Provider& target, const std::vector<SqlStep>& steps, const std::string& source) {
    if (!copySchema(target)) return;
    if (sqlite3_exec(db_, "SAVEPOINT batch_check", nullptr, nullptr, nullptr) != SQLITE_OK) {
        forget();
        return;
    }
    struct Undo {
        sqlite3* db;
        ~Undo() { sqlite3_exec(db, "ROLLBACK TO batch_check; RELEASE batch_check", nullptr, nullptr, nullptr); }
    } undo{db_};
    compile(steps, source);
}

void SqliteBatchCheck::compile(const std::vector<SqlStep>& steps, const std::string& source) {
    for (const SqlStep& step : steps) {
        if (!step.sql.empty()) {
            sqlite3_stmt* stmt = nullptr;
            const int rc = sqlite3_prepare_v2(db_, step.sql.c_str(), static_cast<int>(step.sql.size()), &stmt, nullptr);
            if (rc != SQLITE_OK) {
                const std::string message = sqlite3_errmsg(db_);
                sqlite3_finalize(stmt);
                // Only a compile error refuses; the scratch database's own
                // trouble (memory, say) leaves the step to its run.
                if ((rc & 0xFF) == SQLITE_ERROR && !leftForTheRun(message, step.sql))
                    throw ProviderFailure({SqliteError(rc & 0xFF, message, source)});
            } else {
                // Its run on the copy may fail (the copy's tables are empty,
                // its foreign keys off): the target's run reports that.
                if (stmt && step.kind == SqlStep::Kind::Statement && step.changesSchema) sqlite3_step(stmt);
                sqlite3_finalize(stmt);
            }
        }
        compile(step.thenSteps, source);
        compile(step.elseSteps, source);
    }
}

}  // namespace ado::detail
