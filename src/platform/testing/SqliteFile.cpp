/*
 * Wraps one SQLite connection that the constructor opens and the destructor closes. Statements run
 * through Execute, which discards rows, or Query, which copies them out as text; Scalar is built
 * on Query. SQLite failures surface as std::runtime_error carrying the file name.
 */
#include "testing/SqliteFile.h"

#include "ado/Collation.h"

#include <sqlite3.h>

#include <stdexcept>

namespace testing_support {

SqliteFile::SqliteFile(const std::filesystem::path& file, bool create) : name_(file.string()) {
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(name_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the detailed message and must
        // be closed; the message is copied first because closing frees it.
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("cannot open " + name_ + ": " + message);
    }
    if (const int code = ado::RegisterCiAs(db_); code != SQLITE_OK) {
        // The destructor does not run when a constructor throws, so the connection is closed here.
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("cannot register collation CI_AS on " + name_ + ": " + sqlite3_errstr(code));
    }
}

SqliteFile::~SqliteFile() { sqlite3_close(db_); }

void SqliteFile::Execute(std::string_view sql) {
    // sqlite3_exec needs a zero-terminated text, which a string_view does not promise.
    const std::string text(sql);
    char* error = nullptr;
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw std::runtime_error(name_ + ": " + message);
    }
}

std::vector<Row> SqliteFile::Query(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(name_ + ": " + sqlite3_errmsg(db_));
    std::vector<Row> rows;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        Row row;
        const int columns = sqlite3_column_count(statement);
        for (int i = 0; i < columns; ++i) {
            // The text is fetched before sqlite3_column_bytes, since that conversion settles the
            // length; a null pointer stands for SQL NULL.
            const auto* text = sqlite3_column_text(statement, i);
            if (text == nullptr)
                row.emplace_back(std::nullopt);
            else
                row.emplace_back(std::string(reinterpret_cast<const char*>(text),
                                             static_cast<size_t>(sqlite3_column_bytes(statement, i))));
        }
        rows.push_back(std::move(row));
    }
    // Finalized before the check so that the throw below leaves no open statement behind.
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) throw std::runtime_error(name_ + ": " + sqlite3_errmsg(db_));
    return rows;
}

std::string SqliteFile::Scalar(std::string_view sql) {
    const auto rows = Query(sql);
    if (rows.empty() || rows.front().empty() || !rows.front().front()) return {};
    return *rows.front().front();
}

// A SELECT leaves the count of the previous INSERT, UPDATE or DELETE in place.
int SqliteFile::Changes() const { return sqlite3_changes(db_); }

}  // namespace testing_support
