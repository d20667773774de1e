// A long-lived connection and another handle on the same file, as another
// program: a table the other one recreates is worked with as it is now,
// not as the connection first read it.

#include <chrono>
#include <thread>

#include "AdoFixture.h"
#include "testing/SqliteFile.h"

using adotest::Engine;
using adotest::ErrorNumberOf;
using adotest::TempDatabases;
using testing_support::SqliteFile;

namespace {

constexpr const char* kVencimientos = R"sql(
CREATE TABLE T_VENCE (Id INT NOT NULL PRIMARY KEY, Vence VARCHAR(20) COLLATE CI_AS);
INSERT INTO T_VENCE VALUES (1, NULL);
INSERT INTO T_VENCE VALUES (2, NULL);
)sql";

// The same table, its text column now a date.
constexpr const char* kConFecha =
    "DROP TABLE T_VENCE;"
    "CREATE TABLE T_VENCE (Id INT NOT NULL PRIMARY KEY, Vence DATETIME);"
    "INSERT INTO T_VENCE (Id) VALUES (1), (2);";

constexpr const char* kGuardaVence = "UPDATE T_VENCE SET Vence = '31/12/2024' WHERE Id = 1";

class SchemaChangeTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override { dbs.Create("VENCE", kVencimientos); }
    std::string connectionString() const { return dbs.ConnectionStringFor(GetParam(), "VENCE"); }
    std::filesystem::path file() const { return dbs.Root() / "data" / "VENCE.db"; }

    TempDatabases dbs;
};

}  // namespace

// The connection translated statements on the column while it was text; the
// other handle turns it into a date; a date text the connection then stores
// becomes the same date a fresh connection stores, wherever its translation
// would have come from and however the statement is run. A transaction that
// takes no lock when it begins can see the change after it began.
TEST_P(SchemaChangeTest, ADateIsStoredAsADateOnceAnotherHandleMadeTheColumnOne) {
    enum class Tran { None, Read, Write };
    const struct {
        const char* what;
        const char* before;   // run while the column is text
        Tran tran;
        bool wal;             // the other handle keeps the file with a write-ahead log
        bool afterBegin;      // the other handle changes the column once the transaction began
    } cases[] = {
        {"the same statement again", kGuardaVence, Tran::None, false, false},
        {"a statement of the same shape", "UPDATE T_VENCE SET Vence = '01/01/2020' WHERE Id = 2", Tran::None, false,
         false},
        {"in a transaction", kGuardaVence, Tran::Read, false, false},
        {"in a write transaction", kGuardaVence, Tran::Write, false, false},
        {"on a file with a write-ahead log", kGuardaVence, Tran::None, true, false},
        {"in a transaction that began before the change", kGuardaVence, Tran::Read, false, true},
        {"the same, on a file with a write-ahead log", kGuardaVence, Tran::Read, true, true},
        // Through ODBC only: the embedded engine's write lock keeps the other handle out.
        {"in a write transaction that began before the change", kGuardaVence, Tran::Write, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.tran == Tran::Write && c.afterBegin && GetParam() == Engine::Sqlite) continue;
        dbs.Create("VENCE", kVencimientos);
        ado::Connection cn;
        cn.Open(connectionString());
        cn.Execute(c.before);
        cn.Execute("SELECT Vence FROM T_VENCE WHERE Id = 1");

        // Kept open until the end: a write-ahead log stays unmerged meanwhile.
        SqliteFile otro(file());
        if (c.wal) otro.Execute("PRAGMA journal_mode = WAL");
        if (!c.afterBegin) otro.Execute(kConFecha);

        if (c.tran == Tran::Read) cn.BeginTrans();
        if (c.tran == Tran::Write) cn.BeginWriteTrans();
        if (c.afterBegin) otro.Execute(kConFecha);
        cn.Execute(kGuardaVence);
        if (c.tran != Tran::None) cn.CommitTrans();

        ado::Connection nueva;
        nueva.Open(connectionString());
        nueva.Execute("UPDATE T_VENCE SET Vence = '31/12/2024' WHERE Id = 2");
        const auto rows = otro.Query("SELECT typeof(Vence) || ' ' || Vence FROM T_VENCE ORDER BY Id");
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[1][0], "text 2024-12-31 00:00:00");
        EXPECT_EQ(rows[0][0], rows[1][0]);
    }
}

