/*
 * Builds the folder of demo SQLite databases and writes the map that tells on which server and in
 * which folder they lie. DemoDatabases is the one list that both the build and the completeness
 * check walk, so a database added there is covered by both. The build makes each file through the
 * schema loader, applies the retail rows where needed, collects the sources and writes the map
 * last. DatabaseFile fixes the naming rule that the map relies on.
 */
#include "demo/DemoData.h"

#include "demo/SchemaLoader.h"
#include "runtime/Files.h"
#include "trust/Trust.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace demo_data {

namespace fs = std::filesystem;

fs::path DatabaseFile(const fs::path& folder, std::string_view database) {
    return folder / (std::string(database) + ".db");
}

namespace {

constexpr const char* kRetailVariant = "retail";

// Every database of the demo, in the order of DemoDataSet::sources.
std::vector<std::pair<const char*, DatabaseKind>> DemoDatabases() {
    // The order is binding: the retail main database is copied from the main one's file, so the
    // main database must come first.
    std::vector<std::pair<const char*, DatabaseKind>> databases = {
        {kDemoMainDatabase, DatabaseKind::Main},
        {kDemoRetailDatabase, DatabaseKind::Main},
        {kDemoStatisticsDatabase, DatabaseKind::Statistics}};
    for (const char* database : kDemoPointOfSaleDatabases) databases.emplace_back(database, DatabaseKind::PointOfSale);
    databases.emplace_back(kDemoGroupDatabase, DatabaseKind::PointOfSale);
    for (const char* database : kDemoRetailPointOfSaleDatabases)
        databases.emplace_back(database, DatabaseKind::PointOfSale);
    databases.emplace_back(kDemoRetailGroupDatabase, DatabaseKind::PointOfSale);
    return databases;
}

// The string_view parameter makes these comparisons go by text; two const char pointers would be
// compared by address.
bool IsRetail(std::string_view database) {
    if (database == kDemoRetailDatabase || database == kDemoRetailGroupDatabase) return true;
    return std::find(std::begin(kDemoRetailPointOfSaleDatabases), std::end(kDemoRetailPointOfSaleDatabases),
                     database) != std::end(kDemoRetailPointOfSaleDatabases);
}

}  // namespace

DemoDataSet BuildDemoDataFolder(const fs::path& folder, const fs::path& schemaDir) {
    // The mode 0700, which keeps the folder to its owner, is set on a folder that already existed
    // as well.
    fs::create_directories(folder);
    ::chmod(folder.c_str(), 0700);
    DemoDataSet set;
    set.folder = folder;

    // A retail database is its plain twin with the retail rows on top; the
    // retail main database is a copy of the main one.
    for (const auto& [database, kind] : DemoDatabases()) {
        const fs::path file = DatabaseFile(folder, database);
        // The string_view is needed because both names are const char pointers.
        if (database == std::string_view(kDemoRetailDatabase)) {
            // Copies the main database with its demo rows already in it; overwrite_existing lets a
            // rebuild replace an earlier copy.
            fs::copy_file(DatabaseFile(folder, kDemoMainDatabase), file, fs::copy_options::overwrite_existing);
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        } else {
            BuildDatabase(file, schemaDir, kind, true);
        }
        // Has to follow the build or copy, because ApplyDemoVariant refuses a database file that
        // does not exist.
        if (IsRetail(database)) ApplyDemoVariant(file, schemaDir, kRetailVariant, kind);
        set.sources.push_back({kDemoServer, database, file});
    }

    set.dataSourceMap = folder / kDataSourceMapName;
    WriteDataSourceMap(set.dataSourceMap, set.sources);
    return set;
}

// The error_code overloads turn a missing or unreachable path into false instead of an exception.
// Only the presence of regular files is tested, not their contents.
bool DemoDataFolderComplete(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_regular_file(folder / kDataSourceMapName, ec)) return false;
    for (const auto& entry : DemoDatabases())
        if (!fs::is_regular_file(DatabaseFile(folder, entry.first), ec)) return false;
    return true;
}

void WriteDataSourceMap(const fs::path& mapFile, const std::vector<DataSource>& sources) {
    // One section per server; its databases must lie in one folder, as
    // "<folder>/<database>.db".
    std::vector<std::pair<std::string, fs::path>> servers;
    // The first source of a server fixes its folder, and each later one must lie in the same
    // folder. Sections keep the order in which servers first appear. A source that breaks a rule
    // throws before the map is opened, so an existing map is not truncated.
    for (const auto& source : sources) {
        const fs::path folder = source.file.parent_path();
        // Database POS1 in "/d/POS1.db" passes, while "/d/other.db" throws: the map stores only
        // the folder, and the file name is rebuilt from the database name.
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
    std::string text = "; server name -> folder of its SQLite databases (<folder>/<database>.db)\n";
    for (const auto& [server, folder] : servers)
        text += "[" + server + "]\nfolder=" + fs::absolute(folder).generic_string() + "\n";
    // A FIFO under the map's name is refused, not waited on.
    const int fd = vb::RegularOnly(trust::OpenOwnFile(mapFile.string(), O_WRONLY | O_TRUNC | O_NONBLOCK));
    if (fd < 0) throw std::runtime_error("cannot write " + mapFile.string());
    const bool written = vb::WriteAll(fd, text);
    // close comes first in the condition so that the descriptor is released even when the write
    // failed; an error from either one is reported.
    if (::close(fd) != 0 || !written) throw std::runtime_error("cannot write " + mapFile.string());
}

}  // namespace demo_data
