// Command texts the engines cannot run as written, on both engines: the
// embedded SQLite provider and the ODBC provider through the SQLite ODBC
// driver.

#include "AdoFixture.h"
#include "ado/Provider.h"

#include <functional>

using adotest::Engine;
using adotest::ErrorNumberOf;
using adotest::TempDatabases;

namespace {

class StatementTextTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        dbs.Create("OSTRANA");
        cn.Open(dbs.ConnectionStringFor(GetParam()));
    }
    long count(const std::string& sql) { return cn.Execute(sql)->Fields(0L).Value().toLong(); }

    TempDatabases dbs;
    ado::Connection cn;
};

}  // namespace

// A text read from a damaged file may hold a NUL byte. Neither engine reads
// past it, so what ran would not be what was written: the whole text is
// refused as bad SQL, nothing of it runs, and the connection goes on.
TEST_P(StatementTextTest, ATextHoldingANulIsRefusedAndNothingOfItRuns) {
    using namespace std::string_literals;
    const std::string rows[] = {
        "\0"s,
        "\0\xcf"s,
        "\0SELECT 1"s,
        "SELECT 1\0; DROP TABLE TA_RUBROS"s,
        "DELETE FROM TA_RUBROS\0 WHERE Codigo = '   1'"s,
        "DELETE FROM TA_RUBROS WHERE Codigo = '\0'"s,
        "DELETE FROM TA_RUBROS; SELECT '\0'"s,
        "BEGIN TRAN\0"s,
    };
    for (const auto& sql : rows) {
        SCOPED_TRACE(::testing::PrintToString(sql));
        EXPECT_EQ(ErrorNumberOf([&] { cn.Execute(sql); }), vb::err::SyntaxError);
        ASSERT_EQ(cn.Errors().Count(), 1);
        EXPECT_EQ(cn.Errors()[0].NativeError(), ado::native::Syntax);
        EXPECT_EQ(cn.Errors()[0].Source(), "Microsoft OLE DB Provider for SQL Server");
        EXPECT_FALSE(cn.InTransaction());
        EXPECT_EQ(count("SELECT COUNT(*) FROM TA_RUBROS"), 2);
    }
    // Inside a transaction the refusal leaves it open and usable.
    cn.BeginTrans();
    EXPECT_EQ(ErrorNumberOf([&] { cn.Execute("\0"s); }), vb::err::SyntaxError);
    cn.Execute("DELETE FROM MA_PRECIOS");
    cn.RollbackTrans();
    EXPECT_EQ(count("SELECT COUNT(*) FROM MA_PRECIOS"), 3);
}

// A value bound to a placeholder is data, not statement text.
TEST_P(StatementTextTest, ANulInABoundValueIsStored) {
    using namespace std::string_literals;
    cn.Execute("UPDATE TA_RUBROS SET Descripcion = ? WHERE Codigo = '   1'", {vb::Variant("a\0b"s)});
    EXPECT_EQ(count("SELECT length(CAST(Descripcion AS BLOB)) FROM TA_RUBROS WHERE Codigo = '   1'"), 3);
}

