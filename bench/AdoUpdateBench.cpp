// 100,000 article rows: open an updatable recordset, change one field per
// row and Update, in one transaction -- against the same reads and updates
// with raw sqlite3 prepared statements. Prints the ratio at the end.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "ado/Collation.h"
#include "ado/Connection.h"
#include "ado/DataSources.h"
#include "ado/Recordset.h"

namespace fs = std::filesystem;

namespace {

// Also the row count each iteration must reach; any other count marks the benchmark as failed.
constexpr int kRows = 100000;

// SQLite cannot update a view by itself, so the INSTEAD OF trigger carries the write to the table.
// It sets four columns even when the statement names only Precio1; the other three then get their
// old values again.
const char* kSchema = R"sql(
CREATE TABLE MA_ARTICULOS (
  IdArticulo VARCHAR(25) COLLATE CI_AS NOT NULL PRIMARY KEY,
  Descripcion VARCHAR(40) COLLATE CI_AS, IdRubro CHAR(4) COLLATE CI_AS, IdMarca CHAR(4) COLLATE CI_AS,
  Costo MONEY, Precio1 MONEY, Precio2 MONEY, Markup FLOAT, TasaIva FLOAT,
  Suspendido BIT NOT NULL DEFAULT 0, FhUltimoCosto DATETIME, Usuario VARCHAR(20) COLLATE CI_AS,
  Desdetrigger BIT DEFAULT 0);
CREATE TABLE ado_view_keys (view_name TEXT, key_columns TEXT);
INSERT INTO ado_view_keys VALUES ('V_MA_ARTICULOS', 'IdArticulo');
CREATE VIEW V_MA_ARTICULOS AS SELECT * FROM MA_ARTICULOS;
CREATE TRIGGER V_MA_ARTICULOS_U INSTEAD OF UPDATE ON V_MA_ARTICULOS BEGIN
  UPDATE MA_ARTICULOS SET Precio1 = NEW.Precio1, Markup = NEW.Markup, Usuario = NEW.Usuario,
    Desdetrigger = NEW.Desdetrigger WHERE IdArticulo = OLD.IdArticulo;
END;
)sql";

// SQLITE_ROW and SQLITE_DONE are the normal results of sqlite3_step, so one check serves every
// call. The message belongs to the latest call on db, so check before making another.
void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

