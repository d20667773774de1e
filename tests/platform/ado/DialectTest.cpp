// The SQL Server -> SQLite translation, as text and as results on SQLite.

#include <gtest/gtest.h>

#include <cctype>

#include "AdoFixture.h"
#include "ado/Dialect.h"

using ado::detail::Batch;
using ado::detail::Dialect;
using ado::detail::SchemaHints;
using ado::detail::SqlStep;

namespace {

// Blanks outside literals collapsed, none inside parentheses or before
// commas; the collation every literal carries is left out of the cases.
std::string tidy(const std::string& text) {
    std::string in = text;
    // 14 is the length of " COLLATE CI_AS" with its leading blank. Each search starts again from
    // the beginning until none is left; " COLLATE CI_AI" does not match and stays visible in the
    // cases.
    for (size_t p; (p = in.find(" COLLATE CI_AS")) != std::string::npos;) in.erase(p, 14);
    std::string s;
    bool quoted = false;
    for (char c : in) {
        // A doubled quote inside a literal flips the flag twice, so the text after it still counts
        // as quoted.
        if (c == '\'') quoted = !quoted;
        bool blank = !quoted && std::isspace(static_cast<unsigned char>(c));
        if (blank && (s.empty() || s.back() == ' ' || s.back() == '(')) continue;
        // Runs of blanks are already collapsed at this point, so removing one is enough.
        if (!quoted && (c == ')' || c == ',') && !s.empty() && s.back() == ' ') s.pop_back();
        // Line breaks outside literals become blanks as well, which is why the case with a "--"
        // comment is expected on a single line.
        s += blank ? ' ' : c;
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// These lists stand in for the schema and steer two choices. A "+" next to a text column becomes
// "||", while Costo + Precio1, not listed, stays a sum. A literal next to a date column is
// rewritten as a date, so '20240101' changes beside Fecha but not beside Descripcion. Names are in
// lower case here and in mixed case in the statements, so the lookup has to ignore case.
SchemaHints hints() {
    SchemaHints h;
    h.textColumns = {"descripcion", "idarticulo", "codigo", "idfamilia", "usuario"};
    h.dateColumns = {"fecha", "fhultimocosto", "ultima_deteccion"};
    return h;
}

// "OSTRANA" is the current database: a name qualified with it loses the qualifier, one from
// another database keeps it.
Batch translate(const std::string& sql) {
    return Dialect::Create("sqlite")->Translate(sql, hints(), "OSTRANA");
}

// When the text does not give exactly one plain statement, the step count comes back as text. The
// comparison then fails with a readable message instead of indexing a step that may not exist.
std::string single(const std::string& sql) {
    Batch b = translate(sql);
    if (b.steps.size() != 1 || b.steps[0].kind != SqlStep::Kind::Statement) return "<" + std::to_string(b.steps.size()) + " steps>";
    return tidy(b.steps[0].sql);
}

}  // namespace

TEST(SqliteDialect, TranslatesStatementsAsSqliteNeedsThem) {
    // TOP turns into a LIMIT at the end of its own SELECT, so a subquery gets its LIMIT inside its
    // parentheses, and TOP 100 PERCENT disappears. Dates with slashes are read day first:
    // '01/02/2024 10:00' is 1 February. Two-digit years up to 49 fall in 20xx and from 50 in 19xx,
    // as '31/12/49' and '1/1/50' show. An empty text becomes 1900-01-01, and '10:30' alone gets
    // that same day. Text inside literals and bracketed names is left as it is.
    const struct {
        const char* in;
        // Compared after tidy(), so it has to be written with single blanks and without COLLATE
        // CI_AS.
        const char* out;
    } rows[] = {
        {"SELECT TOP 1  * FROM V_TA_Cajas with(nolock)  WHERE LTRIM(RTRIM(Codigo)) ='   1' ",
         "SELECT * FROM V_TA_Cajas WHERE LTRIM(RTRIM(Codigo)) ='   1' LIMIT 1"},
        {"SELECT * FROM [dbo].[MA_ARTICULOS] WITH (NOLOCK, ROWLOCK) WHERE [Descripcion] LIKE N'%yerba%'",
         "SELECT * FROM \"MA_ARTICULOS\" WHERE \"Descripcion\" LIKE '%yerba%'"},
        {"select top (5) IdArticulo from OSTRANA.dbo.MA_ARTICULOS (nolock) order by IdArticulo",
         "select IdArticulo from MA_ARTICULOS order by IdArticulo LIMIT 5"},
        {"SELECT IdFamilia, (SELECT TOP 1 idfamilia FROM v_ta_familias a WHERE a.IdFamilia < b.IdFamilia "
         "ORDER BY idfamilia DESC) AS Padre FROM v_ta_familias b",
         "SELECT IdFamilia, (SELECT idfamilia FROM v_ta_familias a WHERE a.IdFamilia < b.IdFamilia "
         "ORDER BY idfamilia DESC LIMIT 1) AS Padre FROM v_ta_familias b"},
        {"SELECT     TOP 100 PERCENT IdFamilia FROM F", "SELECT IdFamilia FROM F"},
        {"SELECT DISTINCT TOP 3 IdRubro FROM T", "SELECT DISTINCT IdRubro FROM T LIMIT 3"},
        {"SELECT ISNULL(Precio1, 0), LEN(Descripcion), SUBSTRING(IdArticulo, 1, 3), CHARINDEX('a', Descripcion) FROM T",
         "SELECT IFNULL(Precio1, 0), LENGTH(RTRIM(Descripcion)), SUBSTR(IdArticulo, 1, 3), "
         "INSTR(UPPER(Descripcion), UPPER('a')) FROM T"},
        {"select  getDate() as fecha", "select datetime('now','localtime') as fecha"},
        {"SELECT CONVERT(NVARCHAR, Fecha, 103), CONVERT(varchar(10), GETDATE(), 120), CONVERT(INT, '12'), "
         "CONVERT(datetime, '20240131'), CONVERT(datetime, '31/01/2024', 103)",
         "SELECT strftime('%d/%m/%Y', Fecha), SUBSTR(strftime('%Y-%m-%d %H:%M:%S', datetime('now','localtime')), 1, 10), "
         "CAST('12' AS INTEGER), '2024-01-31 00:00:00', '2024-01-31 00:00:00'"},
        {"SELECT CAST(Precio1 AS VARCHAR(5)), CAST(Stock AS money) FROM T",
         "SELECT SUBSTR(CAST(Precio1 AS TEXT), 1, 5), CAST(Stock AS REAL) FROM T"},
        {"SELECT Descripcion + ' (' + IdArticulo + ')' FROM T", "SELECT Descripcion || ' (' || IdArticulo || ')' FROM T"},
        {"SELECT Costo + Precio1, Costo * 2 + 1 FROM T", "SELECT Costo + Precio1, Costo * 2 + 1 FROM T"},
        {"SELECT LTRIM(IdArticulo) + '-' + CONVERT(varchar, Stock) FROM T",
         "SELECT LTRIM(IdArticulo) || '-' || CAST(Stock AS TEXT) FROM T"},
        {"SELECT 'Art: ' + (Descripcion + 'x'), a.Codigo + b.Codigo FROM T a, T b",
         "SELECT 'Art: ' || (Descripcion || 'x'), a.Codigo || b.Codigo FROM T a, T b"},
        {"UPDATE T SET Usuario = Usuario + 'x', Stock = Stock + 1", "UPDATE T SET Usuario = Usuario || 'x', Stock = Stock + 1"},
        {"SELECT * FROM T WHERE Fecha >= '20240101' AND Fecha < '01/02/2024 10:00' AND Descripcion = '20240101'",
         "SELECT * FROM T WHERE Fecha >= '2024-01-01 00:00:00' AND Fecha < '2024-02-01 10:00:00' AND Descripcion = '20240101'"},
        {"SELECT * FROM T WHERE t.Fecha BETWEEN '20240101' AND '2024-01-31T23:59:59'",
         "SELECT * FROM T WHERE t.Fecha BETWEEN '2024-01-01 00:00:00' AND '2024-01-31 23:59:59'"},
        {"UPDATE V_TA_TPV SET CONECTADO = 0, ULTIMA_DETECCION = '16/12/2026 14:05:09' WHERE CODIGO = '   1'",
         "UPDATE V_TA_TPV SET CONECTADO = 0, ULTIMA_DETECCION = '2026-12-16 14:05:09' WHERE CODIGO = '   1'"},
        {"INSERT INTO AUX_ERR (Proceso, Fecha, Error) VALUES ('x', '20241231 23:59:59', 5)",
         "INSERT INTO AUX_ERR (Proceso, Fecha, Error) VALUES ('x', '2024-12-31 23:59:59', 5)"},
        {"SELECT * FROM T WHERE Fecha >= '04/06/24' AND Fecha < '31/12/49' AND Fecha > '1/1/50' AND Fecha <> ''",
         "SELECT * FROM T WHERE Fecha >= '2024-06-04 00:00:00' AND Fecha < '2049-12-31 00:00:00' AND "
         "Fecha > '1950-01-01 00:00:00' AND Fecha <> '1900-01-01 00:00:00'"},
        {"UPDATE T SET T.Descripcion = 'a', Codigo = T.Codigo, t.Fecha = '10:30' WHERE T.Codigo = 'x'",
         "UPDATE T SET Descripcion = 'a', Codigo = T.Codigo, Fecha = '1900-01-01 10:30:00' WHERE T.Codigo = 'x'"},
        {"UPDATE T SET U.Descripcion = 'a'", "UPDATE T SET U.Descripcion = 'a'"},
        {"UPDATE T SET Usuario = 'ADMIN'WHERE Codigo = 'x'", "UPDATE T SET Usuario = 'ADMIN' WHERE Codigo = 'x'"},
        {"SELECT * FROM A JOIN B ON A.x COLLATE Latin1_General_CI_AI = B.x COLLATE SQL_Latin1_General_CP1_CI_AS",
         "SELECT * FROM A JOIN B ON A.x COLLATE CI_AI = B.x"},   // CI_AS is left out by tidy()
        {"SELECT * FROM T WHERE LTRIM(Codigo) NOT IN ('a', 'b') AND Codigo IN ('c')",
         "SELECT * FROM T WHERE LTRIM(Codigo) NOT IN ('a', 'b') AND Codigo IN ('c')"},
        {"SELECT 'TOP 5 with(nolock) dbo.x + ISNULL(' + Codigo, [a ISNULL(b)] FROM T",
         "SELECT 'TOP 5 with(nolock) dbo.x + ISNULL(' || Codigo, \"a ISNULL(b)\" FROM T"},
        {"SELECT LEFT(Descripcion, 3) FROM A LEFT JOIN B ON A.x = B.x",
         "SELECT SUBSTR(Descripcion, 1, 3) FROM A LEFT JOIN B ON A.x = B.x"},
        {"SELECT YEAR(Fecha), MONTH(Fecha) FROM T",
         "SELECT CAST(strftime('%Y', Fecha) AS INTEGER), CAST(strftime('%m', Fecha) AS INTEGER) FROM T"},
        {"TRUNCATE TABLE T", "DELETE FROM T"},
        {"DELETE T WHERE a = 1", "DELETE FROM T WHERE a = 1"},
        {"INSERT T (a) VALUES (1)", "INSERT INTO T (a) VALUES (1)"},
        {"SELECT * FROM T -- TOP 5 with(nolock)\nWHERE a = 1", "SELECT * FROM T -- TOP 5 with(nolock) WHERE a = 1"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.in);
        EXPECT_EQ(single(r.in), r.out);
    }
}

TEST(SqliteDialect, LiteralsCompareWithTheDatabasesCollation) {
    // The raw text is checked here, without tidy(). SQLite compares the result of a function such
    // as LTRIM byte by byte unless an operand names a collation, so 'timeout' would miss
    // 'Timeout'. The suffix on the literal or the placeholder prevents that.
    Batch b = translate("SELECT * FROM T WHERE LTRIM(Clave) = 'timeout' AND Stock > ? AND Fecha > '20240101'");
    ASSERT_EQ(b.steps.size(), 1u);
    EXPECT_EQ(b.steps[0].sql,
              "SELECT * FROM T WHERE LTRIM(Clave) = 'timeout' COLLATE CI_AS AND Stock > ? COLLATE CI_AS AND "
              "Fecha > '2024-01-01 00:00:00' COLLATE CI_AS");
    // The left operand of IN decides its comparison.
    b = translate("SELECT 1 FROM T WHERE LTRIM(Clave) IN ('a') AND CASE WHEN a = 1 THEN Clave END NOT IN (?)");
    // For IN the suffix therefore goes on the left side too: after the closing parenthesis of a
    // function, and after END for a CASE.
    EXPECT_EQ(b.steps[0].sql,
              "SELECT 1 FROM T WHERE LTRIM(Clave) COLLATE CI_AS IN ('a' COLLATE CI_AS) AND CASE WHEN a = 1 THEN Clave "
              "END COLLATE CI_AS NOT IN (? COLLATE CI_AS)");
    // A default in a table definition is not a comparison. SQLite would read a COLLATE after it as
    // the collation of the column, so the literal stays bare.
    b = translate("CREATE TABLE X (a VARCHAR(5) DEFAULT 'x')");
    EXPECT_EQ(b.steps[0].sql, "CREATE TABLE X (a VARCHAR(5) DEFAULT 'x')");
}

TEST(SqliteDialect, TextsThatAreNoDatesAreRefusedNextToDateColumns) {
    // The rule covers comparisons, assignments, both ends of BETWEEN, and INSERT values, which are
    // matched to their columns by position: '1/2/3' is second in the list, as Fecha is.
    for (const char* sql : {"SELECT * FROM T WHERE Fecha = '31/02/2024'", "SELECT * FROM T WHERE Fecha > 'abc'",
                            "UPDATE T SET Fecha = '2024-13-01'", "SELECT 1 FROM T WHERE t.Fecha BETWEEN 'x' AND 'y'",
                            "INSERT INTO T (Codigo, Fecha) VALUES ('a', '1/2/3')"}) {
        SCOPED_TRACE(sql);
        try {
            // The refusal comes from the translation itself, before any engine sees the text;
            // arriving at the next line means the text was let through.
            translate(sql);
            ADD_FAILURE() << "translated";
        } catch (const ado::detail::RefusedBatch& e) {
            EXPECT_EQ(e.native(), 241);
        }
    }
}

TEST(SqliteDialect, VariablesAreRefusedNotDropped) {
    Batch b = translate("DECLARE @v INT\nSET @v = 5\nSET NOCOUNT ON\nSELECT 1");
    // Only SET NOCOUNT ON vanishes. DECLARE, SET @v and SELECT remain as three steps.
    ASSERT_EQ(b.steps.size(), 3u);
    // The assignment is passed on as written. SQLite has no such statement, so running the step
    // fails instead of silently losing the variable.
    EXPECT_EQ(b.steps[1].sql, "SET @v = 5");
}

TEST(SqliteDialect, OtherDatabasesAreKeptAndReported) {
    Batch b = translate("SELECT a FROM OTRA..T JOIN [Ostrana].[dbo].[U] ON 1 = 1");
    ASSERT_EQ(b.steps.size(), 1u);
    // OTRA..T leaves out the owner and becomes a schema-qualified SQLite name. [Ostrana] is the
    // current database despite its different case, so both its qualifiers are dropped.
    EXPECT_EQ(tidy(b.steps[0].sql), "SELECT a FROM \"OTRA\".T JOIN \"U\" ON 1 = 1");
    EXPECT_EQ(b.otherDatabases, std::set<std::string>{"OTRA"});
}

TEST(SqliteDialect, PlaceholdersKeepTheirValuesWhenMoved) {
    Batch b = translate("SELECT TOP (?) * FROM T WHERE CHARINDEX(?, Descripcion) > 0");
    ASSERT_EQ(b.steps.size(), 1u);
    EXPECT_EQ(tidy(b.steps[0].sql), "SELECT * FROM T WHERE INSTR(UPPER(Descripcion), UPPER(?)) > 0 LIMIT ?");
    // Entry i tells which of the caller's values belongs to the i-th placeholder of the translated
    // text. Moving TOP to the end reverses the two here: values (5, 'a') must be bound as ('a',
    // 5).
    EXPECT_EQ(b.steps[0].params, (std::vector<int>{1, 0}));
}

TEST(SqliteDialect, SplitsBatchesIntoSteps) {
    Batch b = translate(
        "SET NOCOUNT ON\n"
        "IF NOT EXISTS (SELECT * FROM T WITH(NOLOCK) WHERE Codigo = '1') INSERT INTO T (Codigo) VALUES ('1') "
        "ELSE UPDATE T SET n = n + 1 WHERE Codigo = '1'\n"
        "SET NOCOUNT OFF");
    // The two SET NOCOUNT lines leave no step, so the whole batch is the IF.
    ASSERT_EQ(b.steps.size(), 1u);
    // This refers into b, which is assigned again further down, so s must not be used after that
    // point.
    const SqlStep& s = b.steps[0];
    EXPECT_EQ(s.kind, SqlStep::Kind::If);
    // SQLite has no IF statement, so the condition becomes a query giving 1 or 0, and the branches
    // are kept apart as steps to choose from.
    EXPECT_EQ(tidy(s.sql), "SELECT CASE WHEN NOT EXISTS (SELECT * FROM T WHERE Codigo = '1') THEN 1 ELSE 0 END");
    ASSERT_EQ(s.thenSteps.size(), 1u);
    EXPECT_EQ(tidy(s.thenSteps[0].sql), "INSERT INTO T (Codigo) VALUES ('1')");
    ASSERT_EQ(s.elseSteps.size(), 1u);
    EXPECT_EQ(tidy(s.elseSteps[0].sql), "UPDATE T SET n = n + 1 WHERE Codigo = '1'");

    b = translate("BEGIN TRAN\nUPDATE A SET x = 1\nUPDATE B SET y = 2 SELECT 1\nCOMMIT TRANSACTION");
    // No semicolons separate these statements; a new one starts at its keyword, even on the same
    // line, as SELECT 1 does after the second UPDATE.
    ASSERT_EQ(b.steps.size(), 5u);
    EXPECT_EQ(b.steps[0].kind, SqlStep::Kind::Begin);
    EXPECT_EQ(tidy(b.steps[1].sql), "UPDATE A SET x = 1");
    EXPECT_EQ(tidy(b.steps[2].sql), "UPDATE B SET y = 2");
    EXPECT_EQ(tidy(b.steps[3].sql), "SELECT 1");
    EXPECT_EQ(b.steps[4].kind, SqlStep::Kind::Commit);

    b = translate("IF EXISTS (SELECT 1 FROM T) BEGIN DELETE FROM T; INSERT INTO T VALUES (1) END ROLLBACK");
    ASSERT_EQ(b.steps.size(), 2u);
    // BEGIN and END only group: their two statements become the branch's own steps. ROLLBACK
    // follows END, so it runs whatever the condition gives.
    EXPECT_EQ(b.steps[0].thenSteps.size(), 2u);
    EXPECT_EQ(b.steps[1].kind, SqlStep::Kind::Rollback);

    // These check where a keyword does not start a statement: the SELECT of an INSERT or after
    // UNION ALL, the SET NULL and DELETE of a foreign key, the IF of CREATE and DROP, the ELSE of
    // a CASE, and the body of a trigger with its own semicolons. The trigger row gives 2, the
    // whole trigger and the SELECT after it.
    const struct {
        const char* in;
        size_t steps;
    } counts[] = {
        {"INSERT INTO T (a) SELECT a FROM U UPDATE V SET b = 1", 2},
        {"INSERT INTO T (a) SELECT a FROM U UNION ALL SELECT b FROM W", 1},
        {"CREATE TABLE IF NOT EXISTS X (a INT REFERENCES Y(b) ON DELETE SET NULL); DROP TABLE IF EXISTS Y", 2},
        {"SELECT CASE WHEN a = 1 THEN 'x' ELSE 'y' END FROM T", 1},
        {"CREATE TRIGGER t1 AFTER UPDATE ON T BEGIN UPDATE U SET a = 1; DELETE FROM W; END; SELECT 1", 2},
        {";;  ;", 0},
    };
    for (const auto& c : counts) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(translate(c.in).steps.size(), c.steps);
    }
}

TEST(SqliteDialect, FactoryRefusesUnknownEngines) {
    EXPECT_THROW(Dialect::Create("informix"), std::invalid_argument);
    auto server = Dialect::Create("SQLSERVER");
    // For the real server the text goes through unchanged, TOP and lock hint included, and empty
    // hints are enough.
    Batch b = server->Translate("SELECT TOP 1 * FROM T with(nolock) WHERE a = ?", {}, "X");
    ASSERT_EQ(b.steps.size(), 1u);
    EXPECT_EQ(b.steps[0].sql, "SELECT TOP 1 * FROM T with(nolock) WHERE a = ?");
    // A closing bracket inside the name is doubled so that it does not end the quoting.
    EXPECT_EQ(server->QuoteName("a]b"), "[a]]b]");
}

// The translated functions give SQL Server's results on a real database.
TEST(SqliteDialect, TranslatedFunctionsGiveServerResults) {
    adotest::TempDatabases dbs;
    dbs.Create("OSTRANA");
    ado::Connection c;
    c.Open(dbs.ConnectionString("SRV", "OSTRANA"));
    // The rows include edges: RIGHT with a length beyond the text gives all of it, and with 0
    // gives an empty text. CHARINDEX from position 4 of 'abcabc' finds the c third in the
    // remaining text but must answer 6, counted from the start; when nothing is found the answer
    // is plain 0, whatever the start.
    const struct {
        const char* expression;
        vb::Variant expected;
    } rows[] = {
        {"LEN('ab  ')", int64_t(2)},
        {"RIGHT('abc', 2)", "bc"},
        {"RIGHT('abc', 5)", "abc"},
        {"RIGHT('abc', 0)", ""},
        {"LEFT('abc', 2)", "ab"},
        {"CHARINDEX('B', 'abc')", int64_t(2)},
        {"CHARINDEX('c', 'abcabc', 4)", int64_t(6)},
        {"CHARINDEX('z', 'abc', 2)", int64_t(0)},
        {"SUBSTRING('abcdef', 2, 3)", "bcd"},
        {"ISNULL(NULL, 'x') + 'y'", "xy"},
        {"CONVERT(varchar(10), CONVERT(datetime, '20240131'), 103)", "31/01/2024"},
        {"CONVERT(varchar(8), CAST('2024-01-31 10:20:30' AS datetime), 112)", "20240131"},
        {"(SELECT TOP 1 Descripcion FROM TA_RUBROS ORDER BY Codigo DESC)", "Bebidas"},
        {"(SELECT COUNT(*) FROM MA_ARTICULOS WHERE LTRIM(IdArticulo) = 'a01   ')", int64_t(1)},
        {"(SELECT COUNT(*) FROM MA_ARTICULOS WHERE FhUltimoCosto >= '20240201')", int64_t(1)},
        {"(SELECT COUNT(*) FROM TA_RUBROS WHERE 'a' = 'A' AND RTRIM(Codigo) = ?)", int64_t(1)},
        {"YEAR('2024-03-01 10:30:00')", int64_t(2024)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.expression);
        // The value is passed with every expression although only one has a placeholder, so the
        // surplus has to be accepted.
        auto rs = c.Execute(std::string("SELECT ") + r.expression + " AS v", {"   1"});
        // A closed recordset ends the test here, before its fields are read.
        ASSERT_EQ(rs->State(), ado::adStateOpen);
        vb::Variant v = rs->Fields(0L).Value();
        // The table holds integers as int64_t, so a 32-bit result is widened first and compared by
        // value, not by width.
        if (std::holds_alternative<int32_t>(v.raw())) v = static_cast<int64_t>(v.toLong());
        EXPECT_EQ(v, r.expected) << TextOf(v);
    }
}

// Hostile text ends as the server's syntax error, in linear time and
// bounded depth, never past the end of the tokens or the stack.
TEST(SqliteDialect, UnbalancedOrDeeplyNestedTextIsASyntaxError) {
    // Gives the native number of the refusal, or 0 when the text translates.
    auto refused = [](const std::string& sql) -> long {
        try {
            translate(sql);
        } catch (const ado::detail::RefusedBatch& e) {
            return e.native();
        }
        return 0;
    };
    EXPECT_EQ(refused("IF ("), 102);
    EXPECT_EQ(refused("IF EXISTS (SELECT 1 FROM TA_USUARIOS"), 102);
    EXPECT_EQ(refused("SELECT (a))"), 102);
    // The parentheses balance, so the depth alone is what gets this refused.
    EXPECT_EQ(refused("SELECT " + std::string(200, '(') + "1" + std::string(200, ')')), 191);

    std::string begins, ifs;
    // The comma operator puts both appends in the loop body. At 50000 levels a parser that
    // recursed without a limit would exhaust the stack.
    for (int i = 0; i < 50000; ++i) begins += "BEGIN ", ifs += "IF 1 = 1 ";
    // The BEGINs have no END either, yet the answer is 191 and not 102: the depth limit is met on
    // the way down, before the missing ENDs can be noticed.
    EXPECT_EQ(refused(begins + "SELECT 1"), 191);
    EXPECT_EQ(refused(ifs + "SELECT 1"), 191);

    // Within the limits nothing changes: deep "+" chains are read once per level.
    std::string nested = "Descripcion";
    // At 64 levels the translation still has to see through the parentheses that Descripcion is
    // text, or the "+" would not become "||".
    for (int i = 0; i < 64; ++i) nested = "(" + nested + ")";
    EXPECT_EQ(single("SELECT " + nested + " + 'x' FROM T"), "SELECT " + nested + " || 'x' FROM T");
    std::string blocks = "SELECT 1";
    // Each round adds a BEGIN and an IF, so 60 rounds make 120 nested levels that must still be
    // accepted.
    for (int i = 0; i < 60; ++i) blocks = "BEGIN IF 1 = 1 " + blocks + " END";
    EXPECT_EQ(refused(blocks), 0);

    adotest::TempDatabases dbs;
    dbs.Create("OSTRANA");
    ado::Connection c;
    c.Open(dbs.ConnectionString("SRV", "OSTRANA"));
    // Through a connection the same refusal surfaces as a runtime error, with the server's number
    // in the error list.
    EXPECT_EQ(adotest::ErrorNumberOf([&] { c.Execute("IF EXISTS (SELECT 1 FROM TA_RUBROS"); }), vb::err::SyntaxError);
    EXPECT_EQ(c.Errors()[0].NativeError(), 102);
}

// Nesting ends as the server's "nested too deeply" (191) wherever it stops:
// brackets beyond what the engine's parser holds in any statement are
// refused by the translation, and forms that use up the parser sooner come
// back from the engine with the same error; within the limit they run.
TEST(SqliteDialect, NestingIsRefusedAs191WhereverTheParserStops) {
    // Puts open and close around inner depth times, so wrap(2, "(", "1", ")") gives "((1))".
    auto wrap = [](int depth, const std::string& open, const std::string& inner, const std::string& close) {
        std::string s = inner;
        for (int i = 0; i < depth; ++i) s = open + s + close;
        return s;
    };
    struct Caso {
        std::string sql;
        // 0 means that the statement has to run.
        long native;
    };
    // The limit is 64 parentheses, and 65 is the first refused. In the IF case EXISTS brings one
    // of its own, so 63 more reach the limit. The last three stay below 64 yet still end as 191,
    // since each level also nests a sum, a CASE or a SELECT. The UPDATE's condition is false, so
    // the database shared by the cases keeps its rows.
    const std::vector<Caso> casos = {
        {"SELECT " + wrap(64, "(", "1", ")"), 0},
        {"UPDATE TA_RUBROS SET Descripcion = Descripcion WHERE " + wrap(64, "(", "1 = 0", ")"), 0},
        {"IF EXISTS (SELECT 1 FROM TA_RUBROS WHERE " + wrap(63, "(", "1 = 0", ")") + ") SELECT 1", 0},
        {"SELECT " + wrap(65, "(", "1", ")"), 191},
        {"SELECT " + wrap(93, "(", "1", ")"), 191},
        {"SELECT " + wrap(94, "(", "1", ")"), 191},
        {"SELECT " + wrap(128, "(", "1", ")"), 191},
        {"SELECT " + wrap(129, "(", "1", ")"), 191},
        {"SELECT " + wrap(40, "(1 + ", "1", ")"), 191},
        {"SELECT " + wrap(20, "(CASE WHEN 1 = 1 THEN ", "1", " END)"), 191},
        {"SELECT " + wrap(25, "(SELECT ", "1", ")"), 191},
    };
    adotest::TempDatabases dbs;
    dbs.Create("OSTRANA");
    ado::Connection c;
    c.Open(dbs.ConnectionString("SRV", "OSTRANA"));
    for (const Caso& caso : casos) {
        // Cut to 80 characters so that a failure does not print hundreds of parentheses.
        SCOPED_TRACE(caso.sql.substr(0, 80));
        // The connection is shared by the cases; clearing its list lets the count below refer to
        // this statement alone.
        c.Errors().Clear();
        const long numero = adotest::ErrorNumberOf([&] { c.Execute(caso.sql); });
        if (caso.native == 0) {
            EXPECT_EQ(numero, 0);
            continue;
        }
        EXPECT_EQ(numero, vb::err::SyntaxError);
        // ASSERT rather than EXPECT, because the next lines read the first entry.
        ASSERT_EQ(c.Errors().Count(), 1);
        EXPECT_EQ(c.Errors()[0].NativeError(), caso.native);
        // The wording is checked too, so a refusal by the translation and one by the engine have
        // to look the same to the caller.
        EXPECT_EQ(c.Errors()[0].Description(),
                  "Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into "
                  "smaller queries.");
    }
}
