#pragma once
// The engines behind a connection. A provider runs statements already in
// its engine's SQL (the session translates), one at a time, and reports
// failures as ProviderFailure with the errors the database gave, already
// numbered as the program expects (ADO number, native number, SQL state).

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ado/ConnectionString.h"
#include "ado/DataSources.h"
#include "ado/Dialect.h"
#include "ado/Errors.h"
#include "ado/RowStore.h"
#include "runtime/Variant.h"

namespace ado {
class FaultInjector;
}

namespace ado::detail {

struct ColumnMeta {
    std::string name;
    long type = 200;          // DataTypeEnum
    long definedSize = 0;
    int precision = 0;
    int scale = 0;
    std::string baseTable;    // origin table when the engine tells it
    std::string baseColumn;
};

// The columns of a result. The results of one compiled statement share
// them: a copy costs nothing, and a change goes to a copy of its own.
class Columns {
public:
    Columns() = default;
    Columns(std::vector<ColumnMeta> columns);
    Columns(std::initializer_list<ColumnMeta> columns) : Columns(std::vector<ColumnMeta>(columns)) {}

    size_t size() const { return shared_ ? shared_->list.size() : 0; }
    bool empty() const { return size() == 0; }
    const ColumnMeta& operator[](size_t i) const { return shared_->list[i]; }
    std::vector<ColumnMeta>::const_iterator begin() const { return list().begin(); }
    std::vector<ColumnMeta>::const_iterator end() const { return list().end(); }

    ColumnMeta& edit(size_t i);
    // The first column of that name, without regard to case; -1 when none.
    long indexOf(std::string_view name) const;

private:
    // Names compared without regard to case, looked up without a copy.
    struct NoCaseHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const noexcept;
    };
    struct NoCaseEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const noexcept;
    };
    struct Shared {
        std::vector<ColumnMeta> list;
        // Column numbers by name, the first of equal names only; built at
        // the first look-up by name.
        mutable std::optional<std::unordered_map<std::string, long, NoCaseHash, NoCaseEqual>> byName;
    };
    const std::vector<ColumnMeta>& list() const;
    std::shared_ptr<Shared> shared_;
};

// Rows hold values as the engine stores them (Null, int64, double, text,
// or date); fields convert them to the column's type when read.
struct ResultData {
    Columns columns;
    RowStore rows;
};

struct StepResult {
    bool hasRows = false;
    ResultData data;
    long changes = 0;   // rows changed, also through a view's triggers
};

struct TableColumn {
    std::string name;
    std::string declaredType;
    bool notNull = false;
    int keyOrder = 0;   // 1.. for primary key columns
};

struct ObjectInfo {
    std::string name;
    bool isView = false;
};

class ProviderFailure : public std::exception {
public:
    explicit ProviderFailure(std::vector<Error> errors) : errors_(std::move(errors)) {}
    const char* what() const noexcept override { return errors_.empty() ? "" : errors_[0].Description().c_str(); }
    const std::vector<Error>& errors() const { return errors_; }
    long number() const { return errors_.empty() ? 0 : errors_[0].Number(); }

private:
    std::vector<Error> errors_;
};

// Values handed to a prepared statement without copying them.
using ValueRefs = std::vector<const vb::Variant*>;

// A statement prepared once and run with different values.
class PreparedStatement {
public:
    virtual ~PreparedStatement() = default;
    virtual long execute(const ValueRefs& params) = 0;   // rows changed
};

struct OpenRequest {
    ConnectionTarget target;
    DataSource source;
    long connectTimeout = 15;
    long commandTimeout = 30;
};

class Provider {
public:
    virtual ~Provider() = default;

    virtual void open(const OpenRequest& request) = 0;
    virtual void close() = 0;
    virtual const Dialect& dialect() const = 0;
    virtual std::string database() const = 0;
    // The error source name the program shows ("Microsoft OLE DB Provider for SQL Server").
    virtual std::string sourceName() const = 0;

    virtual StepResult run(const std::string& sql, const std::vector<vb::Variant>& params) = 0;
    // Fails as the server's compilation of a whole batch fails, before any
    // step of it runs: every step, untaken IF branches included, is
    // compiled against the target's schema, and what only the run can judge
    // (a name a step before creates, or one already there) is left for it.
    // The session hands over a batch of more than one step once its other
    // databases are attached; an engine that is handed the whole batch
    // checks nothing here.
    virtual void checkBatch(const std::vector<SqlStep>& steps) { (void)steps; }
    virtual std::unique_ptr<PreparedStatement> prepare(const std::string& sql) = 0;
    virtual ResultData query(const std::string& sql, const std::vector<vb::Variant>& params) {
        return run(sql, params).data;
    }

    virtual void begin() = 0;
    // A transaction that will write: an engine that locks the whole file
    // takes its write lock now, so that reads before the first write cannot
    // leave the transaction unable to write.
    // True when the engine holds that lock on return; an engine that takes
    // its locks as statements need them begins as begin() does.
    virtual bool beginForWriting() {
        begin();
        return false;
    }
    virtual void commit() = 0;
    virtual void rollback() = 0;

    virtual std::vector<ObjectInfo> objects() = 0;
    virtual std::vector<TableColumn> columns(const std::string& object) = 0;
    // Key columns of a view from ado_view_keys, or of a table from its primary key.
    virtual std::vector<std::string> keyColumns(const std::string& object) = 0;

    // A typed field value as the engine gives it back once stored (a date
    // as its ISO text on SQLite ...): what the row holds after an update.
    virtual vb::Variant storedForm(const vb::Variant& typed) const = 0;

    // A number that changes whenever the database's schema changes, by this
    // connection or another one; nullopt where the engine tells none. Asked
    // before every batch outside a transaction and before the first one of a
    // transaction, so it must be cheap; inside a transaction only before it
    // holds a lock or once it holds the write lock, since a lock the look
    // takes would be kept.
    virtual std::optional<int64_t> schemaVersion() { return std::nullopt; }

    virtual void setCommandTimeout(long seconds) = 0;
    // Makes another database of the same server reachable as name.table.
    virtual void attachDatabase(const std::string& name) = 0;
    // rowid of the last INSERT where the engine has one.
    virtual std::optional<int64_t> lastInsertId() { return std::nullopt; }
};

// The engine for a data source: SQLite (folder) or ODBC; wrapped by the test
// fault injector when one is armed for the server.
std::unique_ptr<Provider> MakeProvider(const DataSource& source, const std::string& server);
std::unique_ptr<Provider> MakeSqliteProvider(DateOrder order);
std::unique_ptr<Provider> MakeOdbcProvider(const DataSource& source);
std::unique_ptr<Provider> MakeFaultProvider(std::unique_ptr<Provider> inner, std::shared_ptr<FaultInjector> faults);

// Shared error builders.
Error MakeError(long number, long native, std::string sqlState, std::string description, std::string source);
[[noreturn]] void Fail(long number, long native, std::string sqlState, std::string description, std::string source);
// The error a broken link gives: -2147467259, native 11, "08S01".
Error LostConnectionError(const std::string& source);
// A SQL Server error by its native number (2627, 547, 515, 8152, 208 ...)
// numbered as the program sees it; a "08" SQL state is a lost link. Empty
// description and state take the server's usual ones.
Error ServerError(long native, std::string description, std::string sqlState, const std::string& source);

// Type of a column from its declared type ("VARCHAR(25)", "MONEY" ...);
// false when the text names no known type.
bool TypeFromDeclaration(const std::string& declared, ColumnMeta& meta);

}  // namespace ado::detail
