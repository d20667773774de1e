#pragma once
// The demo data folder: every database of the demo installation as one SQLite
// file per database name (<folder>/<name>.db), and the map through which the
// program's provider finds them.
//
// Databases, all on the demo server "LOCAL":
//   OSTRANA       main suite database (schema pos + main, with demo rows)
//   OSTRANA_RETAIL  the same articles as a retail installation with draft
//                 prices (a copy with demo/retail/ applied)
//   ESTADISTICAS  statistics database
//   POS1, POS2    point-of-sale databases named by V_TA_TPV
//   GRUPO         company-group server database (same schema as a point of sale)
//   POS1_RETAIL, POS2_RETAIL, GRUPO_RETAIL  the same for OSTRANA_RETAIL, with
//                 its articles
// Demo users (demo passwords, not secrets): ADMIN / admin, an administrator;
// VENDEDOR / vendedor, a restricted user.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace demo_data {

inline constexpr const char* kDemoServer = "LOCAL";
inline constexpr const char* kDemoMainDatabase = "OSTRANA";
inline constexpr const char* kDemoRetailDatabase = "OSTRANA_RETAIL";
inline constexpr const char* kDemoStatisticsDatabase = "ESTADISTICAS";
inline constexpr const char* kDemoGroupDatabase = "GRUPO";
inline constexpr const char* kDemoPointOfSaleDatabases[] = {"POS1", "POS2"};
inline constexpr const char* kDemoRetailGroupDatabase = "GRUPO_RETAIL";
inline constexpr const char* kDemoRetailPointOfSaleDatabases[] = {"POS1_RETAIL", "POS2_RETAIL"};
inline constexpr const char* kDemoAdminUser = "ADMIN";
inline constexpr const char* kDemoAdminPassword = "admin";
inline constexpr const char* kDemoRestrictedUser = "VENDEDOR";
inline constexpr const char* kDemoRestrictedPassword = "vendedor";
inline constexpr const char* kDataSourceMapName = "datasources.ini";

// The file that holds a database in a data folder.
std::filesystem::path DatabaseFile(const std::filesystem::path& folder, std::string_view database);

struct DataSource {
    std::string server;
    std::string database;
    std::filesystem::path file;
};

struct DemoDataSet {
    std::filesystem::path folder;
    // main first, its retail variant, statistics, points of sale, group, then
    // the retail variant's points of sale and group
    std::vector<DataSource> sources;
    std::filesystem::path dataSourceMap;

    std::filesystem::path MainFile() const { return DatabaseFile(folder, kDemoMainDatabase); }
    std::filesystem::path StatisticsFile() const { return DatabaseFile(folder, kDemoStatisticsDatabase); }
};

// Builds (or rebuilds) every demo database in folder, which is created when
// missing, and writes the data-source map there. Throws std::runtime_error.
DemoDataSet BuildDemoDataFolder(const std::filesystem::path& folder, const std::filesystem::path& schemaDir);

// True when folder holds the data-source map and every demo database.
bool DemoDataFolderComplete(const std::filesystem::path& folder);

// Writes the installation's data-source map for these sources: a section per
// server naming the folder of its SQLite files. Throws std::runtime_error when
// a file is not "<folder>/<database>.db" or a server's files lie apart.
void WriteDataSourceMap(const std::filesystem::path& mapFile, const std::vector<DataSource>& sources);

}  // namespace demo_data
