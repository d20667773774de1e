// A price variation over N articles, replicated to two points of sale and the
// group server, run through the price-variation window exactly as an operator
// runs it (the scripted host answering its questions), against the same
// writes done with raw sqlite3 prepared statements.
//
//   bench_variation [--quick] [--repeat=R] [--pass=master|list] [N ...]
//                                              (default: 20000 100000)
//
// --quick is N = 20,000 alone, the figure to check against; 1000000 as N
// shows the memory of a large shop. Each figure is the median of R (3)
// alternating runs of the window and the baseline, each on fresh copies.
//
// For each N: the demo installation is built twice in a temporary folder and
// its articles replaced by N generated ones (identical in the main database,
// POS1, POS2 and GRUPO; half of them in the sale list 90; a few hundred
// composed articles over varied ingredients, without automatic costing, so
// the hand-over to the roll-up runs and finds nothing to re-cost). The real
// run works on copy A in a child process (its wall time and peak resident
// memory are measured); the baseline then writes, on copy B, per row the
// main row's changed columns in its own transaction and, for each target, a
// read of the target row and an update of the columns that differ, each in
// its own transaction. The benchmark checks that both copies end with the
// same rows. First over the article master (10 % from the cost onto sale
// price 1), then over the sale list 90.

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "ado/Collation.h"
#include "forms/ScriptedHost.h"
#include "price_variation/frm_v_Vastrelo.h"
#include "runtime/Locale.h"
#include "startup/CommandLine.h"
#include "testing/DemoData.h"
#include "testing/SqliteFile.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const char* const kTargets[] = {"POS1", "POS2", "GRUPO"};
constexpr const char* kList = "  90";

std::string A25(long n) {
    std::string s = std::to_string(n);
    return std::string(25 - s.size(), ' ') + s;
}

struct Db {
    explicit Db(const fs::path& file) {
        if (sqlite3_open(file.c_str(), &h) != SQLITE_OK) throw std::runtime_error("cannot open " + file.string());
        ado::RegisterCiAs(h);
    }
    ~Db() { sqlite3_close(h); }
    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string m = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error(m + " in: " + sql.substr(0, 200));
        }
    }
    sqlite3_stmt* prepare(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(h)) + " in: " + sql);
        return s;
    }
    sqlite3* h = nullptr;
};

void Step(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(s)));
    sqlite3_reset(s);
}

