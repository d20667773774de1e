/*
 * Builds the demo data folder once for the whole suite, then checks the resulting SQLite databases
 * with plain SQL: row counts, code alignment, references, derived costs, writable views and stored
 * passwords. The tests reach the shared files through set_, and those that write work on a copy of
 * their own, so the shared set stays as built and the order of the tests does not matter. Most
 * checks are tables of queries run in a loop, where SCOPED_TRACE names the query that failed.
 */
#include "testing/DemoData.h"
#include "testing/SchemaLoader.h"
#include "testing/SqliteFile.h"
#include "testing/TempDir.h"
#include "suite/ClsUtilidades.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <memory>

namespace testing_support {
namespace {

// The static members live as long as the suite, while scratch_ is new for each test because
// googletest makes a fresh fixture object every time.
class DemoDataTest : public ::testing::Test {
protected:
    // Googletest calls this once, before the suite's first test. The temporary folder must exist
    // first, since the demo folder is built inside it.
    static void SetUpTestSuite() {
        dir_ = new TempDir("var-demo");
        set_ = new DemoDataSet(BuildDemoDataFolder(dir_->Path() / "datos", TestSchemaDir()));
    }
    // The reverse order of the set-up: the description of the files goes first, then the folder
    // that holds them, which dir_ removes from disk.
    static void TearDownTestSuite() {
        delete set_;
        delete dir_;
    }
    // A writable copy of the main database, so that tests that write do not
    // disturb the others.
    std::unique_ptr<SqliteFile> CopyOfMain() {
        const auto copy = scratch_ / "main.db";
        // copy_file without options refuses to overwrite, so a second call in the same test would
        // throw instead of handing out a database already written to.
        std::filesystem::copy_file(set_->MainFile(), copy);
        return std::make_unique<SqliteFile>(copy);
    }
    // Right-aligns an article number to the 25 characters in which the tables store it: 1001
    // becomes 21 blanks followed by "1001". An int prints as at most 11 characters, so the
    // subtraction cannot wrap below zero.
    static std::string Id(int number) {
        std::string id = std::to_string(number);
        return std::string(25 - id.size(), ' ') + id;
    }