// A write transaction waits for the other handle's write lock; what the
// other handle changed while it waited is what the transaction works with.
// The embedded engine only: through ODBC the transaction takes its lock at
// its first statement, as a read one does.
TEST_P(SchemaChangeTest, AWriteTransactionWorksWithTheSchemaChangedWhileItWaitedForTheLock) {
    if (GetParam() != Engine::Sqlite) GTEST_SKIP() << "the lock is taken at the begin by the embedded engine only";
    ado::Connection cn;
    cn.Open(connectionString());
    cn.Execute(kGuardaVence);

    SqliteFile otro(file());
    otro.Execute(std::string("BEGIN IMMEDIATE;") + kConFecha);
    std::thread confirma([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        otro.Execute("COMMIT");
    });
    try {
        cn.BeginWriteTrans();
    } catch (...) {
        confirma.join();
        throw;
    }
    confirma.join();
    cn.Execute(kGuardaVence);
    cn.CommitTrans();
    EXPECT_EQ(otro.Scalar("SELECT typeof(Vence) || ' ' || Vence FROM T_VENCE WHERE Id = 1"),
              "text 2024-12-31 00:00:00");
}

// A transaction that begins without a lock takes none until its first
// statement, the look at the schema before it included: that statement, a
// write, waits for another handle's write lock as it would outside a
// transaction, instead of failing at once for holding a read lock.
TEST_P(SchemaChangeTest, TheFirstWriteOfATransactionWaitsForAnotherHandlesWriteLock) {
    for (const bool wal : {false, true}) {
        SCOPED_TRACE(wal ? "write-ahead log" : "rollback journal");
        dbs.Create("VENCE", kVencimientos);
        SqliteFile otro(file());
        otro.Execute("PRAGMA busy_timeout = 10000");
        if (wal) otro.Execute("PRAGMA journal_mode = WAL");
        ado::Connection cn;
        cn.Open(connectionString());
        cn.BeginTrans();
        otro.Execute("BEGIN IMMEDIATE; UPDATE T_VENCE SET Vence = 'otro' WHERE Id = 2");
        std::string confirmacion;
        std::thread confirma([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            try {
                otro.Execute("COMMIT");
            } catch (const std::exception& e) {
                confirmacion = e.what();
            }
        });
        const long error = ErrorNumberOf([&] {
            cn.Execute("UPDATE T_VENCE SET Vence = 'cn' WHERE Id = 1");
            cn.CommitTrans();
        });
        confirma.join();
        EXPECT_EQ(confirmacion, "");
        EXPECT_EQ(error, 0);
        EXPECT_EQ(otro.Scalar("SELECT group_concat(Vence, ',') FROM (SELECT Vence FROM T_VENCE ORDER BY Id)"),
                  error ? ",otro" : "cn,otro");
    }
}

// Column and key lists, and a recordset's update through the table's key,
// follow a table the other handle recreated with another key and columns,
// or altered.
TEST_P(SchemaChangeTest, ColumnAndKeyListsFollowARecreatedTable) {
    ado::Connection cn;
    cn.SetCursorLocation(ado::adUseClient);
    cn.Open(connectionString());
    auto names = [&](long schema, const char* column) {
        std::string out;
        auto rs = cn.OpenSchema(schema, {vb::Variant(), vb::Variant(), "T_VENCE"});
        for (; !rs->Eof(); rs->MoveNext()) out += (out.empty() ? "" : ",") + rs->Fields(column).Value().toString();
        return out;
    };
    auto guarda = [&](const vb::Variant& vence) {
        ado::Recordset rs;
        rs.Open("SELECT * FROM T_VENCE WHERE Vence IS NULL", cn, ado::adOpenKeyset, ado::adLockOptimistic);
        rs.Fields("Vence").SetValue(vence);
        rs.Update();
    };
    EXPECT_EQ(names(ado::adSchemaColumns, "COLUMN_NAME"), "Id,Vence");
    EXPECT_EQ(names(ado::adSchemaPrimaryKeys, "COLUMN_NAME"), "Id");
    guarda("vence pronto");

    SqliteFile(file()).Execute(
        "DROP TABLE T_VENCE;"
        "CREATE TABLE T_VENCE (Codigo INT NOT NULL PRIMARY KEY, Vence DATETIME, Nota VARCHAR(10));"
        "INSERT INTO T_VENCE (Codigo) VALUES (7);");

    EXPECT_EQ(names(ado::adSchemaColumns, "COLUMN_NAME"), "Codigo,Vence,Nota");
    EXPECT_EQ(names(ado::adSchemaPrimaryKeys, "COLUMN_NAME"), "Codigo");
    EXPECT_EQ(ErrorNumberOf([&] { guarda(vb::DateTime::fromParts(2024, 12, 31)); }), 0);
    EXPECT_EQ(SqliteFile(file()).Scalar("SELECT Vence FROM T_VENCE WHERE Codigo = 7"), "2024-12-31 00:00:00");

    SqliteFile(file()).Execute("ALTER TABLE T_VENCE ADD COLUMN Alta DATETIME");
    EXPECT_EQ(names(ado::adSchemaColumns, "COLUMN_NAME"), "Codigo,Vence,Nota,Alta");
}

INSTANTIATE_TEST_SUITE_P(Engines, SchemaChangeTest, ::testing::Values(Engine::Sqlite, Engine::Odbc),
                         [](const auto& info) { return info.param == Engine::Sqlite ? "Sqlite" : "Odbc"; });