// A text with no statement in it, or one that leaves a comment or a quoted
// text open anywhere, is refused whole as bad SQL before any of it runs,
// through the connection and through a record set alike. The DELETE
// removes the price list's one row of list '   2' when it runs.
TEST_P(StatementTextTest, ATextWithNoStatementOrLeftOpenIsRefusedBeforeAnyOfItRuns) {
    const std::string borra = "DELETE FROM MA_PRECIOS WHERE IdLista = '   2'";
    const std::string rows[] = {
        "",
        "   ",
        "\r\n\t",
        ";",
        " ; ;",
        "-- c",
        "/* c */",
        "/* c */ ; -- d\n;",
        "/* sin cerrar",
        "/*/",
        "IF 1 = 1 ;",
        "IF 1 = 1",
        "IF 1 = 1 -- c",
        "IF 1 = 0 SELECT 1 ELSE ;",
        "BEGIN IF 1 = 1 END",
        "SELECT 'abc",
        "SELECT N'abc''",
        "SELECT [abc",
        "SELECT \"abc",
        borra + "; /* sin cerrar",
        borra + " /* a */ /* sin cerrar",
        borra + "; SELECT 'abc",
        borra + "; SELECT 'it''s",
        borra + "; SELECT [a]]b",
        "IF 1 = 1 " + borra + " ELSE SELECT 'abc",
        "BEGIN TRAN " + borra + "; COMMIT TRAN /*",
        "IF 1 = 1 " + borra + ";\nIF 1 = 1 ;",
    };
    const std::function<void(const std::string&)> ways[] = {
        [&](const std::string& sql) { cn.Execute(sql); },
        [&](const std::string& sql) {
            ado::Recordset rs;
            rs.Open(sql, cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
        },
    };
    for (const auto& sql : rows) {
        for (size_t way = 0; way < 2; ++way) {
            SCOPED_TRACE(::testing::PrintToString(sql) + (way == 0 ? " Execute" : " Recordset.Open"));
            cn.Errors().Clear();
            EXPECT_EQ(ErrorNumberOf([&] { ways[way](sql); }), vb::err::SyntaxError);
            EXPECT_EQ(cn.Errors().Count(), 1);
            for (const ado::Error& e : cn.Errors()) {
                EXPECT_EQ(e.NativeError(), ado::native::Syntax);
                EXPECT_EQ(e.SQLState(), "42000");
            }
            EXPECT_FALSE(cn.InTransaction());
            EXPECT_EQ(count("SELECT COUNT(*) FROM MA_PRECIOS WHERE IdLista = '   2'"), 1);
        }
    }
    // Comment marks and quotes inside closed literals, names and comments
    // leave the text whole.
    const std::string whole[] = {
        "SELECT 7 -- it's",
        "/* a */ SELECT 7; -- b",
        "SELECT 7 WHERE '/*' <> '*/' AND 'it''s' <> '--'",
        "SELECT 7 AS [a/*b]]]",
        "SELECT 7 AS \"a'b\" /* c */",
        "SELECT 7 /* ' */",
        "IF 1 = 1 SELECT 7 ELSE SELECT 8;",
    };
    for (const auto& sql : whole) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(count(sql), 7);
        ado::Recordset rs;
        rs.Open(sql, cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
        EXPECT_EQ(rs.Fields(0L).Value().toLong(), 7);
    }
    cn.Execute(borra + " -- done");
    EXPECT_EQ(count("SELECT COUNT(*) FROM MA_PRECIOS WHERE IdLista = '   2'"), 0);
}

// The server compiles a batch whole before it runs any of it: a step that
// does not parse, a comment left open at any depth (comments nest), a
// quoted name left open (`x` too) or a text of a byte-order mark alone
// refuses the batch before its first step runs, through the connection,
// through a record set and inside a transaction alike. What only the run
// finds (a table that a step before creates, a duplicate key, a missing
// table) runs the steps before it, as it always has. The DELETE removes
// the price list's one row of list '   2' when it runs.
TEST_P(StatementTextTest, ABatchRunsOnlyWhenAllOfItCompiles) {
    const std::string borra = "DELETE FROM MA_PRECIOS WHERE IdLista = '   2'";
    const long syntax = vb::err::SyntaxError;
    const struct {
        std::string sql;
        long error;      // 0: it runs
        bool deletes;    // the DELETE ran
        long first = -1;   // the first field of its rows, when it gives some
    } rows[] = {
        {borra + "; SELEC 1", syntax, false},
        {borra + "; */", syntax, false},
        {borra + "; SELECT `x", syntax, false},
        {borra + "; SELECT 1 AS `a``b", syntax, false},
        {"/* a /* b */ " + borra, syntax, false},
        {borra + " /* a /* b */", syntax, false},
        {borra + "; IF 1 = 0 SELEC 1", syntax, false},
        {"IF 1 = 1 " + borra + " ELSE SELECT 1 FROM", syntax, false},
        {"BEGIN TRAN " + borra + "; SELECT 1 FROM; COMMIT TRAN", syntax, false},
        {"\xEF\xBB\xBF", syntax, false},
        {"\xEF\xBB\xBF -- c\n", syntax, false},
        {"\xEF\xBB\xBF/* c */;\r\n", syntax, false},
        {"/* x; /* y */ " + borra + "; */ SELECT 1", 0, false, 1},
        {borra + " /* a /* b */ c */; SELECT 2", 0, true, 2},
        {borra + "; SELECT 3, `IdLista` FROM MA_PRECIOS WHERE 'x' <> '`'", 0, true, 3},
        {borra + "; CREATE TABLE TMP_X (Id INT); INSERT INTO TMP_X VALUES (7); SELECT Id FROM TMP_X; DROP TABLE TMP_X",
         0, true, 7},
        {borra + "; CREATE TABLE TMP_Y (Id INT); ALTER TABLE TMP_Y ADD Otro INT; INSERT INTO TMP_Y (Otro) VALUES (8); "
                 "SELECT Otro FROM TMP_Y; DROP TABLE TMP_Y",
         0, true, 8},
        {borra + "; CREATE TABLE TMP_Z (Id INT); CREATE TRIGGER TMP_Z_I AFTER INSERT ON TMP_Z BEGIN UPDATE TMP_Z SET Id = "
                 "Id + 1; END; INSERT INTO TMP_Z VALUES (8); SELECT Id FROM TMP_Z; DROP TABLE TMP_Z",
         0, true, 9},
        {borra + "; IF NOT EXISTS (SELECT * FROM sqlite_master WHERE name = 'TA_RUBROS') CREATE TABLE TA_RUBROS (Id INT)",
         0, true},
        {borra + "; IF NOT EXISTS (SELECT * FROM pragma_table_info('TA_RUBROS') WHERE name = 'Descripcion') "
                 "ALTER TABLE TA_RUBROS ADD Descripcion INT",
         0, true},
        {borra + "; IF 1 = 0 DROP TABLE V_MA_ARTICULOS", 0, true},
        {borra + "; INSERT INTO TA_RUBROS VALUES ('   1', 'x')", vb::err::IntegrityViolation, true},
        {borra + "; SELECT * FROM NO_EXISTE", vb::err::MissingObject, true},
    };
    // Each way gives the first field of the rows, or -1.
    const std::function<long(const std::string&)> ways[] = {
        [&](const std::string& sql) {
            ado::RecordsetPtr rs = cn.Execute(sql);
            return rs && rs->State() == ado::adStateOpen ? rs->Fields(0L).Value().toLong() : -1;
        },
        [&](const std::string& sql) {
            ado::Recordset rs;
            rs.Open(sql, cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
            return rs.State() == ado::adStateOpen ? rs.Fields(0L).Value().toLong() : -1;
        },
        [&](const std::string& sql) {
            cn.BeginTrans();
            const long error = ErrorNumberOf([&] { cn.Execute(sql); });
            EXPECT_TRUE(cn.InTransaction());
            cn.CommitTrans();
            if (error) throw vb::RuntimeError(error);
            return -1L;
        },
    };
    const char* names[] = {" Execute", " Recordset.Open", " Execute in a transaction"};
    for (const auto& row : rows) {
        for (size_t way = 0; way < 3; ++way) {
            SCOPED_TRACE(::testing::PrintToString(row.sql) + names[way]);
            cn.Errors().Clear();
            long first = -1;
            EXPECT_EQ(ErrorNumberOf([&] { first = ways[way](row.sql); }), row.error);
            if (row.error == syntax) {
                EXPECT_EQ(cn.Errors().Count(), 1);
                for (const ado::Error& e : cn.Errors()) {
                    EXPECT_EQ(e.NativeError(), ado::native::Syntax);
                    EXPECT_EQ(e.SQLState(), "42000");
                }
            }
            if (row.error == 0 && way < 2) {
                EXPECT_EQ(first, row.first);
            }
            EXPECT_FALSE(cn.InTransaction());
            EXPECT_EQ(count("SELECT COUNT(*) FROM MA_PRECIOS WHERE IdLista = '   2'"), row.deletes ? 0 : 1);
            EXPECT_EQ(count("SELECT COUNT(*) FROM TA_RUBROS"), 2);
            if (row.deletes) cn.Execute("INSERT INTO MA_PRECIOS VALUES ('   2', 'V', '" + adotest::Pad("A01") + "', 170, 'ana')");
        }
    }
}

// A batch is compiled whole against the target's schema, so a fault that
// an empty database would hide behind a name (a database, a table that
// exists) refuses it too, and so does every fault of a step that is not
// about a name: none of it runs, through the connection, through a record
// set or inside a transaction. The DELETE removes T's row when it runs.
TEST_P(StatementTextTest, ABatchWithAnyCompileErrorRunsNoneOfIt) {
    dbs.Create("X", "CREATE TABLE Q (a INT)");
    dbs.Create("VACIA", "");
    cn.Execute("CREATE TABLE T (Id INT PRIMARY KEY, B INT); INSERT INTO T VALUES (1, 2)");
    const std::string borra = "DELETE FROM T WHERE Id = 1; ";
    const struct {
        std::string sql;
        long native;
    } rows[] = {
        {"CREATE TABLE X.dbo.Z (a INT,, b INT)", ado::native::Syntax},
        {"CREATE TABLE VACIA.dbo.Z (a INT,, b INT)", ado::native::Syntax},
        {"SELECT 1 ORDER BY 1 UNION SELECT 2", 0},
        {"SELECT 1 UNION SELECT 1, 2", 0},
        {"SELECT abs(1, 2)", 0},
        {"SELECT count(DISTINCT)", 0},
        {"CREATE TABLE Z5 (a INT, a INT,, )", 0},
        {"ALTER TABLE T ADD W INT,,", ado::native::Syntax},
        {"CREATE TRIGGER TR1 AFTER INSERT ON T BEGIN SELEC 1; END", ado::native::Syntax},
        {"IF 1 = 0 SELECT B FROM T UNION SELECT 1, 2", 0},
        {"SELECT no_existe(1)", ado::native::UnknownFunction},
    };
    const std::function<void(const std::string&)> ways[] = {
        [&](const std::string& sql) { cn.Execute(sql); },
        [&](const std::string& sql) {
            ado::Recordset rs;
            rs.Open(sql, cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
        },
        [&](const std::string& sql) {
            cn.BeginTrans();
            const long error = ErrorNumberOf([&] { cn.Execute(sql); });
            EXPECT_TRUE(cn.InTransaction());
            cn.CommitTrans();
            if (error) throw vb::RuntimeError(error);
        },
    };
    const char* names[] = {" Execute", " Recordset.Open", " Execute in a transaction"};
    for (const auto& row : rows) {
        for (size_t way = 0; way < 3; ++way) {
            SCOPED_TRACE(row.sql + names[way]);
            cn.Errors().Clear();
            EXPECT_EQ(ErrorNumberOf([&] { ways[way](borra + row.sql); }), vb::err::SyntaxError);
            if (way < 2) {
                ASSERT_EQ(cn.Errors().Count(), 1);
                EXPECT_EQ(cn.Errors()[0].NativeError(), row.native);
            }
            EXPECT_FALSE(cn.InTransaction());
            EXPECT_EQ(count("SELECT COUNT(*) FROM T WHERE Id = 1"), 1);
            if (count("SELECT COUNT(*) FROM T WHERE Id = 1") == 0) cn.Execute("INSERT INTO T VALUES (1, 2)");
        }
    }
}

// The copy a batch is compiled on follows the schema as other connections
// change it, in the current database and in an attached one: a table made
// since the last batch no longer hides a fault behind its name. What the
// steps of a batch did to the copy (an untaken DROP) is undone after it.
TEST_P(StatementTextTest, ABatchIsCompiledAgainstTheSchemaAsItIsNow) {
    dbs.Create("X", "CREATE TABLE Q (a INT)");
    const std::string borra = "DELETE FROM MA_PRECIOS WHERE IdLista = '   2'; ";
    EXPECT_EQ(count(borra + "SELECT COUNT(*) FROM X.dbo.Q"), 0);
    cn.Execute("INSERT INTO MA_PRECIOS VALUES ('   2', 'V', '" + adotest::Pad("A01") + "', 170, 'ana')");
    ado::Connection otra;
    otra.Open(dbs.ConnectionStringFor(GetParam()));
    ado::Connection otraX;
    otraX.Open(dbs.ConnectionStringFor(GetParam(), "X"));
    const struct {
        std::function<void()> change;
        std::string sql;
    } rows[] = {
        {[&] { otra.Execute("CREATE TABLE NUEVA (a INT)"); },
         "CREATE TRIGGER TR_N AFTER INSERT ON NUEVA BEGIN SELEC 1; END"},
        {[&] { otraX.Execute("CREATE TABLE NUEVA_X (a INT)"); },
         "CREATE TRIGGER X.dbo.TR_X AFTER INSERT ON NUEVA_X BEGIN SELEC 1; END"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sql);
        // Before the table is made its name is left for the run, which fails on it.
        EXPECT_NE(ErrorNumberOf([&] { cn.Execute("SELECT 1; " + row.sql); }), 0);
        row.change();
        cn.Errors().Clear();
        EXPECT_EQ(ErrorNumberOf([&] { cn.Execute(borra + row.sql); }), vb::err::SyntaxError);
        ASSERT_EQ(cn.Errors().Count(), 1);
        EXPECT_EQ(cn.Errors()[0].NativeError(), ado::native::Syntax);
        EXPECT_EQ(count("SELECT COUNT(*) FROM MA_PRECIOS WHERE IdLista = '   2'"), 1);
    }
    EXPECT_EQ(count("SELECT 1; IF 1 = 0 DROP TABLE NUEVA"), 1);
    EXPECT_EQ(ErrorNumberOf([&] { cn.Execute(borra + rows[0].sql); }), vb::err::SyntaxError);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MA_PRECIOS WHERE IdLista = '   2'"), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, StatementTextTest, ::testing::Values(Engine::Sqlite, Engine::Odbc),
                         [](const auto& info) { return info.param == Engine::Sqlite ? "Sqlite" : "Odbc"; });

// The embedded engine's provider on its own: a text that compiles to no
// statement is refused, run or prepared, and the provider goes on.
TEST(SqliteProviderText, ATextThatCompilesToNothingIsRefused) {
    using namespace std::string_literals;
    TempDatabases dbs;
    dbs.Create("OSTRANA");
    namespace detail = ado::detail;
    std::unique_ptr<detail::Provider> p = detail::MakeSqliteProvider(detail::DateOrder::DMY);
    detail::OpenRequest r;
    r.target.database = "OSTRANA";
    r.source.folder = (dbs.Root() / "data").string();
    p->open(r);
    for (const std::string& text : {""s, " "s, ";"s, "-- nothing"s, "\0"s, "\0\xcf"s}) {
        SCOPED_TRACE(::testing::PrintToString(text));
        try {
            p->run(text, {});
            ADD_FAILURE() << "run";
        } catch (const detail::ProviderFailure& e) {
            EXPECT_EQ(e.number(), vb::err::SyntaxError);
        }
        EXPECT_THROW(p->prepare(text), detail::ProviderFailure);
    }
    EXPECT_EQ(p->run("SELECT 7", {}).data.rows[0].at(0).toLong(), 7);
    p->close();
}