    // Pointers, so that the build runs in SetUpTestSuite and not during static initialisation.
    static TempDir* dir_;
    static DemoDataSet* set_;
    TempDir scratch_;
};

TempDir* DemoDataTest::dir_ = nullptr;
DemoDataSet* DemoDataTest::set_ = nullptr;

TEST_F(DemoDataTest, BuildsEveryDatabaseAndTheMap) {
    ASSERT_EQ(set_->sources.size(), 9u);
    for (const auto& source : set_->sources) {
        SCOPED_TRACE(source.database);
        EXPECT_EQ(source.server, kDemoServer);
        EXPECT_EQ(source.file, DatabaseFile(set_->folder, source.database));
        EXPECT_TRUE(std::filesystem::exists(source.file));
    }
    // If the map cannot be opened both strings stay empty, and substr(0, 1) of an empty string is
    // empty too, so the test fails on the comparisons and not with an exception.
    std::ifstream map(set_->dataSourceMap);
    std::string first, line;
    std::getline(map, first);
    std::getline(map, line);
    // The map opens with a comment line, and the first section must follow directly on the second
    // line.
    EXPECT_EQ(first.substr(0, 1), ";");
    EXPECT_EQ(line, "[LOCAL]");
}

TEST_F(DemoDataTest, MainDatabaseHoldsTheDemoRows) {
    SqliteFile db(set_->MainFile());
    // Expected values are text because Scalar returns text. The price table is asked for list type
    // 'V' and the view for 'v', and both must give 304, the number of articles.
    const struct { const char* query; const char* expected; } counts[] = {
        {"SELECT count(*) FROM V_MA_ARTICULOS", "304"},
        {"SELECT count(*) FROM V_MA_ARTICULOS WHERE Suspendido = 1", "13"},
        {"SELECT count(*) FROM V_MA_ARTICULOS WHERE trim(IdArticulo) LIKE 'EXT-%'", "30"},
        {"SELECT count(*) FROM V_MA_ARTICULOS WHERE ActualizaCosto = 1", "4"},
        {"SELECT count(DISTINCT IdArticulo) FROM V_MA_INSUMOS", "4"},
        {"SELECT count(DISTINCT IdFamilia) FROM V_MA_ARTICULOS", "9"},
        {"SELECT count(DISTINCT IdTipo) FROM V_MA_ARTICULOS", "10"},
        {"SELECT count(DISTINCT CuentaProveedor) FROM V_MA_ARTICULOS", "5"},
        {"SELECT count(*) FROM V_MA_PRECIOSCAB WHERE TipoLista = 'V'", "2"},
        {"SELECT count(*) FROM V_MA_PRECIOSCAB WHERE TipoLista = 'C'", "1"},
        {"SELECT count(*) FROM V_MA_PRECIOS WHERE IdLista = '   1' AND TipoLista = 'V'", "304"},
        {"SELECT count(*) FROM VT_MA_PRECIOS_ARTICULOS WHERE IdLista = '   1' AND TipoLista = 'v'", "304"},
        {"SELECT count(*) FROM V_TA_POLITICAPRECIOS", "3"},
        {"SELECT count(*) FROM TA_MONEDAS", "5"},
        {"SELECT count(*) FROM TA_COTIZACION", "18"},
        {"SELECT count(*) FROM V_TA_TPV WHERE Internet = 0 AND Baja = 0", "2"},
        {"SELECT count(*) FROM V_TA_CAJAS", "2"},
        {"SELECT count(*) FROM V_TA_UNIDADNEGOCIO", "2"},
        {"SELECT Administrador FROM TA_USUARIOS WHERE Nombre = 'admin'", "1"},
        {"SELECT Administrador FROM TA_USUARIOS WHERE Nombre = 'VENDEDOR'", "0"},
        {"SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'piva'", "21"},
        {"SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'CantidadDecimales'", "2"},
        {"SELECT count(*) FROM SS_MA_CUENTAS WHERE TipoVista = 'CO'", "0"},
    };
    for (const auto& c : counts) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(db.Scalar(c.query), c.expected);
    }
}

TEST_F(DemoDataTest, CodesAreStoredAlignedAndReferToTheirTables) {
    SqliteFile db(set_->MainFile());
    // Each query counts the offending rows, so zero means that the rule holds. A null code slips
    // through the length checks, because a comparison with null is not true, but a null IdRubro,
    // IdTipo or IdUnidad finds no partner row and is counted by the NOT EXISTS queries.
    const char* zeroCounts[] = {
        "SELECT count(*) FROM V_MA_ARTICULOS WHERE length(IdArticulo) <> 25 OR substr(IdArticulo, 1, 1) <> ' '",
        "SELECT count(*) FROM V_MA_ARTICULOS WHERE CodigoBarra IS NOT NULL AND length(CodigoBarra) <> 25",
        "SELECT count(*) FROM V_MA_ARTICULOS WHERE length(IdRubro) <> 4 OR length(IdTipo) <> 4 OR length(IdUnidad) <> 4",
        "SELECT count(*) FROM V_MA_PRECIOS WHERE length(IdLista) <> 4",
        "SELECT count(*) FROM V_MA_ARTICULOS a WHERE NOT EXISTS (SELECT 1 FROM V_TA_RUBROS r WHERE r.IdRubro = a.IdRubro)",
        "SELECT count(*) FROM V_MA_ARTICULOS a WHERE NOT EXISTS (SELECT 1 FROM V_TA_TIPOARTICULO t WHERE t.IdTipo = a.IdTipo)",
        "SELECT count(*) FROM V_MA_ARTICULOS a WHERE NOT EXISTS (SELECT 1 FROM V_TA_UNIDAD u WHERE u.IdUnidad = a.IdUnidad)",
        "SELECT count(*) FROM V_MA_ARTICULOS a WHERE NOT EXISTS (SELECT 1 FROM V_TA_FAMILIAS f WHERE f.IdFamilia = a.IdFamilia)",
        "SELECT count(*) FROM V_MA_ARTICULOS a WHERE NOT EXISTS (SELECT 1 FROM VT_PROVEEDORES p WHERE p.Codigo = a.CuentaProveedor)",
        "SELECT count(*) FROM V_MA_INSUMOS i WHERE NOT EXISTS (SELECT 1 FROM V_MA_ARTICULOS a WHERE a.IdArticulo = i.IdArticuloInsumo)",
        "SELECT count(*) FROM V_MA_ARTICULOS WHERE Costo <= 0 OR Precio1 <= Costo",
    };
    for (const char* query : zeroCounts) {
        SCOPED_TRACE(query);
        EXPECT_EQ(db.Scalar(query), "0");
    }
}

// The composed articles start at the cost their recipes give (grams through
// the unit equivalences).
TEST_F(DemoDataTest, ComposedArticlesCostWhatTheirRecipesCost) {
    SqliteFile db(set_->MainFile());
    // Reads a stored cost by the padded code. std::stod throws on text that holds no number, which
    // ends the test as a failure.
    auto cost = [&](int id) { return std::stod(db.Scalar("SELECT Costo FROM V_MA_ARTICULOS WHERE IdArticulo = '" + Id(id) + "'")); };
    // The tolerance lets the stored cost differ from the sum by one cent of rounding, with a
    // little room for floating point.
    EXPECT_NEAR(cost(9001), cost(1004) + cost(1003) + 2 * cost(1007) + 2 * cost(1011), 0.011);
    // The factors are the quantities expressed in the unit each ingredient's cost refers to, so
    // 0.25 takes a quarter of that cost.
    EXPECT_NEAR(cost(9002), cost(1008) * 0.25 + cost(1009) * 0.2 + cost(1010) * 0.5, 0.011);
    // 9001 is itself composed, so its cost has to be settled before that of 9003.
    EXPECT_NEAR(cost(9003), cost(9001) + 2 * cost(1015), 0.011);
    // Ten times the stored cost of 9003, not of an unrounded one: with 10.00 stored the result
    // must be 100.00, whereas multiplying 10.004 would give 100.04 and fail.
    EXPECT_NEAR(cost(9004), 10 * cost(9003), 0.011);
}

TEST_F(DemoDataTest, ListViewWritesTheListRowOnly) {
    auto db = CopyOfMain();
    // The same condition selects the row in the view and in the table below it, so both must
    // expose these three columns.
    const std::string key = "IdLista = '   1' AND TipoLista = 'V' AND IdArticulo = '" + Id(1001) + "'";
    // Read before the update, to show afterwards that the article's own price did not follow the
    // list's.
    const std::string before = db->Scalar("SELECT Precio1 FROM V_MA_ARTICULOS WHERE IdArticulo = '" + Id(1001) + "'");
    db->Execute("UPDATE VT_MA_PRECIOS_ARTICULOS SET Precio1 = 999.99, Utilidad = 12.5, Usuario = 'ADMIN', "
                "DesdeTrigger = 0 WHERE " + key);
    // Precio2 is not in the UPDATE, so Precio2 > 0 shows that the view's write left a column it
    // was not given intact.
    const auto row = db->Query("SELECT Precio1, Utilidad, Usuario, DesdeTrigger, Precio2 > 0 FROM V_MA_PRECIOS WHERE " + key);
    // Stops here when no row came back, since row[0] would then be out of range.
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0], (Row{"999.99", "12.5", "ADMIN", "0", "1"}));
    EXPECT_EQ(db->Scalar("SELECT Precio1 FROM V_MA_ARTICULOS WHERE IdArticulo = '" + Id(1001) + "'"), before);
    // Counts over the whole table, so a write that reached other articles or lists would give more
    // than 1.
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM V_MA_PRECIOS WHERE Precio1 = 999.99"), "1");
}

