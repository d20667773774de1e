// Results larger than the rows kept in memory: the store's file and pages,
// and a client-side recordset over such a result on both engines.

#include "AdoFixture.h"
#include "ado/RowStore.h"
#include "testing/ScopedEnv.h"
#include "testing/TempDir.h"

using adotest::Engine;
using adotest::ErrorNumberOf;
using adotest::Pad;
using adotest::TempDatabases;
using ado::detail::NativeRow;
using ado::detail::RowStore;

namespace {

// One value of every kind a row can hold, varied by the row number.
NativeRow Sample(size_t i) {
    const auto n = static_cast<int64_t>(i);
    return {vb::Variant(),
            vb::Variant(vb::Null),
            vb::Variant(i % 2 == 0),
            vb::Variant(static_cast<uint8_t>(i % 256)),
            vb::Variant(static_cast<int16_t>(i % 30000)),
            vb::Variant(static_cast<int32_t>(n * 7)),
            vb::Variant(n * 1000000007LL),
            vb::Variant(static_cast<float>(i) / 4),
            vb::Variant(static_cast<double>(i) / 3),
            vb::Variant(vb::Currency::fromRaw(n * 12345)),
            vb::Variant(vb::DateTime::fromSerial(45000.25 + static_cast<double>(i))),
            vb::Variant("fila " + std::to_string(i) + (i % 3 == 0 ? std::string("\0ñ", 3) : std::string()))};
}

// Same values and same kinds.
void ExpectRow(const NativeRow& row, size_t i) {
    const NativeRow want = Sample(i);
    ASSERT_EQ(row.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(row[k].raw().index(), want[k].raw().index()) << "row " << i << " value " << k;
        EXPECT_TRUE(row[k].raw() == want[k].raw()) << "row " << i << " value " << k;
    }
}

}  // namespace

TEST(RowStoreTest, KeepsEveryKindOfValueThroughItsFileAndPages) {
    const size_t n = RowStore::kInMemory + 3 * RowStore::kPage + 17;
    RowStore store;
    for (size_t i = 0; i < RowStore::kInMemory; ++i) store.push_back(Sample(i));
    EXPECT_FALSE(store.spilled());
    for (size_t i = RowStore::kInMemory; i < n; ++i) store.push_back(Sample(i));
    ASSERT_TRUE(store.spilled());
    ASSERT_EQ(store.size(), n);

    // Forwards, backwards and by jumps across page boundaries.
    for (size_t i = 0; i < n; ++i) ExpectRow(store[i], i);
    for (size_t i = n; i-- > 0;) ExpectRow(store[i], i);
    for (size_t i : {n - 1, size_t{0}, RowStore::kPage, RowStore::kPage - 1, n / 2}) ExpectRow(store[i], i);
    size_t seen = 0;
    for (const NativeRow& row : store) ExpectRow(row, seen++);
    EXPECT_EQ(seen, n);

    // A copy is a store of its own.
    RowStore copy(store);
    copy.modify(5)[11] = vb::Variant("solo en la copia");
    ExpectRow(store[5], 5);
    EXPECT_EQ(copy[5][11], vb::Variant("solo en la copia"));
    ExpectRow(copy[6], 6);
}

TEST(RowStoreTest, ChangedRowsSurviveLeavingTheirPage) {
    RowStore store;
    const size_t n = RowStore::kInMemory + 2 * RowStore::kPage;
    for (size_t i = 0; i < n; ++i) store.push_back(Sample(i));
    const size_t a = 10, b = RowStore::kInMemory + 5;   // pages far apart
    store.modify(a)[11] = vb::Variant(std::string(5000, 'x'));   // longer than before
    store.modify(a)[6] = vb::Variant(int64_t{-1});
    store.modify(b)[11] = vb::Variant("");                        // shorter
    ExpectRow(store[n - 1], n - 1);
    EXPECT_EQ(store[a][11], vb::Variant(std::string(5000, 'x')));
    EXPECT_EQ(store[a][6], vb::Variant(int64_t{-1}));
    EXPECT_EQ(store[b][11], vb::Variant(""));
    ExpectRow(store[a + 1], a + 1);
    ExpectRow(store[b - 1], b - 1);

    // Removing rows shifts the later ones down, across pages.
    store.erase(a);
    EXPECT_EQ(store.size(), n - 1);
    ExpectRow(store[a], a + 1);
    ExpectRow(store[n - 2], n - 1);
    store.pop_back();
    EXPECT_EQ(store.size(), n - 2);
    ExpectRow(store.back(), n - 2);
    store.push_back(Sample(7));
    ExpectRow(store.back(), 7);
    ExpectRow(store[n - 3], n - 2);
}

