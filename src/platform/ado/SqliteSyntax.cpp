// The compilation of a batch for an SQLite target, on a scratch database
// that copies the target's schema.

#include <sqlite3.h>

#include <cstring>
#include <list>
#include <memory>
#include <mutex>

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
sqlite3* openScratch() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK ||
        RegisterCiAs(db) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

// The file image of an in-memory database holding the objects of a schema,
// made in the order given; one that fails (a collation the program does not
// know) stays out, and a step that names it is left for the run. Making
// them costs far more than loading an image, and every connection to a
// database (or to another of the same schema: a test's, a point of sale's)
// has the same definitions, so the latest images are kept for the process.
std::shared_ptr<const std::string> imageOf(const std::vector<std::string>& definitions) {
    std::string key;
    for (const auto& sql : definitions) key.append(sql).push_back('\0');
    static std::mutex mutex;
    static std::list<std::pair<std::string, std::shared_ptr<const std::string>>> latest;
    {
        std::lock_guard lock(mutex);
        for (auto it = latest.begin(); it != latest.end(); ++it)
            if (it->first == key) {
                latest.splice(latest.begin(), latest, it);
                return it->second;
            }
    }
    sqlite3* db = openScratch();
    if (!db) return nullptr;
    // Small pages: an empty table takes one.
    sqlite3_exec(db, "PRAGMA page_size = 512", nullptr, nullptr, nullptr);
    for (const auto& sql : definitions) sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    // A database without pages has no image: it is empty.
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
    auto image = std::make_shared<const std::string>(
        bytes ? std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size)) : std::string());
    sqlite3_free(bytes);
    sqlite3_close_v2(db);
    std::lock_guard lock(mutex);
    constexpr size_t kKept = 8;
    latest.emplace_front(std::move(key), image);
    if (latest.size() > kKept) latest.pop_back();
    return image;
}

// Loads a non-empty image as schema of db (main, or one attached there), growing as
// the steps carried out on it need.
bool load(sqlite3* db, const std::string& schema, const std::string& image) {
    const auto size = static_cast<sqlite3_int64>(image.size());
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(size)));
    if (!bytes) return false;
    std::memcpy(bytes, image.data(), image.size());
    return sqlite3_deserialize(db, schema.c_str(), bytes, size, size,
                               SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) == SQLITE_OK;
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
    sqlite3* db = openScratch();
    if (!db) return false;
    for (const auto& [name, version] : databases) {
        // Tables before what is built on them; each kind in the order it was made.
        std::vector<std::string> definitions;
        for (const auto& row :
             target
                 .query("SELECT sql FROM " + dialect.QuoteName(name) +
                            ".sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                            "ORDER BY CASE type WHEN 'table' THEN 0 WHEN 'index' THEN 1 WHEN 'view' THEN 2 ELSE 3 END, rowid",
                        {})
                 .rows)
            definitions.push_back(TextOf(row[0]));
        const std::shared_ptr<const std::string> image = imageOf(definitions);
        // A database left out leaves its names to the run.
        if (!image) continue;
        const bool main = EqualNoCase(name, "main");
        if (!main) {
            const std::string attach = "ATTACH DATABASE ':memory:' AS " + dialect.QuoteName(name);
            if (sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) continue;
        }
        if (!image->empty()) load(db, main ? "main" : name, *image);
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