// A list run filters the view by the article master's columns and its list
// condition, as the filter dialog writes them.
TEST_F(DemoDataTest, ListViewTakesTheArticleFilter) {
    SqliteFile db(set_->MainFile());
    const std::string filtered = db.Scalar(
        "SELECT count(*) FROM VT_MA_PRECIOS_ARTICULOS WHERE idfamilia in ('0101') AND ltrim(IdTipo) in ('3') "
        "AND CUENTAPROVEEDOR in ('PR003') AND IDLISTA = '   1' AND TIPOLISTA = 'V'");
    // The same selection made on the article table with the stored, padded type code '   3', where
    // the filter above trims the column and compares with '3'.
    const std::string direct = db.Scalar(
        "SELECT count(*) FROM V_MA_ARTICULOS WHERE IdFamilia = '0101' AND IdTipo = '   3' AND CuentaProveedor = 'PR003'");
    // Without this, two empty results would count as agreement.
    EXPECT_NE(direct, "0");
    EXPECT_EQ(filtered, direct);
}

TEST_F(DemoDataTest, CustomersWrittenThroughTheirViewLandInTheAccounts) {
    auto db = CopyOfMain();
    db->Execute("INSERT INTO VT_CLIENTES (Codigo, Razon_Social, Dada_De_Baja) VALUES ('CL900', 'NUEVO CLIENTE', 0)");
    // The INSERT does not name TipoVista, so the 'CL' has to come from the view. Asking for
    // 'cl900' also needs the column to compare without regard to case.
    EXPECT_EQ(db->Scalar("SELECT TipoVista || '|' || Descripcion FROM MA_CUENTAS WHERE Codigo = 'cl900'"), "CL|NUEVO CLIENTE");
    db->Execute("UPDATE VT_CLIENTES SET Dada_De_Baja = 1 WHERE Codigo = 'CL900'");
    EXPECT_EQ(db->Scalar("SELECT Dada_De_Baja FROM MA_CUENTAS WHERE Codigo = 'CL900'"), "1");
    db->Execute("DELETE FROM VT_CLIENTES WHERE Codigo = 'CL900'");
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM MA_CUENTAS WHERE Codigo = 'CL900'"), "0");
}

