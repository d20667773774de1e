// Recordsets on both engines: the embedded SQLite provider and the ODBC
// provider through the SQLite ODBC driver, over the same files.

#include "AdoFixture.h"

using adotest::Engine;
using adotest::ErrorNumberOf;
using adotest::Pad;
using adotest::TempDatabases;

namespace {

// GoogleTest builds a new fixture object for each test and engine, and SetUp creates OSTRANA
// again, so a test may change rows, add tables or delete articles without the next one noticing.
// The expected counts and prices rest on that fresh data.
class RecordsetTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        dbs.Create("OSTRANA");
        // Set before any recordset is opened on cn, because recordsets take the cursor location
        // from their connection. The exact counts and positions the tests expect come from a
        // client-side cursor.
        cn.SetCursorLocation(ado::adUseClient);
        cn.Open(dbs.ConnectionStringFor(GetParam()));
    }
    // A second connection, as another workstation.
    std::unique_ptr<ado::Connection> other() {
        // The same connection string as cn, so both reach one database, but through separate
        // connections: what this one writes is a change that an already open recordset of cn has
        // not read.
        auto c = std::make_unique<ado::Connection>();
        c->Open(dbs.ConnectionStringFor(GetParam()));
        return c;
    }
    // Runs a new query, so it shows what the table holds and not the copy of the rows an open
    // recordset keeps. The query must return at least one row, since reading a value without a
    // current row is an error.
    vb::Variant lookup(const std::string& sql) { return cn.Execute(sql)->Fields(0L).Value(); }

    // Declared before cn so that it is destroyed after it: members go in reverse order, and the
    // connection is gone before its databases are.
    TempDatabases dbs;
    ado::Connection cn;
};

}  // namespace

TEST_P(RecordsetTest, MovesOverAClientSideCursor) {
    ado::Recordset rs;
    rs.Open("SELECT * FROM V_MA_ARTICULOS WITH (NOLOCK) ORDER BY IdArticulo", cn, ado::adOpenDynamic,
            ado::adLockOptimistic);
    EXPECT_EQ(rs.State(), ado::adStateOpen);
    // The open asked for adOpenDynamic; a client-side cursor is static whatever was asked, and the
    // recordset reports what it got.
    EXPECT_EQ(rs.CursorType(), ado::adOpenStatic);
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_FALSE(rs.Bof());
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    rs.MoveLast();
    EXPECT_EQ(rs.AbsolutePosition(), 3);
    EXPECT_EQ(rs.Fields("IDARTICULO").Value(), vb::Variant(Pad("A03")));
    rs.MoveNext();
    // One step past the last row is allowed and lands on Eof. There is no row to read there, and a
    // second step forward raises NoCurrentRecord.
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rs.AbsolutePosition(), ado::adPosEOF);
    EXPECT_EQ(ErrorNumberOf([&] { rs.Fields("Costo").Value(); }), vb::err::NoCurrentRecord);
    EXPECT_EQ(ErrorNumberOf([&] { rs.MoveNext(); }), vb::err::NoCurrentRecord);
    rs.MoveFirst();
    // The mirror of the end: from row 1 one step back reaches Bof without an error, and only the
    // next one fails.
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    EXPECT_EQ(ErrorNumberOf([&] { rs.MovePrevious(); }), vb::err::NoCurrentRecord);
    // Positions count from 1, so 2 is A02. Setting a position also brings the cursor back from
    // Bof.
    rs.SetAbsolutePosition(2);
    EXPECT_EQ(rs.Fields("IdArticulo").Value(), vb::Variant(Pad("A02")));
    EXPECT_EQ(ErrorNumberOf([&] { rs.Fields("NoExiste"); }), ado::err::ItemNotFound);
    // The refused Open leaves the recordset as it was: the field taken next still comes from the
    // first result.
    EXPECT_EQ(ErrorNumberOf([&] { rs.Open("SELECT 1", cn); }), vb::err::ObjectOpen);
    // Kept across Close on purpose. The field belongs to the recordset and not to a row: it fails
    // while the recordset is closed, and after the reopening below it reads the new result's first
    // column, Codigo, although it was taken as IdArticulo.
    ado::Field id = rs.Fields("IdArticulo");
    rs.Close();
    EXPECT_EQ(ErrorNumberOf([&] { rs.Eof(); }), vb::err::ObjectClosed);
    EXPECT_EQ(ErrorNumberOf([&] { id.Value(); }), vb::err::ObjectClosed);
    EXPECT_EQ(ErrorNumberOf([&] { rs.Close(); }), vb::err::ObjectClosed);

    // Over a connection of its own, from the string the lookups are handed.
    rs.Open("SELECT Codigo FROM TA_RUBROS ORDER BY Codigo", dbs.ConnectionStringFor(GetParam()));
    EXPECT_EQ(id.Value(), vb::Variant("   1"));
    // Field indexes count from 0, so a result of one column has only index 0.
    EXPECT_EQ(ErrorNumberOf([&] { rs.Fields(1L); }), ado::err::ItemNotFound);

    ado::Recordset empty;
    // A condition no row meets: the open succeeds, and Bof and Eof are both true at once, which is
    // how an empty result is told from one standing at either end.
    empty.Open("SELECT * FROM MA_ARTICULOS WHERE 1 = 0", cn);
    EXPECT_TRUE(empty.Bof());
    EXPECT_TRUE(empty.Eof());
    EXPECT_EQ(empty.RecordCount(), 0);
}

