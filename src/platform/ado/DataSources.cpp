/*
 * Finds the settings entry that serves a server name. Lookup takes the path from Path, compares
 * the file's stat data with the last read, and either reuses the kept entries or reads the file
 * and runs Parse on it; then it searches its own copy. The path override and the kept read are
 * shared by the whole process, each behind its own mutex, and Path releases the first before
 * Lookup takes the second.
 */
#include "ado/DataSources.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <sstream>

#include "ado/SqlTokens.h"
#include "trust/Trust.h"

namespace ado {

namespace {

std::mutex pathMutex;
std::string pathOverride;

// The last file read, with what identifies its version: every statement
// that asks for its connection's dialect looks the server up. File times
// are coarse (a write in the same tick may keep them), so a file changed
// in the last two seconds is always read again.
struct ReadFile {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    timespec changed{};
    bool settled = false;
    std::vector<DataSource> entries;
};
std::mutex readMutex;
ReadFile lastRead;

// An unsettled read matches nothing, so neither the initial empty ReadFile nor one taken just
// after a write is reused.
bool sameVersion(const ReadFile& r, const std::string& path, const struct stat& st) {
    return r.settled && r.path == path && r.device == st.st_dev && r.inode == st.st_ino && r.size == st.st_size &&
           r.modified.tv_sec == st.st_mtim.tv_sec && r.modified.tv_nsec == st.st_mtim.tv_nsec &&
           r.changed.tv_sec == st.st_ctim.tv_sec && r.changed.tv_nsec == st.st_ctim.tv_nsec;
}

std::string trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b, e - b + 1));
}

}  // namespace

void DataSources::SetPath(std::string path) {
    std::lock_guard lock(pathMutex);
    pathOverride = std::move(path);
}

std::string DataSources::Path() {
    {
        std::lock_guard lock(pathMutex);
        if (!pathOverride.empty()) return pathOverride;
    }
    const char* env = std::getenv("VAR_DATASOURCES");
    return env ? env : "";
}

std::vector<DataSource> DataSources::Parse(std::string_view text) {
    std::vector<DataSource> out;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        std::string l = trim(line);
        if (l.empty() || l[0] == ';' || l[0] == '#') continue;
        if (l[0] == '[') {
            size_t close = l.find(']');
            DataSource ds;
            ds.name = trim(l.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            out.push_back(ds);
            continue;
        }
        // Only the first "=" splits the line, so odbc_options=Encrypt=no gives the value
        // Encrypt=no. A pair before the first section has no entry to go to and is skipped.
        size_t eq = l.find('=');
        if (eq == std::string::npos || out.empty()) continue;
        std::string key = detail::Lower(trim(l.substr(0, eq)));
        std::string value = trim(l.substr(eq + 1));
        DataSource& ds = out.back();
        if (key == "folder") ds.folder = value;
        else if (key == "odbc_driver") ds.odbcDriver = value;
        else if (key == "odbc_dsn") ds.odbcDsn = value;
        else if (key == "odbc_server") ds.odbcServer = value;
        else if (key == "odbc_options") ds.odbcOptions = value;
        else if (key == "dialect") ds.dialect = detail::Lower(value);
        else if (key == "dateorder") ds.dateOrder = detail::Lower(value);
    }
    // Defaults wait until the whole text is read, because a driver or DSN line may come anywhere
    // in its section. A section with both folder and odbc_driver gets sqlserver.
    for (auto& ds : out)
        if (ds.dialect.empty()) ds.dialect = ds.IsOdbc() ? "sqlserver" : "sqlite";
    return out;
}

std::optional<DataSource> DataSources::Lookup(std::string_view server) {
    std::string path = Path();
    if (path.empty()) return std::nullopt;
    struct stat st {};
    // The stat comes before the read: if the file changes in between, the older stamp is kept and
    // the next Lookup sees a difference.
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    std::vector<DataSource> all;
    {
        std::lock_guard lock(readMutex);
        if (sameVersion(lastRead, path, st)) {
            all = lastRead.entries;
        } else {
            // A map another account can change names no server.
            const std::optional<std::string> text = trust::ReadTrustedFile(path);
            if (!text) return std::nullopt;
            all = Parse(*text);
            timespec now{};
            ::clock_gettime(CLOCK_REALTIME, &now);
            // The later of the two times counts, in whole seconds: a file changed at 100 and read
            // at 101 is not settled; read at 102 it is.
            const bool settled = now.tv_sec - std::max(st.st_mtim.tv_sec, st.st_ctim.tv_sec) >= 2;
            lastRead = ReadFile{path, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, settled, all};
        }
    }
    std::string name = trim(server);
    // Two passes let a named section win even when "[*]" stands above it in the file; of equal
    // names the first is used.
    for (const auto& ds : all)
        if (detail::EqualNoCase(ds.name, name)) return ds;
    for (const auto& ds : all)
        if (ds.name == "*") return ds;
    return std::nullopt;
}

}  // namespace ado