// Stored passwords are the demo passwords in the suite library's encoding
// (a stored text that does not decode comes back unchanged, so both ways are
// checked).
TEST_F(DemoDataTest, UsersCarryTheirEncodedDemoPasswords) {
    SqliteFile db(set_->MainFile());
    const suite::ClsUtilidades util;
    const struct { const char* user; const char* password; } users[] = {
        {kDemoAdminUser, kDemoAdminPassword}, {kDemoRestrictedUser, kDemoRestrictedPassword}};
    for (const auto& u : users) {
        SCOPED_TRACE(u.user);
        const std::string stored =
            db.Scalar(std::string("SELECT PassWord FROM TA_USUARIOS WHERE Nombre = '") + u.user + "'");
        EXPECT_EQ(util.DecodificaTexto(stored), u.password);
        // Comparing with a fresh encoding works only while CodificaTexto gives the same text each
        // time for the same input.
        EXPECT_EQ(stored, util.CodificaTexto(u.password));
    }
}

TEST_F(DemoDataTest, SatelliteDatabasesHoldTheirOwnRows) {
    SqliteFile stats(set_->StatisticsFile());
    EXPECT_EQ(stats.Scalar("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'TimeOut' AND Grupo = 'BaseDeDatos'"), "30");
    EXPECT_EQ(stats.Scalar("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'grdbname'"), kDemoStatisticsDatabase);

    SqliteFile main(set_->MainFile());
    // Every point of sale must be registered exactly once in the main database and hold as many
    // articles as it does.
    for (const char* database : kDemoPointOfSaleDatabases) {
        SCOPED_TRACE(database);
        EXPECT_EQ(main.Scalar(std::string("SELECT count(*) FROM V_TA_TPV WHERE Dbname = '") + database + "'"), "1");
        SqliteFile pos(DatabaseFile(set_->folder, database));
        EXPECT_EQ(pos.Scalar("SELECT count(*) FROM V_MA_ARTICULOS"), "304");
        // sqlite_master lists tables and views alike, so V_TA_TPV may exist here as neither.
        EXPECT_EQ(pos.Scalar("SELECT count(*) FROM sqlite_master WHERE name = 'V_TA_TPV'"), "0");
    }
}