TEST_P(RecordsetTest, FieldsAreTypedAsTheColumnsAreDeclared) {
    ado::Recordset rs;
    // a.* comes first and r.Descripcion last, so the result holds two columns named Descripcion,
    // which the checks after the table rely on.
    rs.Open("SELECT a.*, r.Descripcion FROM MA_ARTICULOS a JOIN TA_RUBROS r ON r.Codigo = a.IdRubro "
            "WHERE a.IdArticulo = ?",
            cn, {Pad("A01")});
    // The size is the declared length for text, 25 for IdArticulo, and the byte width of the type
    // for the rest, such as 8 for a currency. It does not depend on the value stored.
    const struct {
        const char* name;
        long type;
        long size;
        vb::Variant value;
    } rows[] = {
        {"IdArticulo", ado::adVarChar, 25, Pad("A01")},
        {"IdRubro", ado::adChar, 4, "   1"},
        {"Costo", ado::adCurrency, 8, vb::Currency::fromText("100.5")},
        {"Precio1", ado::adCurrency, 8, vb::Currency::fromText("150.75")},
        {"Markup", ado::adDouble, 8, 50.0},
        {"Suspendido", ado::adBoolean, 2, false},
        {"Stock", ado::adInteger, 4, int32_t(10)},
        {"Orden", ado::adSmallInt, 2, int16_t(1)},
        {"FhUltimoCosto", ado::adDBTimeStamp, 16, vb::DateTime::fromParts(2024, 3, 1, 10, 30, 0)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ado::Field f = rs.Fields(r.name);
        EXPECT_EQ(f.Type(), r.type);
        EXPECT_EQ(f.DefinedSize(), r.size);
        EXPECT_EQ(f.Value(), r.value);
    }
    // Of two columns with one name, the first.
    EXPECT_EQ(rs.Fields("descripcion").Value(), vb::Variant("Yerba 1kg"));
    // The second Descripcion can be reached only by its index, as a lookup by name stops at the
    // first.
    EXPECT_EQ(rs.Fields(rs.Fields().Count() - 1).Value(), vb::Variant("Almacén"));
    // ActualSize measures the value in this row, unlike DefinedSize, which measures the column.
    EXPECT_EQ(rs.Fields("Usuario").ActualSize(), 3);

    ado::Recordset nulls;
    // The condition leaves the single row A02, so the plain columns beside the aggregates can only
    // be that row's. N and Mayor have no declared column behind them; Mayor is compared as a
    // double so that the check does not depend on its kind.
    nulls.Open("SELECT Stock, FhUltimoCosto, MAX(Costo) AS Mayor, COUNT(*) AS N FROM MA_ARTICULOS WHERE IdArticulo = '" +
                   Pad("A02") + "'",
               cn);
    EXPECT_TRUE(nulls.Fields("Stock").Value().isNull());
    EXPECT_TRUE(nulls.Fields("FhUltimoCosto").Value().isNull());
    EXPECT_EQ(nulls.Fields("N").Value(), vb::Variant(int32_t(1)));
    EXPECT_EQ(nulls.Fields("Mayor").Value().toDouble(), 20.0);
}

TEST_P(RecordsetTest, UpdatesWriteBackThroughTheTable) {
    ado::Recordset rs;
    rs.Open("SELECT * FROM MA_ARTICULOS ORDER BY IdArticulo", cn, ado::adOpenKeyset, ado::adLockOptimistic);
    rs.Fields("Precio1").SetValue(vb::Currency::fromText("199.99"));
    rs.Fields("FhUltimoCosto").SetValue(vb::DateTime::fromParts(2025, 6, 30, 8, 0, 0));
    rs.Fields("Suspendido").SetValue(true);
    rs.Fields("Stock").SetValue("12");   // converted to the column's type
    EXPECT_EQ(rs.EditMode(), ado::adEditInProgress);
    EXPECT_EQ(rs.Fields("Stock").Value(), vb::Variant(int32_t(12)));
    // Until Update the field keeps two values, the pending 12 and the 10 that was read. The
    // original is what Update later uses to find out whether the row changed meanwhile.
    EXPECT_EQ(rs.Fields("Stock").OriginalValue(), vb::Variant(int32_t(10)));
    rs.Update();
    EXPECT_EQ(rs.EditMode(), ado::adEditNone);
    EXPECT_EQ(lookup("SELECT Precio1 FROM MA_ARTICULOS WHERE IdArticulo = '" + Pad("A01") + "'"),
              vb::Variant(vb::Currency::fromText("199.99")));
    EXPECT_EQ(lookup("SELECT FhUltimoCosto FROM MA_ARTICULOS WHERE IdArticulo = '" + Pad("A01") + "'"),
              vb::Variant(vb::DateTime::fromParts(2025, 6, 30, 8, 0, 0)));
    // Two, because one article was suspended from the start and A01 has just joined it.
    EXPECT_EQ(lookup("SELECT COUNT(*) FROM MA_ARTICULOS WHERE Suspendido = 1"), vb::Variant(int32_t(2)));

    // The same row again: its originals are now what was written.
    rs.Fields("Precio1").SetValue(200);
    rs.Update();
    // Text that is no number fails as it is assigned, not later at Update.
    EXPECT_EQ(ErrorNumberOf([&] { rs.Fields("Stock").SetValue("doce"); }), ado::err::MultipleStep);

    // Moving off a changed row stores it; Close drops a pending change.
    rs.MoveNext();
    rs.Fields("Markup").SetValue(33.5);
    rs.MoveNext();
    EXPECT_EQ(lookup("SELECT Markup FROM MA_ARTICULOS WHERE IdArticulo = '" + Pad("A02") + "'"), vb::Variant(33.5));
    rs.Fields("Markup").SetValue(1.0);
    rs.Close();
    EXPECT_EQ(lookup("SELECT Markup FROM MA_ARTICULOS WHERE IdArticulo = '" + Pad("A03") + "'"), vb::Variant(40.0));
}

TEST_P(RecordsetTest, UpdatesWorkThroughViews) {
    ado::Recordset rs;
    rs.Open("SELECT * FROM V_MA_ARTICULOS WHERE IdRubro = '   2' ORDER BY IdArticulo", cn, ado::adOpenDynamic,
            ado::adLockOptimistic);
    while (!rs.Eof()) {
        // Both factors are currencies, so the product stays decimal: A02 goes from 30 to exactly
        // 33, with no binary rounding to allow for.
        rs.Fields("Precio1").SetValue(rs.Fields("Precio1").Value().toCurrency() * vb::Currency::fromText("1.1"));
        rs.Fields("desdetrigger").SetValue(0);
        rs.Fields("Usuario").SetValue("juan");
        rs.Update();
        rs.MoveNext();
    }
    EXPECT_EQ(lookup("SELECT Precio1 FROM MA_ARTICULOS WHERE IdArticulo = '" + Pad("A02") + "'"),
              vb::Variant(vb::Currency::fromText("33")));
    // The text was written as juan and is found as JUAN, since the column compares without regard
    // to case. The two rows are the articles of rubro 2.
    EXPECT_EQ(lookup("SELECT COUNT(*) FROM MA_ARTICULOS WHERE Usuario = 'JUAN'"), vb::Variant(int32_t(2)));

    // A joined list view with a key of three columns.
    ado::Recordset list;
    list.Open("SELECT * FROM VT_MA_PRECIOS_ARTICULOS WHERE IDLISTA = '   1' AND TIPOLISTA = 'V'", cn,
              ado::adOpenDynamic, ado::adLockOptimistic);
    EXPECT_EQ(list.RecordCount(), 2);
    for (; !list.Eof(); list.MoveNext()) {
        list.Fields("Precio1").SetValue(list.Fields("Precio1").Value().toCurrency() + vb::Currency::fromLong(1));
        list.Update();
    }
    // The two prices added up to 192, and 1 was added to each. The other list keeping its 170
    // shows that the updates, made through a join, reached only the rows that were read.
    EXPECT_EQ(lookup("SELECT SUM(Precio1) FROM MA_PRECIOS WHERE IdLista = '   1'").toDouble(), 194.0);
    EXPECT_EQ(lookup("SELECT Precio1 FROM MA_PRECIOS WHERE IdLista = '   2'").toDouble(), 170.0);
}

TEST_P(RecordsetTest, ARowChangedByOthersIsNeverOverwritten) {
    ado::Recordset rs;
    rs.Open("SELECT * FROM V_MA_ARTICULOS ORDER BY IdArticulo", cn, ado::adOpenDynamic, ado::adLockOptimistic);
    auto elsewhere = other();
    // Runs after rs has read its rows, so rs still holds the old price of A01 as its original.
    elsewhere->Execute("UPDATE MA_ARTICULOS SET Precio1 = 1 WHERE IdArticulo = '" + Pad("A01") + "'");

    rs.Fields("Precio1").SetValue(500);
    // The update looks for the row with its key and the original price. The table now has 1 there,
    // no row matches, and the change is refused instead of replacing the other station's price.
    EXPECT_EQ(ErrorNumberOf([&] { rs.Update(); }), vb::err::RowChanged);
    EXPECT_EQ(cn.Errors()[0].Description(),
              "No se encuentra la fila para actualizar. Algunos valores pueden haber cambiado desde la última lectura.");
    // A failed Update keeps the edit pending, so the caller must call CancelUpdate before going on
    // with this row.
    EXPECT_EQ(rs.EditMode(), ado::adEditInProgress);
    rs.CancelUpdate();
    EXPECT_EQ(lookup("SELECT Precio1 FROM MA_ARTICULOS WHERE IdArticulo = '" + Pad("A01") + "'").toDouble(), 1.0);

    // A column the other station left alone can still be written.
    rs.Fields("Stock").SetValue(99);
    // Works although rs still holds a stale price: only the originals of the changed columns are
    // compared, and Stock was not touched elsewhere.
    rs.Update();
    EXPECT_EQ(lookup("SELECT Stock FROM MA_ARTICULOS WHERE IdArticulo = '" + Pad("A01") + "'"), vb::Variant(int32_t(99)));

    // A row deleted by another station.
    rs.MoveLast();
    elsewhere->Execute("DELETE FROM MA_ARTICULOS WHERE IdArticulo = '" + Pad("A03") + "'");
    rs.Fields("Stock").SetValue(1);
    EXPECT_EQ(ErrorNumberOf([&] { rs.Update(); }), vb::err::RowChanged);
    rs.CancelUpdate();
    // Delete checks the row as Update does, and a row that is already gone counts as changed.
    EXPECT_EQ(ErrorNumberOf([&] { rs.Delete(); }), vb::err::RowChanged);
}

TEST_P(RecordsetTest, AddNewAndDeleteChangeTheTable) {
    ado::Recordset rs;
    // With adCmdTable the text is a table name and not a statement.
    rs.Open("MA_ARTICULOS", cn, ado::adOpenKeyset, ado::adLockOptimistic, ado::adCmdTable);
    rs.AddNew();
    EXPECT_EQ(rs.EditMode(), ado::adEditAdd);
    rs.Fields("IdArticulo").SetValue(Pad("B01"));
    rs.Fields("Descripcion").SetValue("Nuevo");
    rs.Fields("Costo").SetValue(vb::Currency::fromText("10.25"));
    rs.Update();
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rs.Fields("Suspendido").Value(), vb::Variant(false));   // the default, read back
    // Changes a row just inserted. This needs the default to have been read back as the original;
    // otherwise the comparison would not match what the table holds.
    rs.Fields("Suspendido").SetValue(true);
    rs.Update();
    EXPECT_EQ(lookup("SELECT Suspendido FROM MA_ARTICULOS WHERE IdArticulo = '" + Pad("B01") + "'"), vb::Variant(true));

    rs.AddNew();
    rs.Fields("IdArticulo").SetValue(Pad("B02"));
    // Dropping an unfinished new row returns the cursor to the row it stood on before, B01, and
    // the count stays at 4.
    rs.CancelUpdate();
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rs.Fields("IdArticulo").Value(), vb::Variant(Pad("B01")));

    rs.AddNew();
    rs.Fields("IdArticulo").SetValue(Pad("A01"));
    // A01 exists, so the insert breaks the primary key. The new row stays pending after the error
    // until CancelUpdate drops it.
    EXPECT_EQ(ErrorNumberOf([&] { rs.Update(); }), vb::err::IntegrityViolation);
    EXPECT_EQ(cn.Errors()[0].NativeError(), ado::native::DuplicateKey);
    rs.CancelUpdate();

    // B01 was added at the end, so the order is A01, A02, A03, B01 and position 3 is A03.
    rs.SetAbsolutePosition(3);
    EXPECT_EQ(rs.Fields("IdArticulo").Value(), vb::Variant(Pad("A03")));
    rs.Delete();
    // After Delete the cursor stays on the removed row, which can no longer be read. MoveNext goes
    // to the row that followed it, B01, and skips none.
    EXPECT_EQ(ErrorNumberOf([&] { rs.Fields("IdArticulo").Value(); }), vb::err::NoCurrentRecord);
    rs.MoveNext();
    EXPECT_EQ(rs.Fields("IdArticulo").Value(), vb::Variant(Pad("B01")));
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(lookup("SELECT COUNT(*) FROM MA_ARTICULOS"), vb::Variant(int32_t(3)));

    // Inserts through a view.
    ado::Recordset view;
    view.Open("SELECT * FROM V_MA_ARTICULOS", cn, ado::adOpenKeyset, ado::adLockOptimistic);
    view.AddNew();
    view.Fields("IdArticulo").SetValue(Pad("C01"));
    view.Fields("Stock").SetValue(4);
    view.Update();
    EXPECT_EQ(view.Fields("Suspendido").Value(), vb::Variant(false));
}

