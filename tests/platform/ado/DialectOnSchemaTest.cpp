// Statement forms the program sends, each run through a connection on a
// fresh copy of the suite's main database (built from schema/) holding a
// few known rows, with the rows or changes SQL Server gives for them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "ado/DataSources.h"
#include "ado/Recordset.h"
#include "ado/Types.h"
#include "runtime/Errors.h"
#include "runtime/Locale.h"
#include "testing/ErrorOf.h"
#include "testing/SchemaLoader.h"
#include "testing/SqliteFile.h"
#include "testing/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Codes are right-aligned in 25 characters: "1001" becomes 21 blanks followed by 1001, the same
// text that printf('%25d', 1001) stores in the rows below. A code longer than 25 characters must
// not be passed, since the subtraction is unsigned and would wrap to a huge count.
std::string Id(const std::string& code) { return std::string(25 - code.size(), ' ') + code; }
std::string IdLiteral(const std::string& code) { return "'" + Id(code) + "'"; }

// The expected counts further down are worked out from these rows, so adding or changing one means
// recounting the cases. The values vary in case ('ana', 'ANA'), accents, a trailing blank ('beto
// '), NULLs and the pattern characters [, % and _. The two stock rows of 1001 add up to 8.
const char* kRows = R"sql(
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, Costo, Usuario, FhUltimoCosto) VALUES
  (printf('%25d', 1001), 'Coca Cola 1.5l', 100, 'ana', '2024-06-01 00:00:00'),
  (printf('%25d', 1002), 'Pepsi 1.5l', 90, 'ANA', '2024-06-04 00:00:00'),
  (printf('%25d', 1003), 'Agua Mineral', 50, 'beto', '2024-06-05 10:00:00'),
  (printf('%25d', 1004), 'Bebida Isotónica', 70, NULL, '2024-05-30 00:00:00'),
  (printf('%25d', 1005), 'Azúcar 1kg', 40, 'ana', '2024-07-01 00:00:00'),
  (printf('%25d', 1006), 'Café molido', 300, 'beto ', '2023-12-31 00:00:00'),
  (printf('%25d', 1007), '[Promo] Alfajor', 25, 'carla', '2025-01-01 00:00:00'),
  (printf('%25d', 1008), 'Oferta 10% extra', 10, 'ana_b', NULL);
INSERT INTO b_articulos_equivalencias (IdArticulo1, IdArticulo2) VALUES
  (printf('%25d', 1001), printf('%25d', 1002)), (printf('%25d', 1005), printf('%25d', 1006));
INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia, IdArticulo, Cantidad, Fecha) VALUES
  ('AJ', '1', 1, printf('%25d', 1001), 5, '2024-01-02 08:00:00'),
  ('AJ', '1', 2, printf('%25d', 1001), 3, '2024-01-02 08:00:00');
)sql";

// The database is built and filled once for the suite. A test then calls Fresh with a directory of
// its own, runs statements on the connection it gets and turns the results into text with Rows.
// Changes land only in the copy, so the order of the tests does not matter.
class DialectOnSchemaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pristine_ = new testing_support::TempDir("var-dialect");
        const fs::path file = *pristine_ / "OSTRANA.db";
        testing_support::BuildDatabase(file, testing_support::DatabaseKind::Main, false);
        // The SqliteFile is a temporary destroyed at the end of this statement, so it is gone
        // before Fresh copies the file.
        testing_support::SqliteFile(file).Execute(kRows);
    }
    static void TearDownTestSuite() {
        delete pristine_;
        pristine_ = nullptr;
    }
    // The path is static state that outlives a test and points into that test's temporary
    // directory, so it is cleared before the next one starts.
    void TearDown() override { ado::DataSources::SetPath(""); }

    // A fresh copy of the database for one case, opened as the program opens it.
    std::unique_ptr<ado::Connection> Fresh(testing_support::TempDir& dir) {
        // Callers declare the directory before the connection, so the connection is destroyed
        // first and no longer uses the file when the directory goes.
        fs::copy_file(*pristine_ / "OSTRANA.db", dir / "OSTRANA.db");
        // The stream is a temporary too: it is flushed and closed at the semicolon, so the ini is
        // complete before SetPath names it.
        std::ofstream(dir / "datasources.ini") << "[LOCAL]\nfolder=" << dir.Path().string() << "\n";
        ado::DataSources::SetPath((dir / "datasources.ini").string());
        auto cn = std::make_unique<ado::Connection>();
        // Server=LOCAL matches the ini section written above, and Database=OSTRANA the name of the
        // copied file.
        cn->Open("Provider=SQLOLEDB;Server=LOCAL;Database=OSTRANA;UId=sa;Pwd=x");
        return cn;
    }

    // Every row as "a|b", rows joined by ";"; NULL as "NULL"; numbers with
    // the decimal point, whatever the run's convention.
    static std::string Rows(ado::Recordset& rs) {
        vb::ScopedLocale punto(vb::Locale::enUS());
        std::string out;
        // A statement without a result leaves the recordset closed, which must be told apart from
        // an open one with no rows: the first gives "<no rows>", the second "".
        if (rs.State() == ado::adStateClosed) return "<no rows>";
        while (!rs.Eof()) {
            if (!out.empty()) out += ";";
            for (long i = 0; i < rs.Fields().Count(); ++i) {
                const vb::Variant v = rs.Fields(i).Value();
                out += (i ? "|" : "") + (v.isNull() ? std::string("NULL") : v.toString());
            }
            rs.MoveNext();
        }
        return out;
    }

    static testing_support::TempDir* pristine_;
};

