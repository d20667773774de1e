#pragma once
// The SQL a target engine speaks. The program writes SQL Server's dialect;
// a dialect object turns one batch of it into the steps its engine runs.
// SQL Server and Oracle targets take the text as it is (one step); the
// SQLite dialect translates it (see SqliteDialect.cpp for the rules).

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace ado::detail {

// Column names (lower case) of the target's schema that decide text
// concatenation and date literals; a name declared text in one table and
// date in another counts as text only.
struct SchemaHints {
    std::unordered_set<std::string> textColumns;
    std::unordered_set<std::string> dateColumns;
};

struct SqlStep {
    enum class Kind { Statement, If, Begin, Commit, Rollback };
    Kind kind = Kind::Statement;
    std::string sql;            // Statement: the engine's text; If: a query giving 1 or 0
    std::vector<int> params;    // ordinals of the caller's values, in placeholder order
    bool changesSchema = false; // CREATE/ALTER/DROP: schema hints must be read again
    std::vector<SqlStep> thenSteps;
    std::vector<SqlStep> elseSteps;
};

struct Batch {
    std::vector<SqlStep> steps;
    std::set<std::string> otherDatabases;   // databases named as db.dbo.table besides the current one
};

enum class DateOrder { DMY, MDY, YMD };

// A batch the translation refuses as the server would refuse it: the
// server's native error number, SQL state and message. The session reports
// it as the engine's own failures are reported.
class RefusedBatch : public std::runtime_error {
public:
    RefusedBatch(long native, std::string sqlState, const std::string& message)
        : std::runtime_error(message), native_(native), sqlState_(std::move(sqlState)) {}
    long native() const { return native_; }
    const std::string& sqlState() const { return sqlState_; }

private:
    long native_;
    std::string sqlState_;
};

class Dialect {
public:
    // "sqlserver", "sqlite" or "oracle" (any case); anything else raises
    // std::invalid_argument.
    static std::unique_ptr<Dialect> Create(std::string_view name, DateOrder order = DateOrder::DMY);
    virtual ~Dialect() = default;

    virtual std::string Name() const = 0;
    // database: the connection's current database (its db.dbo. prefix is dropped).
    virtual Batch Translate(std::string_view sql, const SchemaHints& hints, std::string_view database) const = 0;
    virtual std::string QuoteName(std::string_view name) const = 0;
    virtual bool UsesHints() const { return false; }
};

}  // namespace ado::detail