TEST_P(RecordsetTest, DeclaredLengthsAreEnforced) {
    ado::Recordset rs;
    rs.Open("SELECT * FROM TA_RUBROS ORDER BY Codigo", cn, ado::adOpenKeyset, ado::adLockOptimistic);
    // One character more than the 30 declared. The assignment accepts it; the length is checked at
    // Update.
    rs.Fields("Descripcion").SetValue(std::string(31, 'x'));
    EXPECT_EQ(ErrorNumberOf([&] { rs.Update(); }), ado::err::DataOverflow);
    EXPECT_EQ(cn.Errors()[0].NativeError(), ado::native::Truncation);
    rs.CancelUpdate();
    // Lengths count characters: é takes two bytes in UTF-8, and a count in bytes would refuse this
    // text.
    rs.Fields("Descripcion").SetValue(std::string(29, 'x') + "é");   // 30 characters, 31 bytes
    rs.Update();
    EXPECT_EQ(ErrorNumberOf([&] {
                  // The limit also holds for a statement executed directly, not only for recordset
                  // changes.
                  cn.Execute("INSERT INTO TA_RUBROS VALUES ('   5', '" + std::string(31, 'y') + "')");
              }),
              ado::err::DataOverflow);
    EXPECT_EQ(cn.Errors()[0].NativeError(), ado::native::Truncation);
}

