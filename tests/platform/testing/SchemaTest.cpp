/*
 * Builds empty databases from the SQL schema folders and inspects them through SQLite's own
 * catalogue. The parameterised tests run once for each kind of database and check the declared
 * column types, collations, length checks and view keys. The remaining tests cover the builder
 * itself: replacing an old file, and reporting a failing statement without leaving a half-built
 * database behind.
 */
#include "testing/SchemaLoader.h"
#include "testing/SqliteFile.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

namespace testing_support {

// Lets googletest print the parameter by name. It is found through argument-dependent lookup,
// which does not look into the unnamed namespace, so it stands before that opens.
void PrintTo(DatabaseKind kind, std::ostream* os) {
    *os << (kind == DatabaseKind::Main ? "Main" : kind == DatabaseKind::PointOfSale ? "PointOfSale" : "Statistics");
}

namespace {

std::string Upper(std::string s) {
    // std::toupper is undefined for negative values, hence the cast to unsigned char for
    // characters beyond ASCII.
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Leaves out SQLite's internal objects, whose names begin with sqlite, since the schema does not
// declare them.
std::vector<std::string> Names(SqliteFile& db, const char* type) {
    std::vector<std::string> names;
    for (const auto& row : db.Query(std::string("SELECT name FROM sqlite_master WHERE type = '") + type +
                                    "' AND name NOT LIKE 'sqlite%' ORDER BY name"))
        names.push_back(*row[0]);
    return names;
}

struct Column {
    std::string name;
    std::string type;
};

std::vector<Column> Columns(SqliteFile& db, const std::string& table) {
    std::vector<Column> columns;
    // table_info returns the position, name and declared type in that order. A null type becomes
    // an empty string, which the type check then rejects for a table.
    for (const auto& row : db.Query("PRAGMA table_info(\"" + table + "\")"))
        columns.push_back({*row[1], row[2] ? Upper(*row[2]) : std::string()});
    return columns;
}

class SchemaTest : public ::testing::TestWithParam<DatabaseKind> {
protected:
    void SetUp() override {
        BuildDatabase(dir_ / "db.db", GetParam(), false);
        db_ = std::make_unique<SqliteFile>(dir_ / "db.db");
    }
    // Declared before db_ so that it is destroyed after it: the connection closes before the
    // folder is removed.
    TempDir dir_;
    std::unique_ptr<SqliteFile> db_;
};

// The provider maps declared types to ADO types (REAL would read as single
// precision) and enforces lengths: only these spellings may appear, and every
// limited text column checks its length so statements cannot exceed it.
TEST_P(SchemaTest, DeclaresOnlyServerTypesAndCollatesEveryTextColumn) {
    // regex_match must cover the whole type, so a VARCHAR without a length fails.
    const std::regex known(R"(VARCHAR\(\d+\)|CHAR\(\d+\)|MONEY|FLOAT|DATETIME|BIT|INT|SMALLINT|INTEGER|TEXT|IMAGE)");
    const std::regex limited(R"((?:VAR)?CHAR\((\d+)\))");
    for (const auto& table : Names(*db_, "table")) {
        // table_info tells neither collation nor checks, so those are read from the CREATE text,
        // which SQLite keeps.
        const std::string create = db_->Scalar("SELECT sql FROM sqlite_master WHERE name = '" + table + "'");
        for (const auto& column : Columns(*db_, table)) {
            SCOPED_TRACE(table + "." + column.name);
            EXPECT_TRUE(std::regex_match(column.type, known)) << column.type;
            if (column.type.find("CHAR") == std::string::npos && column.type != "TEXT") continue;
            // Relies on the schema files writing each column at the start of its own line. The
            // blank required after the name keeps Precio from matching Precio1.
            const std::regex definition("\\n\\s*\"?" + column.name + "\"?\\s+[^\\n]*", std::regex::icase);
            std::smatch line;
            ASSERT_TRUE(std::regex_search(create, line, definition));
            EXPECT_NE(line.str().find("COLLATE CI_AS"), std::string::npos) << line.str();
            std::smatch size;
            if (std::regex_match(column.type, size, limited)) {
                // A VARCHAR(10) column Codigo must carry CHECK (length(Codigo) <= 10).
                EXPECT_NE(line.str().find("CHECK (length(" + column.name + ") <= " + size[1].str() + ")"),
                          std::string::npos)
                    << line.str();
            }
        }
    }
}

TEST_P(SchemaTest, EveryViewNamesKeyColumnsItHas) {
    const auto views = Names(*db_, "view");
    // Together with the lookup of each view below, equal counts rule out entries for views that do
    // not exist.
    EXPECT_EQ(db_->Scalar("SELECT count(*) FROM ado_view_keys"), std::to_string(views.size()));
    for (const auto& view : views) {
        SCOPED_TRACE(view);
        const std::string keys = db_->Scalar("SELECT key_columns FROM ado_view_keys WHERE view_name = '" + view + "'");
        ASSERT_FALSE(keys.empty());
        std::set<std::string> columns;
        for (const auto& column : Columns(*db_, view)) columns.insert(Upper(column.name));
        size_t start = 0;
        // Splits the list at its commas without trimming. A trailing comma leaves an empty last
        // key, which the <= still lets through to be checked and fail.
        while (start <= keys.size()) {
            const size_t comma = keys.find(',', start);
            const std::string key = keys.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            EXPECT_TRUE(columns.count(Upper(key))) << key;
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
}

// A new kind must be added to this list, to the switch and to PrintTo; googletest rejects the
// empty name returned after the switch.
INSTANTIATE_TEST_SUITE_P(Kinds, SchemaTest,
                         ::testing::Values(DatabaseKind::Main, DatabaseKind::PointOfSale, DatabaseKind::Statistics),
                         [](const auto& info) {
                             switch (info.param) {
                             case DatabaseKind::Main: return std::string("Main");
                             case DatabaseKind::PointOfSale: return std::string("PointOfSale");
                             case DatabaseKind::Statistics: return std::string("Statistics");
                             }
                             return std::string();
                         });

// Both databases read their settings with the same statements.
TEST(Schema, StatisticsSettingsTableMatchesTheMainOne) {
    TempDir dir;
    BuildDatabase(dir / "main.db", DatabaseKind::Main, false);
    BuildDatabase(dir / "stats.db", DatabaseKind::Statistics, false);
    SqliteFile main(dir / "main.db");
    SqliteFile stats(dir / "stats.db");
    const auto a = main.Query("PRAGMA table_info(TA_CONFIGURACION)");
    const auto b = stats.Query("PRAGMA table_info(TA_CONFIGURACION)");
    // Compares whole rows, so position, type, nullability, default and key must agree as well as
    // the names.
    EXPECT_EQ(a, b);
}

TEST(Schema, ReplacesAnExistingFileWithAFreshDatabase) {
    TempDir dir;
    {
        // The inner block closes the stream, so the text is on disk before the build starts.
        std::ofstream old(dir / "db.db");
        old << "not a database";
    }
    BuildDatabase(dir / "db.db", DatabaseKind::Statistics, false);
    SqliteFile db(dir / "db.db");
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM TA_CONFIGURACION"), "0");
}

TEST(Schema, AFailingStatementNamesFileAndLineAndLeavesNoFile) {
    TempDir dir;
    std::filesystem::create_directories(dir / "schema" / "x");
    {
        std::ofstream sql(dir / "schema" / "x" / "10_bad.sql");
        sql << "CREATE TABLE a (b INT);\n\n-- comment\nINSERT INTO missing VALUES (1);\n";
    }
    try {
        BuildDatabase(dir / "db.db", dir / "schema", {"x"}, false);
        // FAIL returns from the test without throwing, so the catch below does not see it.
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("10_bad.sql:4"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "db.db"));
    // A schema folder that does not exist must be an error, not an empty database.
    EXPECT_THROW(BuildDatabase(dir / "db.db", dir / "schema", {"nothere"}, false), std::runtime_error);
}

}  // namespace
}  // namespace testing_support
