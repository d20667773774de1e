// The demo databases as the program sees them: opened through the database
// layer, whose CI_AS and error mapping must agree with the fixtures that
// built the files.

#include "ado/Connection.h"
#include "ado/DataSources.h"
#include "ado/Recordset.h"
#include "ado/Types.h"
#include "runtime/Errors.h"
#include "testing/DemoData.h"
#include "testing/SchemaLoader.h"
#include "testing/SqliteFile.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_support {
namespace {

namespace fs = std::filesystem;

std::string Id(const std::string& code) { return std::string(code.size() < 25 ? 25 - code.size() : 0, ' ') + code; }

// The number a call raised; 0 when it raised nothing.
template <class F>
long ErrorNumberOf(F&& f) {
    try {
        f();
    } catch (const vb::RuntimeError& e) {
        return e.Number();
    }
    return 0;
}

class AdoOnDemoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pristine_ = new TempDir("var-demo");
        BuildDemoDataFolder(pristine_->Path(), TestSchemaDir());
    }
    static void TearDownTestSuite() {
        delete pristine_;
        pristine_ = nullptr;
    }
    // Each test writes to its own copy of the main database.
    void SetUp() override {
        const fs::path file = DatabaseFile(dir_.Path(), kDemoMainDatabase);
        fs::copy_file(DatabaseFile(pristine_->Path(), kDemoMainDatabase), file);
        WriteDataSourceMap(dir_ / kDataSourceMapName, {{kDemoServer, kDemoMainDatabase, file}});
        ado::DataSources::SetPath((dir_ / kDataSourceMapName).string());
        cn_.Open(std::string("PROVIDER=SQLOLEDB;Server=") + kDemoServer + ";Database=" + kDemoMainDatabase +
                 ";UId=sa;Pwd=demo;");
    }
    void TearDown() override {
        if (cn_.State() != ado::adStateClosed) cn_.Close();
        ado::DataSources::SetPath("");
    }
    std::string Scalar(const std::string& sql) { return cn_.Execute(sql)->Fields(0L).Value().toString(); }
    fs::path MainFile() const { return DatabaseFile(dir_.Path(), kDemoMainDatabase); }

    static TempDir* pristine_;
    TempDir dir_;
    ado::Connection cn_;
};

TempDir* AdoOnDemoTest::pristine_ = nullptr;

// Rows written through the layer land in the indexes the fixtures built; a
// comparison that differed between the two (accented capitals folded by one
// and not the other) would leave the indexes out of order.
TEST_F(AdoOnDemoTest, AccentedCapitalsKeepTheFixtureBuiltIndexesSound) {
    const char* descriptions[] = {"ÁRBOL", "árbol  ", "Łódź", "ŁÓDŹ", "łódź", "ÑANDÚ", "ñandú", "Œuvre", "Ÿ", "ÿ"};
    int n = 0;
    for (const char* description : descriptions)
        cn_.Execute("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro) VALUES (?, ?, '   1')",
                    {vb::Variant(Id(std::string("ACC-") + description + std::to_string(++n))),
                     vb::Variant(std::string(description))});
    cn_.Execute("INSERT INTO V_TA_RUBROS (IdRubro, Descripcion) VALUES ('ŁÓDŹ', 'Łódź')");
    // The key folds: the small letters name the same rubro.
    EXPECT_EQ(ErrorNumberOf([&] { cn_.Execute("INSERT INTO V_TA_RUBROS (IdRubro) VALUES ('łódź')"); }),
              vb::err::IntegrityViolation);
    EXPECT_EQ(cn_.Errors()[0].NativeError(), ado::native::DuplicateKey);

    const struct { const char* value; const char* count; } lookups[] = {
        {"árbol", "2"}, {"ARBOL", "0"}, {"łÓdŹ", "3"}, {"Lodz", "0"}, {"Ñandú", "2"}, {"œUVRE", "1"}, {"ÿ", "2"}};
    for (const auto& l : lookups) {
        SCOPED_TRACE(l.value);
        EXPECT_EQ(cn_.Execute("SELECT count(*) FROM V_MA_ARTICULOS WHERE Descripcion = ?",
                              {vb::Variant(std::string(l.value))})->Fields(0L).Value().toString(),
                  l.count);
    }
    EXPECT_EQ(Scalar("PRAGMA integrity_check"), "ok");
    cn_.Close();

    // The fixtures' own connection finds the same rows through the index
    // and through a full scan.
    SqliteFile db(MainFile());
    EXPECT_EQ(db.Scalar("PRAGMA integrity_check"), "ok");
    for (const auto& l : lookups) {
        SCOPED_TRACE(l.value);
        const std::string where = std::string(" WHERE Descripcion = '") + l.value + "'";
        EXPECT_EQ(db.Scalar("SELECT count(*) FROM V_MA_ARTICULOS INDEXED BY IX_V_MA_ARTICULOS_Descripcion" + where),
                  l.count);
        EXPECT_EQ(db.Scalar("SELECT count(*) FROM V_MA_ARTICULOS NOT INDEXED" + where), l.count);
    }
}