TEST_P(RecordsetTest, ReadOnlyAndUnkeyedSourcesRefuseChanges) {
    ado::Recordset rs;
    // Without a lock type the recordset is read-only, and changes are refused at SetValue and
    // AddNew, before any Update.
    rs.Open("SELECT * FROM MA_ARTICULOS", cn);
    EXPECT_EQ(rs.LockType(), ado::adLockReadOnly);
    EXPECT_EQ(ErrorNumberOf([&] { rs.Fields("Stock").SetValue(1); }), ado::err::NotUpdatable);
    EXPECT_EQ(ErrorNumberOf([&] { rs.AddNew(); }), ado::err::NotUpdatable);

    // A table without a primary key: the field can be edited, but Update has no key to find the
    // row by and fails.
    cn.Execute("CREATE TABLE SIN_CLAVE (a INT, b VARCHAR(10))");
    cn.Execute("INSERT INTO SIN_CLAVE VALUES (1, 'x')");
    ado::Recordset nokey;
    nokey.Open("SELECT * FROM SIN_CLAVE", cn, ado::adOpenKeyset, ado::adLockOptimistic);
    nokey.Fields("b").SetValue("y");
    EXPECT_EQ(ErrorNumberOf([&] { nokey.Update(); }), vb::err::Unspecified);
    nokey.CancelUpdate();

    ado::Recordset computed;
    computed.Open("SELECT IdArticulo, Costo * 2 AS Doble FROM MA_ARTICULOS", cn, ado::adOpenKeyset,
                  ado::adLockOptimistic);
    // Here the key is in the result, but Doble is an expression with no column to write to, so
    // again Update is what fails.
    computed.Fields("Doble").SetValue(1);
    EXPECT_EQ(ErrorNumberOf([&] { computed.Update(); }), vb::err::Unspecified);
}

