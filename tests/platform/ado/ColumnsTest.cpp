// Columns of a result found by name through their index: the same column a
// search one by one finds, also for names that differ only in case, repeat,
// or are left out; and results that share their columns stay apart once one
// of them changes a column.

#include <gtest/gtest.h>

#include "AdoFixture.h"
#include "ado/Provider.h"
#include "ado/SqlTokens.h"

using adotest::Engine;
using adotest::TempDatabases;
using ado::detail::ColumnMeta;
using ado::detail::Columns;

namespace {

long SearchOneByOne(const std::vector<ColumnMeta>& list, const std::string& name) {
    for (size_t i = 0; i < list.size(); ++i)
        if (ado::detail::EqualNoCase(list[i].name, name)) return static_cast<long>(i);
    return -1;
}

ColumnMeta Named(std::string name) {
    ColumnMeta c;
    c.name = std::move(name);
    return c;
}

}  // namespace

TEST(ColumnsTest, IndexFindsWhatASearchOneByOneFinds) {
    std::vector<ColumnMeta> list;
    for (const char* n : {"IdArticulo", "Descripcion", "PRECIO1", "precio1", "Precio1", "", "a", "A", "Ñandú", "ñandú",
                          "x y", "Código", "CÓDIGO", "_", "Descripcion"})
        list.push_back(Named(n));
    for (int i = 0; i < 200; ++i) list.push_back(Named("C" + std::to_string(i % 150)));   // more than one probe each
    const Columns columns(list);
    std::vector<std::string> names;
    for (const auto& c : list) names.push_back(c.name);
    for (const char* n : {"IDARTICULO", "idarticulo", "descripcion", "PRECIO", "precio10", "Ñandú", "ÑANDÚ", "código",
                          "c", "C150", "c149", "C0 ", " C0", "Desc", "zz"})
        names.push_back(n);
    for (const std::string& name : names) EXPECT_EQ(columns.indexOf(name), SearchOneByOne(list, name)) << name;
    EXPECT_EQ(Columns().indexOf("x"), -1);
    EXPECT_EQ(Columns(std::vector<ColumnMeta>{}).indexOf(""), -1);
}

TEST(ColumnsTest, AChangedCopyLeavesTheSharedColumnsAlone) {
    const Columns shared({Named("Costo"), Named("Stock")});
    EXPECT_EQ(shared.indexOf("stock"), 1);
    Columns copy = shared;
    copy.edit(1).name = "Existencia";
    copy.edit(0).type = ado::adCurrency;
    EXPECT_EQ(copy.indexOf("existencia"), 1);
    EXPECT_EQ(copy.indexOf("stock"), -1);
    EXPECT_EQ(shared.indexOf("stock"), 1);
    EXPECT_EQ(shared.indexOf("existencia"), -1);
    EXPECT_EQ(shared[1].name, "Stock");
    EXPECT_NE(shared[0].type, ado::adCurrency);
    // No longer shared: changed in place, after a look-up by name.
    copy.edit(0).name = "Precio";
    EXPECT_EQ(copy.indexOf("precio"), 0);
    EXPECT_EQ(copy.indexOf("costo"), -1);
}

// Results of one compiled statement share their columns; a column typed
// from its values changes only its own result's copy.
TEST(ColumnsTest, ResultsOfOneStatementKeepTheirOwnColumns) {
    TempDatabases dbs;
    dbs.Create("OSTRANA");
    ado::Connection cn;
    cn.Open(dbs.ConnectionStringFor(Engine::Sqlite));
    const std::string sql =
        "SELECT a.Descripcion, r.Descripcion, ? AS Valor FROM MA_ARTICULOS a JOIN TA_RUBROS r ON r.Codigo = a.IdRubro";
    auto texts = cn.Execute(sql, {vb::Variant("uno")});
    auto numbers = cn.Execute(sql, {vb::Variant(int32_t(7))});
    ASSERT_FALSE(texts->Eof());
    ASSERT_FALSE(numbers->Eof());
    EXPECT_EQ(texts->Fields("DESCRIPCION").Value(), texts->Fields(0L).Value());
    EXPECT_EQ(texts->Fields("valor").Type(), ado::adVarChar);
    EXPECT_EQ(numbers->Fields("VALOR").Type(), ado::adInteger);
    EXPECT_EQ(numbers->Fields("Valor").Value().toLong(), 7);
    EXPECT_EQ(texts->Fields("Valor").Value(), vb::Variant("uno"));
}