// Owns the temporary folder with the data-source map and the database that all four benchmarks
// share. The map must be written and set before the ADO connection opens, and the schema must
// exist before the raw connection fills it.
class Fixture {
public:
    Fixture() {
        root_ = fs::temp_directory_path() / ("var_bench_ado_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        std::ofstream(root_ / "datasources.ini") << "[BENCH]\nfolder=" << root_.string() << "\n";
        ado::DataSources::SetPath((root_ / "datasources.ini").string());
        // An empty file is a valid empty SQLite database. It must exist beforehand for Raw(),
        // which opens without the create flag.
        std::ofstream(root_ / "OSTRANA.db");
        ado::Connection cn;
        cn.Open(ConnectionString());
        cn.Execute(kSchema);

        sqlite3* db = Raw();
        // One transaction for the whole fill; otherwise each of the 100,000 inserts would commit
        // on its own.
        check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
        sqlite3_stmt* ins = nullptr;
        check(sqlite3_prepare_v2(db,
                                 "INSERT INTO MA_ARTICULOS VALUES (?, ?, '   1', '   2', ?, ?, ?, 40, 21, 0, "
                                 "'2024-01-01 00:00:00', 'ana', 0)",
                                 -1, &ins, nullptr),
              db);
        for (int i = 0; i < kRows; ++i) {
            char id[32];
            // Right-aligned to the column's full 25 characters, so that text order equals number
            // order: row 1 is 24 blanks and "1".
            std::snprintf(id, sizeof id, "%25d", i + 1);
            std::string descr = "Articulo " + std::to_string(i + 1);
            sqlite3_bind_text(ins, 1, id, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 2, descr.c_str(), -1, SQLITE_TRANSIENT);
            // Prices repeat in cycles of different length: i = 75 gives Costo 125, Precio1 145.25
            // and Precio2 165.
            sqlite3_bind_double(ins, 3, 100 + i % 50);
            sqlite3_bind_double(ins, 4, 140 + i % 70 + 0.25);
            sqlite3_bind_double(ins, 5, 150 + i % 30);
            check(sqlite3_step(ins), db);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
        sqlite3_close(db);
    }
    ~Fixture() {
        std::error_code ec;
        // The error code overload keeps a failed removal from throwing out of the destructor.
        fs::remove_all(root_, ec);
    }

    static std::string ConnectionString() {
        return "PROVIDER=SQLOLEDB;Server=BENCH;Database =OSTRANA;UId=sa;Pwd=x;Connect Timeout=5;";
    }
    // The caller closes the handle. SQLite keeps collations per connection, so CI_AS has to be
    // registered on each one before it compares these columns.
    sqlite3* Raw() const {
        sqlite3* db = nullptr;
        sqlite3_open_v2((root_ / "OSTRANA.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        ado::RegisterCiAs(db);
        return db;
    }

private:
    fs::path root_;
};

// Built on the first call, which main makes before the benchmarks run, so filling the table is not
// timed.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// The connection opens outside the timed loop; the transaction, query, updates and commit are
// inside. It relies on main having built the fixture, since it uses only the static connection
// string.
void recordsetUpdate(benchmark::State& state, const char* source) {
    ado::Connection cn;
    cn.SetCursorLocation(ado::adUseClient);
    cn.Open(Fixture::ConnectionString());
    for (auto _ : state) {
        cn.BeginTrans();
        ado::Recordset rs;
        rs.Open(std::string("SELECT * FROM ") + source, cn, ado::adOpenDynamic, ado::adLockOptimistic);
        long n = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            ado::Field price = rs.Fields("Precio1");
            // The increase is committed, so prices grow from one iteration to the next, and each
            // benchmark starts from those the previous one left: 140.25, 140.26, 140.27.
            price.SetValue(price.Value().toCurrency() + vb::Currency::fromText("0.01"));
            rs.Update();
            ++n;
        }
        rs.Close();
        cn.CommitTrans();
        if (n != kRows) state.SkipWithError("not every row was read");
    }
}

void rawUpdate(benchmark::State& state, const char* source) {
    sqlite3* db = fixture().Raw();
    std::string select = std::string("SELECT * FROM ") + source;
    // The old price in the condition means a row changed since it was read would match nothing and
    // stay as it is.
    std::string update = std::string("UPDATE ") + source + " SET Precio1 = ? WHERE IdArticulo = ? AND Precio1 = ?";
    for (auto _ : state) {
        check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
        sqlite3_stmt* sel = nullptr;
        sqlite3_stmt* upd = nullptr;
        check(sqlite3_prepare_v2(db, select.c_str(), -1, &sel, nullptr), db);
        check(sqlite3_prepare_v2(db, update.c_str(), -1, &upd, nullptr), db);
        // The same reads as the recordset: every column of every row.
        std::vector<std::string> ids;
        std::vector<double> prices;
        int columns = sqlite3_column_count(sel);
        std::vector<std::string> row(columns);
        // All rows are collected before the first update, so the query is finished when its table
        // starts to change. An error ends this loop too; the count check below then reports the
        // short read.
        while (sqlite3_step(sel) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                const unsigned char* text = sqlite3_column_text(sel, c);
                row[c] = text ? reinterpret_cast<const char*>(text) : "";
            }
            ids.push_back(row[0]);
            // Column 5, counted from 0, is Precio1 in the table, and in the view as well, which
            // selects every column in order.
            prices.push_back(sqlite3_column_double(sel, 5));
        }
        sqlite3_finalize(sel);
        for (size_t i = 0; i < ids.size(); ++i) {
            sqlite3_bind_double(upd, 1, prices[i] + 0.01);
            // SQLITE_STATIC makes no copy, which holds because ids is not touched again until the
            // updates are done.
            sqlite3_bind_text(upd, 2, ids[i].c_str(), static_cast<int>(ids[i].size()), SQLITE_STATIC);
            sqlite3_bind_double(upd, 3, prices[i]);
            check(sqlite3_step(upd), db);
            sqlite3_reset(upd);
        }
        sqlite3_finalize(upd);
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
        if (ids.size() != kRows) state.SkipWithError("not every row was read");
    }
    sqlite3_close(db);
}

void BM_RecordsetTable(benchmark::State& s) { recordsetUpdate(s, "MA_ARTICULOS"); }
void BM_RawTable(benchmark::State& s) { rawUpdate(s, "MA_ARTICULOS"); }
void BM_RecordsetView(benchmark::State& s) { recordsetUpdate(s, "V_MA_ARTICULOS"); }
void BM_RawView(benchmark::State& s) { rawUpdate(s, "V_MA_ARTICULOS"); }

// The fixed iteration count becomes part of the reported name as "/iterations:3". main looks the
// times up by that name, so a different count here needs the same change there.
BENCHMARK(BM_RecordsetTable)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawTable)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecordsetView)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawView)->Unit(benchmark::kMillisecond)->Iterations(3);

// Prints the usual console report and also keeps each benchmark's time by name, so main can divide
// them afterwards. A later run with the same name replaces the earlier time.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    fixture();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* ours, const char* raw) {
        auto a = reporter.times.find(ours), b = reporter.times.find(raw);
        // A benchmark left out by a command-line filter has no entry, and its pair prints no
        // ratio. Both times are in milliseconds, so 900 against 300 prints 3.00.
        if (a != reporter.times.end() && b != reporter.times.end() && b->second > 0)
            std::printf("%s / %s = %.2f\n", ours, raw, a->second / b->second);
    };
    ratio("BM_RecordsetTable/iterations:3", "BM_RawTable/iterations:3");
    ratio("BM_RecordsetView/iterations:3", "BM_RawView/iterations:3");
    benchmark::Shutdown();
    return 0;
}
