#pragma once
// Direct access to a SQLite database file for fixtures and checks in tests,
// with CI_AS registered. Not a data layer: no types beyond text, no cursors.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace testing_support {

using Row = std::vector<std::optional<std::string>>;  // nullopt: NULL

class SqliteFile {
public:
    // Opens an existing file (create = false) or creates it; throws
    // std::runtime_error when it cannot.
    explicit SqliteFile(const std::filesystem::path& file, bool create = false);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    // Runs one or more statements; throws with SQLite's message on failure.
    void Execute(std::string_view sql);
    // Every row of one query, each value as SQLite's text of it.
    std::vector<Row> Query(std::string_view sql);
    // The first column of the first row; "" for no row or NULL.
    std::string Scalar(std::string_view sql);
    // Number of rows changed by the last statement run.
    int Changes() const;

    sqlite3* Handle() const noexcept { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::string name_;
};

}  // namespace testing_support