// Replaces the demo's articles of one database with N generated ones.
void Generate(const fs::path& file, long n, bool main) {
    Db db(file);
    db.exec("PRAGMA journal_mode=WAL; BEGIN");
    for (const char* t : {"V_MA_ARTICULOS", "V_MA_PRECIOS", "V_MA_INSUMOS", "V_MA_PRECIOS_BORRADOR"})
        db.exec(std::string("DELETE FROM ") + t);
    if (main) {
        db.exec("DELETE FROM V_MA_PRECIOSCAB WHERE IdLista = '" + std::string(kList) + "'");
        db.exec("INSERT INTO V_MA_PRECIOSCAB (IdLista, TipoLista, Nombre, IdMoneda) VALUES ('" + std::string(kList) +
                "', 'V', 'LISTA BENCH', '   1')");
    }
    sqlite3_stmt* art = db.prepare(
        "INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, CodigoBarra, IdUnidad, IdRubro, IdTipo, IdFamilia, "
        "CuentaProveedor, Moneda, Costo, Precio1, Precio2, Precio3, Precio4, Precio5, Precio6, Precio7, Precio8, "
        "Utilidad, TasaIVA, Exento, Suspendido, ActualizaCosto, DesdeTrigger) "
        "VALUES (?, ?, ?, 'UN', ?, ?, ?, ?, '   1', ?, ?, ?, ?, ?, ?, ?, ?, ?, 30, ?, ?, 0, 0, 0)");
    sqlite3_stmt* precio = db.prepare(
        "INSERT INTO V_MA_PRECIOS (IdLista, TipoLista, IdArticulo, Nombre, DescripcionArticulo, IdMoneda, Costo, "
        "Precio, Precio1, Precio2, Utilidad, ConIva, DesdeTrigger) VALUES (?, 'V', ?, 'LISTA BENCH', ?, '   1', ?, ?, ?, "
        "?, 30, 1, 0)");
    sqlite3_stmt* insumo =
        db.prepare("INSERT INTO V_MA_INSUMOS (IdArticulo, IdArticuloInsumo, Cantidad, IdUnidadInsumo) VALUES (?, ?, 2, 'UN')");
    for (long i = 1; i <= n; ++i) {
        const std::string id = A25(i);
        const std::string desc = "ARTICULO " + std::to_string(i);
        const std::string barra = A25(7790000000000 + i);
        char rubro[8], marca[8], familia[8], cuenta[8];
        std::snprintf(rubro, sizeof rubro, "%4ld", 1 + i % 20);
        std::snprintf(marca, sizeof marca, "%4ld", 1 + i % 50);
        std::snprintf(familia, sizeof familia, "%02ld", 1 + i % 30);
        std::snprintf(cuenta, sizeof cuenta, "PR%03ld", 1 + i % 40);
        const double costo = 10 + (i % 997) * 0.37;
        int k = 1;
        sqlite3_bind_text(art, k++, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(art, k++, desc.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(art, k++, barra.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(art, k++, rubro, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(art, k++, marca, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(art, k++, familia, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(art, k++, cuenta, -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(art, k++, costo);
        for (int p = 1; p <= 8; ++p) sqlite3_bind_double(art, k++, costo * (1.2 + p * 0.05));
        sqlite3_bind_double(art, k++, i % 7 == 0 ? 10.5 : 21);
        sqlite3_bind_int(art, k++, i % 11 == 0 ? 1 : 0);
        Step(art);
        if (i % 2 == 0) {
            k = 1;
            sqlite3_bind_text(precio, k++, kList, -1, SQLITE_STATIC);
            sqlite3_bind_text(precio, k++, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(precio, k++, desc.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(precio, k++, costo);
            sqlite3_bind_double(precio, k++, costo * 1.3);
            sqlite3_bind_double(precio, k++, costo * 1.3);
            sqlite3_bind_double(precio, k++, costo * 1.4);
            Step(precio);
        }
    }
    // Composed articles: the last 300 articles, each built from two of the
    // first ones.
    if (n > 1000) {
        for (long c = n - 299; c <= n; ++c) {
            for (long ingrediente : {c % 500 + 1, c % 500 + 501}) {
                sqlite3_bind_text(insumo, 1, A25(c).c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(insumo, 2, A25(ingrediente).c_str(), -1, SQLITE_TRANSIENT);
                Step(insumo);
            }
        }
    }
    sqlite3_finalize(art);
    sqlite3_finalize(precio);
    sqlite3_finalize(insumo);
    db.exec("COMMIT; PRAGMA journal_mode=DELETE");
}

testing_support::DemoDataSet Install(const fs::path& folder, long n) {
    const fs::path schema = VAR_BENCH_SCHEMA_DIR;
    testing_support::DemoDataSet set = testing_support::BuildDemoDataFolder(folder, schema);
    Generate(testing_support::DatabaseFile(folder, "OSTRANA"), n, true);
    for (const char* t : kTargets) Generate(testing_support::DatabaseFile(folder, t), n, false);
    return set;
}

// ---- The real run (in a child process) ---------------------------------------

int RealRun(const fs::path& folder, const fs::path& map, bool list, const fs::path& timeFile, bool report) {
    ::setenv("VAR_DATA_DIR", folder.c_str(), 1);
    ::setenv("VAR_DATASOURCES", map.c_str(), 1);
    ::setenv("tmp", folder.c_str(), 1);
    vb::ScopedLocale locale(vb::Locale::enUS());
    forms::ScriptedHost host;
    forms::HostScope scope(host);
    host.SetDefaultAnswer(forms::vbYes);
    host.AnswerWhen("consulta con los datos Actualizados", forms::vbNo);
    SetProcessCommandLine(std::string("@Server=LOCAL;@DbName=OSTRANA;@Usuario=ADMIN;@Password=admin;"
                                      "@ParametroAdicional=") +
                          (list ? "90|V" : "") + ";@Caja=1;");
    frm_v_Vastrelo ventana;
    ventana.Load();
    ventana.OptTipoAplic(0).SetValue(true);
    ventana.TxtFields.SetText("10");
    ventana.TxtRedondeo.SetText("2");
    ventana.OptOrigen(0).SetValue(true);
    ventana.OptDestino(1).SetValue(true);
    std::string grabar = "GRABAR";
    const auto t0 = Clock::now();
    ventana.Kelvast1_BotonPulsado(grabar);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    if (FILE* f = std::fopen(timeFile.c_str(), "w")) {
        std::fprintf(f, "%.6f\n", s);
        std::fclose(f);
    }
    if (report)
        for (const auto& m : host.Messages()) std::printf("    [%s] %s\n", m.title.c_str(), m.prompt.substr(0, 100).c_str());
    std::fflush(stdout);
    std::_Exit(0);  // the window's start-up ends with the process
}

struct RunFigures {
    double seconds = 0;
    long maxRssKb = 0;
};

RunFigures MeasureChild(const fs::path& folder, const fs::path& map, bool list, bool report) {
    std::fflush(stdout);
    const fs::path timeFile = folder / "run-seconds.txt";
    fs::remove(timeFile);
    pid_t pid = fork();
    if (pid == 0) RealRun(folder, map, list, timeFile, report);
    int status = 0;
    rusage uso{};
    wait4(pid, &status, 0, &uso);
    double seconds = -1;
    if (FILE* f = std::fopen(timeFile.c_str(), "r")) {
        if (std::fscanf(f, "%lf", &seconds) != 1) seconds = -1;
        std::fclose(f);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || seconds < 0) throw std::runtime_error("the real run failed");
    return {seconds, uso.ru_maxrss};
}

// ---- The baseline ----------------------------------------------------------------

using Row = std::vector<std::string>;  // column values as text, NULL as "\x01"

struct Table {
    std::vector<std::string> columns;
    std::map<std::string, Row> rows;  // by key
};

std::string Text(sqlite3_stmt* s, int i) {
    if (sqlite3_column_type(s, i) == SQLITE_NULL) return "\x01";
    const unsigned char* t = sqlite3_column_text(s, i);
    return t ? reinterpret_cast<const char*>(t) : "";
}

Table Read(Db& db, const std::string& table, const std::string& where, int keyColumns) {
    Table t;
    sqlite3_stmt* s = db.prepare("SELECT * FROM " + table + where + " ORDER BY 1, 2, 3");
    for (int i = 0; i < sqlite3_column_count(s); ++i) t.columns.push_back(sqlite3_column_name(s, i));
    while (sqlite3_step(s) == SQLITE_ROW) {
        Row r;
        for (int i = 0; i < sqlite3_column_count(s); ++i) r.push_back(Text(s, i));
        std::string key;
        for (int i = 0; i < keyColumns; ++i) key += r[i] + "|";
        t.rows[key] = std::move(r);
    }
    sqlite3_finalize(s);
    return t;
}

void Bind(sqlite3_stmt* s, int i, const std::string& v) {
    if (v == "\x01") sqlite3_bind_null(s, i);
    else sqlite3_bind_text(s, i, v.c_str(), -1, SQLITE_TRANSIENT);
}

// Per row: the main row's changed columns in a transaction, then each target
// read and updated where it differs, each in a transaction. A list row is
// written as the run writes it: through the view written (its trigger
// rewrites the list row), with the row's outbox note in the same
// transaction and the previous row's note removed there. Returns seconds.
double Baseline(const fs::path& folder, const fs::path& folderA, const std::string& table, const std::string& where,
                int keyColumns, const std::vector<std::string>& targets, const std::string& written) {
    Db main(testing_support::DatabaseFile(folder, "OSTRANA"));
    Table before;
    Table after;
    {
        before = Read(main, table, where, keyColumns);
        Db a(testing_support::DatabaseFile(folderA, "OSTRANA"));
        after = Read(a, table, where, keyColumns);
    }
    const std::vector<std::string>& cols = after.columns;
    std::string keyWhere;
    for (int i = 0; i < keyColumns; ++i) keyWhere += std::string(i ? " AND " : " WHERE ") + cols[i] + " = ?";

    struct Change {
        std::string key;
        std::vector<int> columns;
    };
    std::vector<Change> changes;
    for (const auto& [key, row] : after.rows) {
        Change c{key, {}};
        const Row& old = before.rows.at(key);
        for (size_t i = keyColumns; i < cols.size(); ++i)
            if (row[i] != old[i]) c.columns.push_back(static_cast<int>(i));
        if (!c.columns.empty()) changes.push_back(std::move(c));
    }

    std::vector<std::unique_ptr<Db>> tdb;
    for (const auto& t : targets) tdb.push_back(std::make_unique<Db>(testing_support::DatabaseFile(folder, t)));
    std::map<std::string, sqlite3_stmt*> cache;
    const auto prepared = [&](Db& db, const std::string& sql) {
        auto key = std::to_string(reinterpret_cast<uintptr_t>(&db)) + sql;
        auto it = cache.find(key);
        if (it != cache.end()) return it->second;
        return cache[key] = db.prepare(sql);
    };
    const bool noted = written != table;
    long notes = 0;
    // The outbox note of a list row, and the removal of the previous one.
    const auto note = [&](const Row& row) {
        if (notes > 0) {
            sqlite3_stmt* d = prepared(main, "DELETE FROM AUX_REPLICA WHERE Nota IN (?)");
            Bind(d, 1, "bench-" + std::to_string(notes));
            Step(d);
        }
        sqlite3_stmt* s = prepared(main,
                                   "INSERT INTO AUX_REPLICA (Nota, Fecha, Tabla, Operacion, Clave1, Clave2, Clave3, "
                                   "Clave4, Clave5, Clave6, Condicion, PC, Usuario) VALUES (?, ?, ?, 2, NULL, NULL, "
                                   "NULL, NULL, NULL, NULL, ?, ?, ?)");
        Bind(s, 1, "bench-" + std::to_string(++notes));
        Bind(s, 2, "2026-01-01 10:00:00");
        Bind(s, 3, written);
        Bind(s, 4, " where idarticulo = '" + row[2] + "' AND IDLISTA = '" + row[0] + "' AND TIPOLISTA = '" + row[1] + "'");
        Bind(s, 5, "BENCH");
        Bind(s, 6, "ADMIN");
        Step(s);
    };
    const auto update = [&](Db& db, const Row& row, const std::vector<int>& columns) {
        const bool local = &db == &main;
        std::string sql = "UPDATE " + (local ? written : table) + " SET ";
        for (size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + cols[columns[i]] + " = ?";
        sqlite3_stmt* s = prepared(db, sql + keyWhere);
        int k = 1;
        for (int c : columns) Bind(s, k++, row[c]);
        for (int i = 0; i < keyColumns; ++i) Bind(s, k++, row[i]);
        sqlite3_stmt* b = prepared(db, "BEGIN");
        sqlite3_stmt* e = prepared(db, "COMMIT");
        Step(b);
        Step(s);
        if (local && noted) note(row);
        Step(e);
    };

    const auto t0 = Clock::now();
    for (const Change& c : changes) {
        const Row& row = after.rows.at(c.key);
        update(main, row, c.columns);
        for (auto& db : tdb) {
            sqlite3_stmt* s = prepared(*db, "SELECT * FROM " + table + keyWhere);
            for (int i = 0; i < keyColumns; ++i) Bind(s, i + 1, row[i]);
            std::vector<int> differ;
            if (sqlite3_step(s) == SQLITE_ROW) {
                for (size_t i = keyColumns; i < cols.size(); ++i)
                    if (Text(s, static_cast<int>(i)) != row[i]) differ.push_back(static_cast<int>(i));
            }
            sqlite3_reset(s);
            if (!differ.empty()) update(*db, row, differ);
        }
    }
    if (noted && notes > 0) {
        sqlite3_stmt* d = prepared(main, "DELETE FROM AUX_REPLICA WHERE Nota IN (?)");
        Bind(d, 1, "bench-" + std::to_string(notes));
        Step(d);
    }
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    for (auto& [k, st] : cache) sqlite3_finalize(st);
    return s;
}

// Both copies hold the same rows in every database.
bool Same(const fs::path& a, const fs::path& b, const std::string& table, const std::string& where, int keyColumns,
          const std::vector<std::string>& databases) {
    bool same = true;
    for (const auto& name : databases) {
        Db da(testing_support::DatabaseFile(a, name));
        Db db(testing_support::DatabaseFile(b, name));
        Table ta = Read(da, table, where, keyColumns);
        Table tb = Read(db, table, where, keyColumns);
        long differ = 0;
        for (const auto& [key, row] : ta.rows) {
            auto it = tb.rows.find(key);
            if (it == tb.rows.end() || it->second != row) {
                if (differ++ == 0 && it != tb.rows.end())
                    for (size_t i = 0; i < row.size(); ++i)
                        if (row[i] != it->second[i])
                            std::printf("    %s %s: %s run '%s', baseline '%s'\n", name.c_str(), key.c_str(),
                                        ta.columns[i].c_str(), row[i].c_str(), it->second[i].c_str());
            }
        }
        if (differ || ta.rows.size() != tb.rows.size()) {
            std::printf("    %s: %ld of %zu rows differ\n", name.c_str(), differ, ta.rows.size());
            same = false;
        }
    }
    return same;
}

// A fresh copy of the installation in dest, its data-source map naming dest.
fs::path Fresh(const fs::path& pristine, const testing_support::DemoDataSet& set, const fs::path& dest) {
    fs::remove_all(dest);
    fs::copy(pristine, dest, fs::copy_options::recursive);
    std::vector<testing_support::DataSource> sources = set.sources;
    for (auto& s : sources) s.file = dest / s.file.filename();
    const fs::path map = dest / set.dataSourceMap.filename();
    testing_support::WriteDataSourceMap(map, sources);
    return map;
}

struct Figure {
    std::vector<double> values;
    double median() const {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    double min() const { return *std::min_element(values.begin(), values.end()); }
    double max() const { return *std::max_element(values.begin(), values.end()); }
};

double Baselined(const fs::path& root, const fs::path& b, const fs::path& a, const std::string& table,
                 const std::string& where, int keys, const std::vector<std::string>& targets,
                 const std::string& written, bool& same) {
    // The baseline's tables of rows live in a child of their own: a child
    // forked later would count them in its peak memory.
    const fs::path baseFile = root / "baseline.txt";
    fs::remove(baseFile);
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        const double s = Baseline(b, a, table, where, keys, targets, written);
        const bool igual = Same(a, b, table, where, keys, {"OSTRANA", "POS1", "POS2", "GRUPO"});
        if (FILE* f = std::fopen(baseFile.c_str(), "w")) {
            std::fprintf(f, "%.6f %d\n", s, igual ? 1 : 0);
            std::fclose(f);
        }
        std::fflush(stdout);
        std::_Exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    double base = -1;
    int sameFlag = 0;
    if (FILE* f = std::fopen(baseFile.c_str(), "r")) {
        if (std::fscanf(f, "%lf %d", &base, &sameFlag) != 2) base = -1;
        std::fclose(f);
    }
    if (base < 0) throw std::runtime_error("the baseline failed");
    same = sameFlag == 1;
    return base;
}

void Measure(long n, int repetitions, const std::string& only) {
    // Per-row transactions on a disk measure its fsync, not the code:
    // TMPDIR=/dev/shm keeps the databases in memory.
    const auto started = Clock::now();
    const fs::path root = fs::temp_directory_path() / ("var-bench-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    fs::remove_all(root);
    const fs::path pristine = root / "pristine";
    const fs::path a = root / "run";
    const fs::path b = root / "baseline";
    const testing_support::DemoDataSet set = Install(pristine, n);
    // VAR_BENCH_DEAD_POS=1: the run's second point of sale names a database
    // that does not exist, so every change for it is logged and flagged
    // instead of sent; the baseline then leaves it alone as well.
    const bool deadPos = std::getenv("VAR_BENCH_DEAD_POS") != nullptr;
    if (deadPos)
        Db(testing_support::DatabaseFile(pristine, "OSTRANA")).exec("UPDATE V_TA_TPV SET Dbname = 'NOEXISTE' WHERE Dbname = 'POS2'");
    std::printf("N = %ld%s: %d alternating runs of the window and the baseline per pass\n", n,
                deadPos ? " (POS2 does not answer)" : "", repetitions);

    struct Pass {
        const char* name;
        bool list;
        std::string table, where;
        int keys;
        std::vector<std::string> targets;
        std::string written;  // what the main row is written through
    };
    const Pass passes[] = {
        {"article master", false, "V_MA_ARTICULOS", "", 1,
         deadPos ? std::vector<std::string>{"POS1", "GRUPO"} : std::vector<std::string>{"POS1", "POS2", "GRUPO"},
         "V_MA_ARTICULOS"},
        // The list view belongs to no replicated group and is not in GRP_Tablas:
        // the run hands every row to the replication, which reaches no target.
        {"sale list 90", true, "V_MA_PRECIOS", " WHERE IdLista = '  90'", 3, {}, "VT_MA_PRECIOS_ARTICULOS"},
    };
    struct Line {
        std::string name;
        long rows = 0;
        Figure run, base, ratio;
        long peakKb = 0;
        bool same = true;
    };
    std::vector<Line> lines;
    for (const Pass& p : passes) {
        if (!only.empty() && only != (p.list ? "list" : "master")) continue;
        std::printf("  %s\n", p.name);
        Line line{p.name, p.list ? n / 2 : n};
        for (int r = 0; r < repetitions; ++r) {
            const fs::path mapA = Fresh(pristine, set, a);
            Fresh(pristine, set, b);
            const RunFigures run = MeasureChild(a, mapA, p.list, r == 0);
            bool same = false;
            const double base = Baselined(root, b, a, p.table, p.where, p.keys, p.targets, p.written, same);
            line.run.values.push_back(run.seconds);
            line.base.values.push_back(base);
            line.ratio.values.push_back(run.seconds / base);
            line.peakKb = std::max(line.peakKb, run.maxRssKb);
            line.same = line.same && same;
        }
        lines.push_back(std::move(line));
    }
    const double took = std::chrono::duration<double>(Clock::now() - started).count();
    std::printf("\n  N = %ld (median of %d, min-max)\n", n, repetitions);
    std::printf("  %-15s %8s %22s %22s %20s %9s %8s %5s\n", "pass", "rows", "run s", "baseline s", "ratio", "rows/s",
                "peak MB", "same");
    for (const Line& l : lines) {
        char run[40], base[40], ratio[40];
        std::snprintf(run, sizeof run, "%.2f (%.2f-%.2f)", l.run.median(), l.run.min(), l.run.max());
        std::snprintf(base, sizeof base, "%.2f (%.2f-%.2f)", l.base.median(), l.base.min(), l.base.max());
        std::snprintf(ratio, sizeof ratio, "%.2f (%.2f-%.2f)", l.ratio.median(), l.ratio.min(), l.ratio.max());
        std::printf("  %-15s %8ld %22s %22s %20s %9.0f %8.1f %5s\n", l.name.c_str(), l.rows, run, base, ratio,
                    l.rows / l.run.median(), l.peakKb / 1024.0, l.same ? "yes" : "NO");
    }
    std::printf("  (N = %ld took %.0f s in all)\n\n", n, took);
    std::fflush(stdout);
    fs::remove_all(root);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<long> sizes;
    int repetitions = 3;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--quick") sizes.push_back(20000);
        else if (arg == "--pass=master" || arg == "--pass=list") only = arg.substr(7);
        else if (arg.rfind("--repeat=", 0) == 0) repetitions = std::max(1, std::atoi(arg.c_str() + 9));
        else if (std::atol(arg.c_str()) > 0) sizes.push_back(std::atol(arg.c_str()));
        else {
            std::fprintf(stderr, "usage: bench_variation [--quick] [--repeat=R] [--pass=master|list] [N ...]   (default: 20000 100000)\n");
            return 2;
        }
    }
    if (sizes.empty()) sizes = {20000, 100000};
    try {
        for (long n : sizes) Measure(n, repetitions, only);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_variation: %s\n", e.what());
        return 1;
    }
    return 0;
}