// A temporary folder the store cannot use is error 7 naming the folder, never
// a library exception; the rows taken so far stay readable in memory.
TEST(RowStoreTest, AnUnusableTemporaryFolderIsError7NamingIt) {
    const testing_support::TempDir dir{"var-rowstore"};
    std::ofstream(dir / "archivo") << "x";
    const struct {
        std::string tmpdir, text;
    } cases[] = {
        {(dir / "falta").string(), "la carpeta temporal \"" + (dir / "falta").string() + "\" (TMPDIR) no existe"},
        {(dir / "archivo").string(), "la carpeta temporal \"" + (dir / "archivo").string() + "\" (TMPDIR) no es una carpeta"},
        // A folder where no file can be made: the system's reason, in Spanish.
        {"/proc", "la carpeta temporal \"/proc\" (TMPDIR): "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("TMPDIR=" + c.tmpdir);
        const testing_support::ScopedEnv tmpdir("TMPDIR", c.tmpdir);
        RowStore store;
        for (size_t i = 0; i < RowStore::kInMemory; ++i) store.push_back(Sample(i));
        try {
            store.push_back(Sample(RowStore::kInMemory));
            ADD_FAILURE() << "no error";
        } catch (const vb::RuntimeError& e) {
            EXPECT_EQ(e.Number(), vb::err::OutOfMemory);
            EXPECT_EQ(e.Description().rfind("No se pueden guardar las filas del resultado: " + c.text, 0), 0u)
                << e.Description();
            EXPECT_EQ(e.Description().find_first_of("\r\n"), std::string::npos);
        }
        EXPECT_FALSE(store.spilled());
        ExpectRow(store[RowStore::kInMemory - 1], RowStore::kInMemory - 1);
    }
}

// A variable set to "" counts as unset: the next one names the folder, and
// with all four empty the rows go to /tmp.
TEST(RowStoreTest, AnEmptyTemporaryVariableCountsAsUnset) {
    const testing_support::TempDir dir{"var-rowstore"};
    const std::string falta = (dir / "falta").string();
    const struct {
        const char* tmp;
        const char* temp;
        const char* tempdir;
        std::string text;   // "" when the rows spill
    } cases[] = {
        {nullptr, nullptr, nullptr, ""},
        {"", "", "", ""},
        {falta.c_str(), nullptr, nullptr, "la carpeta temporal \"" + falta + "\" (TMP) no existe"},
        {"", "", falta.c_str(), "la carpeta temporal \"" + falta + "\" (TEMPDIR) no existe"},
    };
    const testing_support::ScopedEnv tmpdir("TMPDIR", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto value = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
        const testing_support::ScopedEnv tmp("TMP", value(c.tmp));
        const testing_support::ScopedEnv temp("TEMP", value(c.temp));
        const testing_support::ScopedEnv tempdir("TEMPDIR", value(c.tempdir));
        RowStore store;
        for (size_t i = 0; i < RowStore::kInMemory; ++i) store.push_back(Sample(i));
        try {
            store.push_back(Sample(RowStore::kInMemory));
            EXPECT_EQ(c.text, "");
            EXPECT_TRUE(store.spilled());
            ExpectRow(store[RowStore::kInMemory], RowStore::kInMemory);
        } catch (const vb::RuntimeError& e) {
            EXPECT_EQ(e.Description(), "No se pueden guardar las filas del resultado: " + c.text);
        }
    }
}

namespace {

class LargeRecordsetTest : public ::testing::TestWithParam<Engine> {
protected:
    static constexpr long kRows = static_cast<long>(RowStore::kInMemory + 2 * RowStore::kPage + 100);

    void SetUp() override {
        dbs.Create("OSTRANA");
        cn.SetCursorLocation(ado::adUseClient);
        cn.Open(dbs.ConnectionStringFor(GetParam()));
        cn.BeginTrans();
        for (long i = 1; i <= kRows; ++i)
            cn.Execute("INSERT INTO MA_ARTICULOS (IdArticulo, Descripcion, Costo, Stock) VALUES (?, ?, ?, ?)",
                       {vb::Variant(Id(i)), vb::Variant("Articulo " + std::to_string(i)),
                        vb::Variant(vb::Currency::fromLong(i)), vb::Variant(static_cast<int32_t>(i))});
        cn.CommitTrans();
    }
    static std::string Id(long i) {
        char text[16];
        std::snprintf(text, sizeof text, "X%06ld", i);
        return Pad(text);
    }
    vb::Variant lookup(const std::string& sql) { return cn.Execute(sql)->Fields(0L).Value(); }

    TempDatabases dbs;
    ado::Connection cn;
};

}  // namespace

TEST_P(LargeRecordsetTest, CountsPositionsAndUpdatesAcrossPages) {
    ado::Recordset rs;
    rs.Open("SELECT * FROM MA_ARTICULOS WHERE IdArticulo LIKE '%X%' ORDER BY IdArticulo", cn, ado::adOpenForwardOnly,
            ado::adLockOptimistic);
    ASSERT_EQ(rs.RecordCount(), kRows);

    // The whole walk, as a progress bar reads it.
    long walked = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++walked;
        ASSERT_EQ(rs.AbsolutePosition(), walked);
        ASSERT_EQ(rs.Fields("Stock").Value(), vb::Variant(static_cast<int32_t>(walked)));
    }
    EXPECT_EQ(walked, kRows);

    // Changes of rows far apart, each stored when the cursor moves on.
    const long first = 3, late = kRows - 50;
    rs.SetAbsolutePosition(first);
    rs.Fields("Descripcion").SetValue("primero");
    rs.SetAbsolutePosition(late);
    EXPECT_EQ(lookup("SELECT Descripcion FROM MA_ARTICULOS WHERE IdArticulo = '" + Id(first) + "'"),
              vb::Variant("primero"));
    rs.Fields("Descripcion").SetValue("tardío");
    rs.Fields("Costo").SetValue(vb::Currency::fromText("12.5"));
    rs.Update();
    rs.MoveFirst();
    rs.SetAbsolutePosition(first);
    EXPECT_EQ(rs.Fields("Descripcion").Value(), vb::Variant("primero"));
    rs.SetAbsolutePosition(late);
    EXPECT_EQ(rs.Fields("Descripcion").Value(), vb::Variant("tardío"));
    // The stored row is found again by its new originals.
    rs.Fields("Costo").SetValue(vb::Currency::fromText("13"));
    rs.Update();
    EXPECT_EQ(lookup("SELECT Costo FROM MA_ARTICULOS WHERE IdArticulo = '" + Id(late) + "'"),
              vb::Variant(vb::Currency::fromText("13")));

    // A deleted row leaves the count and the later rows move up.
    rs.SetAbsolutePosition(late - 1);
    rs.Delete();
    rs.MoveNext();
    EXPECT_EQ(rs.RecordCount(), kRows - 1);
    EXPECT_EQ(rs.AbsolutePosition(), late - 1);
    EXPECT_EQ(rs.Fields("Descripcion").Value(), vb::Variant("tardío"));
    rs.MoveLast();
    EXPECT_EQ(rs.Fields("Stock").Value(), vb::Variant(static_cast<int32_t>(kRows)));
    rs.MovePrevious();
    EXPECT_EQ(rs.AbsolutePosition(), kRows - 2);
    EXPECT_EQ(lookup("SELECT COUNT(*) FROM MA_ARTICULOS WHERE IdArticulo LIKE '%X%'"),
              vb::Variant(static_cast<int32_t>(kRows - 1)));
    EXPECT_EQ(ErrorNumberOf([&] { rs.SetAbsolutePosition(kRows); }), 3001);
}