// The retail variant sends its changes to its own points of sale and group
// server, which start with its prices.
TEST_F(DemoDataTest, TheRetailVariantHasPointsOfSaleOfItsOwn) {
    SqliteFile retail(DatabaseFile(set_->folder, kDemoRetailDatabase));
    EXPECT_EQ(retail.Scalar("SELECT group_concat(Dbname, ',') FROM V_TA_TPV WHERE Baja = 0"), "POS1_RETAIL,POS2_RETAIL");
    EXPECT_EQ(retail.Scalar("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'GRP_Base'"), kDemoRetailGroupDatabase);
    // Joins the prices of all articles into one text, so a single comparison covers every row and
    // also the order in which they are read. Printing two decimals keeps differences in how
    // numbers are stored out of it.
    const std::string precios = "SELECT group_concat(printf('%.2f %.2f %.2f', Costo, Precio1, Precio4), ',') "
                                "FROM V_MA_ARTICULOS";
    std::vector<std::string> bases(std::begin(kDemoRetailPointOfSaleDatabases), std::end(kDemoRetailPointOfSaleDatabases));
    // The group server must hold the same prices, so it goes through the same loop.
    bases.push_back(kDemoRetailGroupDatabase);
    for (const auto& base : bases) {
        SCOPED_TRACE(base);
        SqliteFile pos(DatabaseFile(set_->folder, base));
        EXPECT_EQ(pos.Scalar(precios), retail.Scalar(precios));
    }
    SqliteFile main(set_->MainFile());
    // The main database's prices must differ, or the equalities above could not tell a copy of the
    // retail prices from a copy of the main ones.
    EXPECT_NE(main.Scalar(precios), retail.Scalar(precios));
}

// A retail shop's prices: the supplier's list price, less its discounts, plus
// freight and insurance, is the stored cost (to the cent), and every article
// and list row sells above it.
TEST_F(DemoDataTest, RetailCostsFollowFromTheSupplierListAndStayBelowThePrices) {
    SqliteFile retail(DatabaseFile(set_->folder, kDemoRetailDatabase));
    // Here Precio1 is the supplier's list price and Precio4 a selling price. With Precio1 100,
    // Dto1 10, Dto2 5, no FhDtoDesde and additions of 2 and 1, the cost must be 100 * 0.9 * 0.95 +
    // 2 + 1 = 88.50. Dividing by 100.0 matters, as SQLite would cut 10 / 100 to 0 for integers. A
    // Precio5 of zero is allowed, but a positive one must exceed the cost.
    const char* zeroCounts[] = {
        "SELECT count(*) FROM V_MA_ARTICULOS WHERE abs(Precio1 * (1 - Dto1 / 100.0) * (1 - Dto2 / 100.0) "
        "* (CASE WHEN FhDtoDesde IS NULL THEN 1 ELSE 1 - Dto4 / 100.0 END) + Precio2 + Precio3 - Costo) > 0.011",
        "SELECT count(*) FROM V_MA_ARTICULOS WHERE Costo <= 0 OR Precio4 <= Costo OR Precio1 <= 0 "
        "OR Precio2 > Costo * 0.05 OR Precio3 > Costo * 0.05 OR (Precio5 > 0 AND Precio5 <= Costo)",
        "SELECT count(*) FROM V_MA_PRECIOS WHERE TipoLista = 'V' AND Precio4 <= Costo",
    };
    for (const char* query : zeroCounts) {
        SCOPED_TRACE(query);
        EXPECT_EQ(retail.Scalar(query), "0");
    }
    // Shows that the formula above is tried on rows with discounts and additions, not only on rows
    // where those are zero. The last query gives an article code, not a count.
    const struct { const char* query; const char* expected; } cases[] = {
        {"SELECT count(*) FROM V_MA_ARTICULOS WHERE Dto1 > 0 OR Dto2 > 0 OR Dto4 > 0", "16"},
        {"SELECT count(*) FROM V_MA_ARTICULOS WHERE Precio2 > 0", "61"},
        {"SELECT trim(IdArticulo) FROM V_MA_ARTICULOS WHERE PorcSeguro <> 0 AND Precio3 > 0", "1005"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(retail.Scalar(c.query), c.expected);
    }
}

}  // namespace
}  // namespace testing_support