TEST_P(RecordsetTest, NullOriginalsAreMatchedAsNull) {
    ado::Recordset rs;
    // Only A02 has a null Stock. In SQL a comparison with = NULL matches nothing, so the original
    // must be matched with IS NULL, or this update would be reported as a row changed by others.
    rs.Open("SELECT * FROM MA_ARTICULOS WHERE Stock IS NULL", cn, ado::adOpenKeyset, ado::adLockOptimistic);
    ASSERT_EQ(rs.RecordCount(), 1);
    rs.Fields("Stock").SetValue(3);
    rs.Fields("FhUltimoCosto").SetValue(vb::Null);
    rs.Update();
    EXPECT_EQ(lookup("SELECT Stock FROM MA_ARTICULOS WHERE IdArticulo = '" + Pad("A02") + "'"), vb::Variant(int32_t(3)));
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordsetTest, ::testing::Values(Engine::Sqlite, Engine::Odbc),
                         [](const auto& info) { return info.param == Engine::Sqlite ? "Sqlite" : "Odbc"; });

// The embedded engine names a plain column by its declaration; the server,
// whose names the program shows, by the select list as written.
TEST(SqliteColumnNamesTest, PlainColumnsAreNamedAsTheSelectListWritesThem) {
    TempDatabases dbs;
    dbs.Create("OSTRANA");
    ado::Connection cn;
    cn.Open(dbs.ConnectionStringFor(Engine::Sqlite));
    // The last case expects the declared IdArticulo although the list writes IDARTICULO: with a
    // star in the list, the names stay as the columns are declared.
    const struct {
        std::string sql;
        std::vector<std::string> names;
    } cases[] = {
        {"SELECT IDARTICULO, a.DESCRIPCION, [costo], Precio1 AS [Lista Uno], Markup * 2 AS Doble, Stock Existencia "
         "FROM MA_ARTICULOS a WHERE a.IdArticulo = '" + Pad("A01") + "' ORDER BY idarticulo",
         {"IDARTICULO", "DESCRIPCION", "costo", "Lista Uno", "Doble", "Existencia"}},
        {"SELECT DISTINCT TOP 1 idrubro FROM V_MA_ARTICULOS", {"idrubro"}},
        {"SELECT IDLISTA, precio1 AS [MINORISTA], DESCRIPCION FROM VT_MA_PRECIOS_ARTICULOS WHERE IdLista = '   1'",
         {"IDLISTA", "MINORISTA", "DESCRIPCION"}},
        {"SELECT * FROM TA_RUBROS", {"Codigo", "Descripcion"}},
        {"SELECT r.*, a.IDARTICULO FROM TA_RUBROS r JOIN MA_ARTICULOS a ON a.IdRubro = r.Codigo",
         {"Codigo", "Descripcion", "IdArticulo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        auto rs = cn.Execute(c.sql);
        std::vector<std::string> names;
        // Collecting every name and comparing whole lists also catches a missing, extra or
        // misplaced column.
        for (long i = 0; i < rs->Fields().Count(); ++i) names.push_back(rs->Fields(i).Name());
        EXPECT_EQ(names, c.names);
    }
}