// A result that cannot be kept fails the open with error 7 and leaves no
// half-read statement behind: another connection still writes at once.
TEST_P(LargeRecordsetTest, AResultThatCannotBeKeptHoldsNoLock) {
    const testing_support::TempDir dir{"var-rowstore"};
    {
        const testing_support::ScopedEnv tmpdir("TMPDIR", (dir / "falta").string());
        ado::Recordset rs;
        EXPECT_EQ(ErrorNumberOf([&] { rs.Open("SELECT * FROM MA_ARTICULOS WHERE IdArticulo LIKE '%X%'", cn); }),
                  vb::err::OutOfMemory);
        EXPECT_EQ(rs.State(), ado::adStateClosed);
    }
    ado::Connection otra;
    otra.Open(dbs.ConnectionStringFor(GetParam()));
    otra.SetCommandTimeout(1);
    long cambiadas = 0;
    otra.Execute("UPDATE MA_ARTICULOS SET Stock = 0 WHERE IdArticulo = '" + Id(1) + "'", &cambiadas);
    EXPECT_EQ(cambiadas, 1);
    EXPECT_EQ(lookup("SELECT Stock FROM MA_ARTICULOS WHERE IdArticulo = '" + Id(1) + "'"), vb::Variant(int32_t{0}));
}

INSTANTIATE_TEST_SUITE_P(Engines, LargeRecordsetTest, ::testing::Values(Engine::Sqlite, Engine::Odbc),
                         [](const auto& info) { return info.param == Engine::Sqlite ? "Sqlite" : "Odbc"; });