testing_support::TempDir* DialectOnSchemaTest::pristine_ = nullptr;

// The last three members have defaults, so a case that only reads can stop after rows.
struct Case {
    const char* name;
    std::string sql;
    std::vector<vb::Variant> params;
    std::string rows;        // what the statement gives; "" when it gives no rows
    long affected = -1;      // rows changed, -1 when not checked
    std::string check = {};  // a query run afterwards ...
    std::string checked = {};  // ... and what it gives
};

// Each case runs on its own copy, so the UPDATE, INSERT and DELETE cases cannot disturb the counts
// of the others.
TEST_F(DialectOnSchemaTest, StatementsGiveWhatTheServerGives) {
    const std::string a1001 = IdLiteral("1001"), a1002 = IdLiteral("1002"), a1003 = IdLiteral("1003");
    const std::string count = "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE ";
    // Some counts traced on kRows: ltrim(Usuario) IN ('ana', 'BETO') finds 5 and the NOT IN case
    // 2, because the row with a NULL user satisfies neither. '04/06/24' is 4 June, which leaves 4
    // rows; read as 6 April it would give 6. Costo < 30 deletes 25 and 10, leaving 6. In the
    // equivalence statement the pair 1001/1002 brings in both articles, the outer WHERE drops
    // 1002, and 1001 shows its stock of 5 + 3 = 8. The IF cases pass values for the condition and
    // the branches in text order, including a branch that does not run.
    const Case cases[] = {
        // The forms the translation failed on.
        {"qualified SET target", "UPDATE v_ma_articulos SET v_ma_articulos.costo = 10.5, usuario = 'x' WHERE idarticulo = " + a1001,
         {}, "", 1, "SELECT Costo, Usuario FROM V_MA_ARTICULOS WHERE IdArticulo = " + a1001, "10.5|x"},
        {"literal against a keyword", "UPDATE v_ma_articulos SET usuario = 'ADMIN'WHERE idarticulo = " + a1002, {}, "", 1,
         "SELECT Usuario FROM V_MA_ARTICULOS WHERE IdArticulo = " + a1002, "ADMIN"},
        {"CI_AI collation", count + "Descripcion COLLATE Latin1_General_CI_AI = 'azucar 1KG'", {}, "1"},
        {"CI_AS collation names", count + "Descripcion COLLATE SQL_Latin1_General_CP1_CI_AS = 'azucar 1KG'", {}, "0"},
        {"equivalence statement",
         "SELECT LTRIM(IDARTICULO), DESCRIPCION, isnull(CANTIDADUD,0) AS CANTIDADUD FROM (SELECT TOP 50 m.IDARTICULO, "
         "m.DESCRIPCION, s.CantidadUD, VT_RubroTipoArtDesc.Precio1 FROM dbo.VT_RubroTipoArtDesc RIGHT OUTER JOIN "
         "dbo.V_MA_ARTICULOS m ON VT_RubroTipoArtDesc.IDARTICULO COLLATE Latin1_General_CI_AI = m.IDARTICULO COLLATE "
         "Latin1_General_CI_AI RIGHT OUTER JOIN dbo.b_articulos_equivalencias e ON (e.IdArticulo1 COLLATE "
         "Latin1_General_CI_AI = m.IDARTICULO COLLATE Latin1_General_CI_AI OR e.IdArticulo2 COLLATE "
         "Latin1_General_CI_AI = m.IDARTICULO COLLATE Latin1_General_CI_AI) LEFT OUTER JOIN dbo.Stk_Stock_UDKG s ON "
         "m.IDARTICULO COLLATE Latin1_General_CI_AI = s.IDArticulo COLLATE Latin1_General_CI_AI WHERE e.IdArticulo1 = " +
             IdLiteral("1002") + " OR e.IdArticulo2 = " + IdLiteral("1002") + ") A WHERE IDARTICULO <> " +
             IdLiteral("1002"),
         {}, "1001|Coca Cola 1.5l|8"},
        {"IN on a function ignores case", count + "ltrim(Usuario) IN ('ana', 'BETO')", {}, "5"},
        {"NOT IN on a function ignores case", count + "ltrim(Usuario) NOT IN ('ANA', 'beto')", {}, "2"},
        {"LIKE range", count + "Descripcion LIKE '[A-B]%'", {}, "3"},
        {"LIKE negated range", count + "Descripcion LIKE '[^a-c]%'", {}, "3"},
        {"LIKE bracket escapes", count + "Descripcion LIKE '[[]Promo]%' OR Descripcion LIKE '%10[%]%'", {}, "2"},
        {"LIKE underscore escape", count + "Usuario LIKE '%[_]%'", {}, "1"},
        {"LIKE one character", count + "Usuario LIKE 'an_'", {}, "3"},
        {"LIKE ignores case, not accents", count + "Descripcion LIKE 'coca%' OR Descripcion LIKE 'azucar%' OR "
                                                   "Descripcion LIKE 'CAFÉ%'", {}, "2"},
        {"LIKE ignores the text's trailing blanks", count + "Usuario LIKE 'beto'", {}, "2"},
        {"LIKE with ESCAPE", count + "Descripcion LIKE '%10!%%' ESCAPE '!'", {}, "1"},
        {"LIKE with a bound pattern", count + "Descripcion LIKE ?", {vb::Variant("[a-b]%")}, "3"},
        {"two-digit year", count + "FhUltimoCosto >= '04/06/24'", {}, "4"},
        // Forms that already worked and must keep working.
        {"TOP", "SELECT TOP 2 LTRIM(IdArticulo) FROM V_MA_ARTICULOS ORDER BY Costo DESC", {}, "1006;1001"},
        {"db.DBO. name, brackets and hints",
         "SELECT COUNT(*) FROM [OSTRANA].DBO.[V_MA_ARTICULOS] WITH (NOLOCK) WHERE [Costo] > 60", {}, "4"},
        {"dbo. name, old hint, N literal", "SELECT COUNT(*) FROM dbo.V_MA_ARTICULOS (NOLOCK) WHERE Descripcion = N'café MOLIDO'",
         {}, "1"},
        {"+ on text", "SELECT LTRIM(IdArticulo) + '-' + Descripcion FROM V_MA_ARTICULOS WHERE IdArticulo = " + a1003, {},
         "1003-Agua Mineral"},
        {"ISNULL", "SELECT ISNULL(Usuario, 'nadie') FROM V_MA_ARTICULOS WHERE IdArticulo = " + IdLiteral("1004"), {},
         "nadie"},
        {"LEN, LTRIM, RTRIM",
         "SELECT LEN(Usuario), LEN(LTRIM(RTRIM(IdArticulo))) FROM V_MA_ARTICULOS WHERE IdArticulo = " + IdLiteral("1006"),
         {}, "4|4"},
        {"SUBSTRING, LEFT, CHARINDEX",
         "SELECT SUBSTRING(Descripcion, 6, 4), LEFT(Descripcion, 4), CHARINDEX('COLA', Descripcion) FROM V_MA_ARTICULOS "
         "WHERE IdArticulo = " + a1001,
         {}, "Cola|Coca|6"},
        {"GETDATE", count + "FhUltimoCosto < GETDATE()", {}, "7"},
        {"CONVERT with a style", "SELECT CONVERT(varchar(10), FhUltimoCosto, 103) FROM V_MA_ARTICULOS WHERE IdArticulo = " + a1003,
         {}, "05/06/2024"},
        {"regional date literal", count + "FhUltimoCosto < '1/6/2024'", {}, "2"},
        {"IF EXISTS with parameters",
         "IF EXISTS (SELECT 1 FROM V_MA_ARTICULOS WHERE IdArticulo = ?) UPDATE V_MA_ARTICULOS SET Costo = ? WHERE "
         "IdArticulo = ? ELSE INSERT INTO V_MA_ARTICULOS (IdArticulo, Costo) VALUES (?, ?)",
         {vb::Variant(Id("1003")), vb::Variant(55.0), vb::Variant(Id("1003")), vb::Variant(Id("1003")), vb::Variant(55.0)},
         "", 1, "SELECT Costo FROM V_MA_ARTICULOS WHERE IdArticulo = " + a1003, "55"},
        {"IF NOT EXISTS with parameters",
         "IF NOT EXISTS (SELECT 1 FROM V_MA_ARTICULOS WHERE IdArticulo = ?) INSERT INTO V_MA_ARTICULOS (IdArticulo, "
         "Descripcion) VALUES (?, ?)",
         {vb::Variant(Id("2000")), vb::Variant(Id("2000")), vb::Variant("Nuevo")}, "", 1,
         "SELECT COUNT(*) FROM V_MA_ARTICULOS", "9"},
        {"DELETE without FROM", "DELETE V_MA_ARTICULOS WHERE Costo < 30", {}, "", 2, "SELECT COUNT(*) FROM V_MA_ARTICULOS",
         "6"},
        {"outer join with a derived table",
         "SELECT LTRIM(a.IdArticulo), ISNULL(s.Cant, 0) FROM V_MA_ARTICULOS a LEFT OUTER JOIN (SELECT IdArticulo, "
         "SUM(Cantidad) AS Cant FROM V_MV_STOCK GROUP BY IdArticulo) s ON s.IdArticulo = a.IdArticulo WHERE a.Costo >= 100 "
         "ORDER BY a.IdArticulo",
         {}, "1001|8;1006|0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir("var-dialect-case");
        auto cn = Fresh(dir);
        // Execute writes the number of changed rows here; starting at -1 makes a count that was
        // not written fail the comparison below.
        long affected = -1;
        try {
            ado::RecordsetPtr rs = cn->Execute(c.sql, c.params, &affected);
            // An empty rows in the case stands for a closed recordset, so it is compared with the
            // marker Rows gives for one. An open result without rows would therefore fail.
            EXPECT_EQ(Rows(*rs), c.rows.empty() ? "<no rows>" : c.rows);
        } catch (const vb::RuntimeError& e) {
            ADD_FAILURE() << e.Number() << " " << e.Description();
            // After an error the changed rows and the follow-up query mean nothing, so the loop
            // goes on to the next case and still reports the rest.
            continue;
        }
        if (c.affected >= 0) {
            EXPECT_EQ(affected, c.affected);
        }
        if (!c.check.empty()) {
            // The follow-up runs on the same connection and so passes through the translation as
            // well.
            ado::RecordsetPtr rs = cn->Execute(c.check);
            EXPECT_EQ(Rows(*rs), c.checked);
        }
    }
}

TEST_F(DialectOnSchemaTest, TextThatIsNoDateIsRefusedNextToADateColumn) {
    testing_support::TempDir dir("var-dialect-case");
    auto cn = Fresh(dir);
    // One text is no date at all, one has a day that February lacks and one has a month 13.
    for (const char* text : {"'mañana'", "'31/02/2024'", "'2024-13-01'"}) {
        SCOPED_TRACE(text);
        try {
            // Compared as plain text these would give a count without complaint: '2024-13-01'
            // sorts before '2025-01-01', so one row would match. The test wants an error instead.
            cn->Execute("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE FhUltimoCosto >= " + std::string(text));
            ADD_FAILURE() << "compared as text";
        } catch (const vb::RuntimeError& e) {
            EXPECT_EQ(e.Number(), ado::err::CantConvertValue);
            // The thrown number is the one the program sees; the server's own number, 241, is kept
            // in the connection's error list.
            EXPECT_EQ(cn->Errors()[0].NativeError(), 241);
        }
    }
}

TEST_F(DialectOnSchemaTest, AVariableIsAnErrorNotADroppedStatement) {
    testing_support::TempDir dir("var-dialect-case");
    auto cn = Fresh(dir);
    // The SET comes first, so its error has to end the batch before the UPDATE is reached.
    EXPECT_EQ(testing_support::ErrorOf([&] { cn->Execute("SET @c = 5\nUPDATE V_MA_ARTICULOS SET Costo = 5"); }),
              vb::err::SyntaxError);
    // No row of kRows costs 5, so a count of 0 shows that the UPDATE did not run.
    EXPECT_EQ(Rows(*cn->Execute("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE Costo = 5")), "0");
}

}  // namespace
