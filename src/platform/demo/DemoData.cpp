#include "demo/DemoData.h"

#include "demo/SchemaLoader.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace demo_data {

namespace fs = std::filesystem;

fs::path DatabaseFile(const fs::path& folder, std::string_view database) {
    return folder / (std::string(database) + ".db");
}

DemoDataSet BuildDemoDataFolder(const fs::path& folder, const fs::path& schemaDir) {
    fs::create_directories(folder);
    DemoDataSet set;
    set.folder = folder;

    auto build = [&](const char* database, DatabaseKind kind) {
        const fs::path file = DatabaseFile(folder, database);
        BuildDatabase(file, schemaDir, kind, true);
        set.sources.push_back({kDemoServer, database, file});
    };
    build(kDemoMainDatabase, DatabaseKind::Main);
    // The retail variant: a copy of the main database with its own settings.
    {
        const fs::path file = DatabaseFile(folder, kDemoRetailDatabase);
        fs::copy_file(DatabaseFile(folder, kDemoMainDatabase), file, fs::copy_options::overwrite_existing);
        ApplySqlFile(file, schemaDir / "demo" / "retail" / "10_configuracion.sql");
        set.sources.push_back({kDemoServer, kDemoRetailDatabase, file});
    }
    build(kDemoStatisticsDatabase, DatabaseKind::Statistics);
    for (const char* database : kDemoPointOfSaleDatabases) build(database, DatabaseKind::PointOfSale);
    build(kDemoGroupDatabase, DatabaseKind::PointOfSale);

    set.dataSourceMap = folder / kDataSourceMapName;
    WriteDataSourceMap(set.dataSourceMap, set.sources);
    return set;
}

void WriteDataSourceMap(const fs::path& mapFile, const std::vector<DataSource>& sources) {
    // One section per server; its databases must lie in one folder, as
    // "<folder>/<database>.db".
    std::vector<std::pair<std::string, fs::path>> servers;
    for (const auto& source : sources) {
        const fs::path folder = source.file.parent_path();
        if (source.file != DatabaseFile(folder, source.database))
            throw std::runtime_error("database file not named after its database: " + source.file.string());
        auto it = std::find_if(servers.begin(), servers.end(),
                               [&](const auto& s) { return s.first == source.server; });
        if (it == servers.end()) {
            servers.emplace_back(source.server, folder);
        } else if (it->second != folder) {
            throw std::runtime_error("databases of server " + source.server + " lie in several folders");
        }
    }
    std::ofstream out(mapFile, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + mapFile.string());
    out << "; server name -> folder of its SQLite databases (<folder>/<database>.db)\n";
    for (const auto& [server, folder] : servers)
        out << "[" << server << "]\nfolder=" << fs::absolute(folder).generic_string() << "\n";
    if (!out) throw std::runtime_error("cannot write " + mapFile.string());
}

}  // namespace demo_data