// Declared lengths hold for statements too: the schema's length checks come
// back as the server's truncation error, and nothing is written.
TEST_F(AdoOnDemoTest, OverLongTextsInStatementsAreTruncationErrors) {
    const std::string id = Id("1001");
    const std::string longId(26, '9');
    const struct { std::string sql; std::vector<vb::Variant> parameters; } statements[] = {
        {"INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion) VALUES ('" + longId + "', 'x')", {}},
        {"INSERT INTO V_MA_ARTICULOS (IdArticulo) VALUES (?)", {vb::Variant(longId)}},
        {"UPDATE V_MA_ARTICULOS SET IdArticulo = '" + longId + "' WHERE IdArticulo = '" + id + "'", {}},
        {"UPDATE V_MA_ARTICULOS SET IdRubro = '12345' WHERE IdArticulo = '" + id + "'", {}},
        {"UPDATE V_MA_ARTICULOS SET IdRubro = ? WHERE IdArticulo = ?", {vb::Variant("ABCDE"), vb::Variant(id)}},
        {"INSERT INTO V_TA_RUBROS (IdRubro, Descripcion) VALUES ('12345', 'x')", {}},
        // through a view's INSTEAD OF trigger
        {"UPDATE VT_MA_PRECIOS_ARTICULOS SET Usuario = '" + std::string(51, 'u') + "' WHERE IdArticulo = '" + id + "'",
         {}},
    };
    for (const auto& s : statements) {
        SCOPED_TRACE(s.sql);
        EXPECT_EQ(ErrorNumberOf([&] { cn_.Execute(s.sql, s.parameters); }), ado::err::DataOverflow);
        ASSERT_GE(cn_.Errors().Count(), 1);
        EXPECT_EQ(cn_.Errors()[0].NativeError(), ado::native::Truncation);
        EXPECT_EQ(cn_.Errors()[0].Description(), "String or binary data would be truncated.");
    }
    EXPECT_EQ(Scalar("SELECT count(*) FROM V_MA_ARTICULOS WHERE length(IdArticulo) > 25 OR length(IdRubro) > 4"), "0");
    EXPECT_EQ(Scalar("SELECT count(*) FROM V_TA_RUBROS WHERE IdRubro = '12345'"), "0");
    EXPECT_EQ(Scalar("SELECT count(*) FROM V_MA_PRECIOS WHERE length(Usuario) > 50"), "0");

    // The limit counts characters, not bytes.
    cn_.Execute("UPDATE V_MA_ARTICULOS SET IdRubro = 'ÁÉÍÓ' WHERE IdArticulo = '" + id + "'");
    cn_.Execute("INSERT INTO V_MA_ARTICULOS (IdArticulo) VALUES ('" + std::string(24, ' ') + "Ñ')");
}

TEST_F(AdoOnDemoTest, OverLongTextsInRecordsetUpdatesAreTruncationErrors) {
    ado::Recordset rs;
    rs.Open("SELECT * FROM V_MA_ARTICULOS WHERE IdArticulo = '" + Id("1001") + "'", cn_, ado::adOpenKeyset,
            ado::adLockOptimistic);
    ASSERT_FALSE(rs.Eof());
    const struct { const char* field; std::string value; } edits[] = {
        {"IdArticulo", std::string(26, '9')}, {"IdRubro", "12345"}, {"Moneda", "ÁÉÍÓÚ"}};
    for (const auto& e : edits) {
        SCOPED_TRACE(e.field);
        rs.Fields(e.field).SetValue(e.value);
        EXPECT_EQ(ErrorNumberOf([&] { rs.Update(); }), ado::err::DataOverflow);
        ASSERT_GE(cn_.Errors().Count(), 1);
        EXPECT_EQ(cn_.Errors()[0].NativeError(), ado::native::Truncation);
        rs.CancelUpdate();
    }
    rs.AddNew();
    rs.Fields("IdArticulo").SetValue(std::string(26, '8'));
    EXPECT_EQ(ErrorNumberOf([&] { rs.Update(); }), ado::err::DataOverflow);
    EXPECT_EQ(cn_.Errors()[0].NativeError(), ado::native::Truncation);
    rs.CancelUpdate();
    rs.Close();
    EXPECT_EQ(Scalar("SELECT count(*) FROM V_MA_ARTICULOS WHERE length(IdArticulo) > 25 OR length(IdRubro) > 4 "
                     "OR length(Moneda) > 4"),
              "0");
}

}  // namespace
}  // namespace testing_support
