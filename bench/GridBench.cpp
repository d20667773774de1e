// The query window over many rows, under the Qt host on the offscreen
// platform: the time from asking for the window until it has painted, as
// after a sale-list run answered "yes" to seeing the updated rows.
//
//   bench_grid [rows ...]          (default: 100000)
//
// The rows (eleven columns, as the list run's query has) are written to a
// SQLite database in a temporary folder; the window runs its own query.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "ado/DataSources.h"
#include "ado/Recordset.h"
#include "forms/Forms.h"
#include "qt/QtHost.h"
#include "qt/Widgets.h"
#include "suite/ClsVisorConsultas.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void Measure(long rows) {
    const fs::path folder = fs::temp_directory_path() / ("var-grid-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "datasources.ini") << "[BENCH]\nfolder=" << folder.string() << "\n";
    ado::DataSources::SetPath((folder / "datasources.ini").string());
    std::ofstream(folder / "GRILLA.db");
    const std::string cadena = "PROVIDER=SQLOLEDB;Server=BENCH;Database=GRILLA;UId=sa;Pwd=x;";
    {
        ado::Connection cn;
        cn.Open(cadena);
        cn.Execute("CREATE TABLE V (IdArticulo VARCHAR(25), DescripcionArticulo VARCHAR(40), Costo MONEY, "
                   "P1 MONEY, P2 MONEY, P3 MONEY, P4 MONEY, P5 MONEY, P6 MONEY, P7 MONEY, P8 MONEY)");
        cn.BeginTrans();
        for (long i = 1; i <= rows; ++i) {
            std::vector<vb::Variant> v{vb::Variant(std::to_string(i)), vb::Variant("ARTICULO " + std::to_string(i))};
            for (int p = 0; p < 9; ++p) v.emplace_back(10.0 + static_cast<double>(i % 997) * 0.37 * (1 + p * 0.05));
            cn.Execute("INSERT INTO V VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", v);
        }
        cn.CommitTrans();
    }

    // The query alone, read as the window reads it, to tell it from the grid.
    double query = 0;
    {
        const auto q0 = Clock::now();
        ado::Connection cn;
        cn.Open(cadena);
        ado::Recordset rs;
        rs.Open("SELECT * FROM V", cn, ado::adOpenStatic, ado::adLockReadOnly);
        size_t bytes = 0;
        for (; !rs.Eof(); rs.MoveNext())
            for (long i = 0; i < rs.Fields().Count(); ++i) bytes += vb::TextOf(rs.Fields(i).Value()).size();
        query = Seconds(q0);
        if (bytes == 0) std::printf("  (no rows read)\n");
    }

    double painted = -1;
    const auto t0 = Clock::now();
    // Once the modal window runs: paint it whole, note the time, close it.
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            w->grab();
            painted = Seconds(t0);
            w->close();
        }
    });
    suite::ClsVisorConsultas().MuestraConsulta("SELECT * FROM V", cadena, "Consulta");
    const double total = Seconds(t0);
    std::printf("  %8ld rows: window painted after %.2f s (query, grid filled and shown), closed after %.2f s; "
                "the query alone %.2f s\n",
                rows, painted, total, query);
    std::fflush(stdout);
    ado::DataSources::SetPath("");
    fs::remove_all(folder);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i)
        if (std::atol(argv[i]) > 0) sizes.push_back(std::atol(argv[i]));
    if (sizes.empty()) sizes = {100000};
    int qargc = 1;
    char name[] = "bench_grid";
    char* qargv[] = {name, nullptr};
    QApplication app(qargc, qargv);
    qthost::QtHost host;
    forms::HostScope scope(host);
    for (long n : sizes) Measure(n);
    return 0;
}
