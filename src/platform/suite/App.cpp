#include "suite/App.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#include "runtime/SystemTemp.h"
#include "trust/Trust.h"

namespace suite {
namespace {

namespace fs = std::filesystem;

struct State {
    std::mutex lock;
    std::optional<std::string> path;
    std::optional<std::string> exeName;
    std::optional<std::string> title;
    std::optional<AppVersion> version;
};

State& state() {
    static State s;
    return s;
}

std::string envValue(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string withoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool writableFolder(const fs::path& folder) {
    std::error_code ec;
    return fs::is_directory(folder, ec) && ::access(folder.c_str(), W_OK) == 0;
}

// A folder of a build tree: it or a folder above it holds CMakeCache.txt.
bool inBuildTree(const fs::path& folder) {
    std::error_code ec;
    for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
        if (fs::is_regular_file(p / "CMakeCache.txt", ec)) return true;
        if (p == p.parent_path()) break;
    }
    return false;
}

std::string executableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path().string();
}

// The account's home in the password database, "" when it has none.
std::string accountHome() { return trust::AccountOf(::geteuid()).home; }

bool absolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

[[noreturn]] void refuse(const std::string& folder, const std::string& reason, const std::string& wayOut) {
    throw ProgramFolderError("No se puede usar la carpeta del programa " + folder + ": " + reason + ". " + wayOut);
}

std::string useAnotherFolder() { return "Indique una carpeta propia en la variable VAR_DATA_DIR."; }

// The files the program reads its set-up from, in its folder (named without
// regard to case, as the settings reader finds them): the data-source map,
// the settings, the installation settings, the registered connections, the
// query masks and the column widths.
constexpr const char* kSetUpFiles[] = {"datasources.ini", "mq731hx.ini",  "instalacion.ini",
                                       "bases.txt",       "consultas.tlv", "consultaslen.tlv"};

bool setUpFile(const std::string& name) {
    std::string lower = name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const char* s : kSetUpFiles)
        if (lower == s) return true;
    return false;
}

// The folder and every folder above it, the set-up files in it and the
// data-source map VAR_DATASOURCES names with the folders above it, each
// checked; one refusal names every path that fails, with one way out.
void checkProgramFolder(const fs::path& folder, const std::string& shown) {
    std::vector<trust::Fault> faults;
    trust::CheckChain(folder.string(), trust::Role::OwnFolder, faults);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (setUpFile(it->path().filename().string()))
            trust::CheckChain(it->path().string(), trust::Role::File, faults);
    const size_t ofFolder = faults.size();
    const std::string map = envValue("VAR_DATASOURCES");
    if (!map.empty()) trust::CheckChain(map, trust::Role::File, faults);
    if (faults.empty()) return;
    const bool folderFails = ofFolder > 0, mapFails = faults.size() > ofFolder;
    std::string otherWay = "indique otra carpeta en la variable VAR_DATA_DIR";
    if (mapFails) otherWay = folderFails ? otherWay + " y otro mapa en la variable VAR_DATASOURCES"
                                         : "indique otro mapa en la variable VAR_DATASOURCES";
    throw ProgramFolderError(trust::Refusal("No se puede usar la carpeta del programa " + shown, faults, otherWay));
}

// The folder in its role and every folder above it; one refusal names every
// path that fails.
void checkChain(const fs::path& folder, trust::Role role, const std::string& shown) {
    std::vector<trust::Fault> faults;
    trust::CheckChain(folder.string(), role, faults);
    if (!faults.empty())
        throw ProgramFolderError(trust::Refusal("No se puede usar la carpeta del programa " + shown, faults,
                                                "indique otra carpeta en la variable VAR_DATA_DIR"));
}

// A folder the operator names must be there, and be a folder.
void checkNamedFolder(const fs::path& named, const std::string& shown) {
    std::error_code ec;
    const fs::file_status status = fs::status(named, ec);
    if (status.type() == fs::file_type::not_found)
        refuse(shown, "la carpeta " + named.string() + " no existe",
               "Créela o indique otra carpeta en la variable VAR_DATA_DIR.");
    if (!ec && status.type() != fs::file_type::directory)
        refuse(shown, named.string() + " no es una carpeta", "Indique una carpeta en la variable VAR_DATA_DIR.");
}

// Makes the missing folders down to `folder`, each for the user alone and
// only where the folders above pass, then checks the folder and those above.
std::string makeOwnFolder(const fs::path& folder) {
    const std::string shown = withoutTrailingSeparator(folder.string());
    std::error_code ec;
    std::vector<fs::path> missing;
    for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        if (p == p.parent_path()) break;
        missing.push_back(p);
    }
    // Nothing is made in a folder someone else can change.
    if (!missing.empty()) checkChain(missing.back().parent_path(), trust::Role::FolderAbove, shown);
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (!trust::MakeOwnFolder(it->string()))
            refuse(shown, "no se puede crear " + it->string() + " (" + std::strerror(errno) + ")",
                   useAnotherFolder());
    checkProgramFolder(folder, shown);
    return shown;
}

}  // namespace

std::string App::UserDataFolder(const std::string& xdgDataHome, const std::string& home,
                                const std::string& accountHome) {
    fs::path base;
    fs::path fixed;  // the folder that must exist already: the home
    if (absolute(xdgDataHome)) {
        base = fs::path(xdgDataHome).lexically_normal();
    } else {
        const std::string h = absolute(home) ? home : accountHome;
        if (!absolute(h))
            throw ProgramFolderError(
                "No se puede determinar la carpeta del programa: la variable HOME no está definida y la cuenta "
                "no tiene carpeta personal. Defina HOME, XDG_DATA_HOME o VAR_DATA_DIR.");
        fixed = fs::path(h).lexically_normal();
        base = fixed / ".local" / "share";
    }
    const fs::path folder = base / "variaciones";
    std::error_code ec;
    if (!fixed.empty() && !fs::is_directory(fixed, ec))
        refuse(withoutTrailingSeparator(folder.string()), "la carpeta personal " + fixed.string() + " no existe",
               "Defina HOME o indique otra carpeta en la variable VAR_DATA_DIR.");
    return makeOwnFolder(folder);
}

std::string App::OwnFolderIn(const std::string& base, const std::string& name) {
    std::error_code ec;
    const fs::path named = fs::absolute(base, ec).lexically_normal();
    const fs::path folder = named / name;
    const std::string shown = withoutTrailingSeparator(folder.string());
    if (!ec) {
        checkNamedFolder(named, shown);
        // The user's own, as the program folder is.
        checkChain(named, trust::Role::OwnFolder, shown);
    }
    return makeOwnFolder(folder);
}

std::string App::UserDataFolder() {
    return UserDataFolder(envValue("XDG_DATA_HOME"), envValue("HOME"), accountHome());
}

namespace {

// The folder VAR_DATA_DIR or a build names is checked as the per-user one
// is, so the way out of a refusal never leads around the check.
std::string workOutPath() {
    std::string fromEnv = envValue("VAR_DATA_DIR");
    if (!fromEnv.empty()) {
        const std::string shown = withoutTrailingSeparator(fromEnv);
        std::error_code ec;
        const fs::path folder = fs::absolute(shown, ec).lexically_normal();
        checkNamedFolder(ec ? fs::path(shown) : folder, shown);
        checkProgramFolder(folder, shown);
        return shown;
    }
    // An installed program never keeps its files beside its executable, even
    // where it could write there (/usr/bin to root): only a build does.
    std::string exeFolder = executableFolder();
    if (!exeFolder.empty() && writableFolder(exeFolder) && inBuildTree(exeFolder)) {
        checkProgramFolder(exeFolder, exeFolder);
        return exeFolder;
    }
    return App::UserDataFolder();
}

}  // namespace

std::string App::Path() {
    State& s = state();
    std::lock_guard guard(s.lock);
    if (!s.path) s.path = workOutPath();
    return *s.path;
}

std::string App::TempFolder() {
    for (const char* name : {"tmp", "temp"}) {
        std::string v = envValue(name);
        if (!v.empty()) return withoutTrailingSeparator(v);
    }
    const std::string system = vb::SystemTemp().path;
    std::error_code ec;
    return fs::is_directory(system, ec) ? withoutTrailingSeparator(system) : std::string("/tmp");
}

std::string App::EXEName() {
    State& s = state();
    std::lock_guard guard(s.lock);
    return s.exeName.value_or(kEXEName);
}

std::string App::Title() {
    State& s = state();
    std::lock_guard guard(s.lock);
    return s.title.value_or("Variaciones de Precios");
}

AppVersion App::Version() {
    State& s = state();
    std::lock_guard guard(s.lock);
    return s.version.value_or(AppVersion{});
}

void App::SetPath(std::string path) {
    State& s = state();
    std::lock_guard guard(s.lock);
    s.path = withoutTrailingSeparator(std::move(path));
}

void App::SetEXEName(std::string name) {
    State& s = state();
    std::lock_guard guard(s.lock);
    s.exeName = std::move(name);
}

void App::SetTitle(std::string title) {
    State& s = state();
    std::lock_guard guard(s.lock);
    s.title = std::move(title);
}

void App::SetVersion(AppVersion version) {
    State& s = state();
    std::lock_guard guard(s.lock);
    s.version = version;
}

void App::Reset() {
    State& s = state();
    std::lock_guard guard(s.lock);
    s.path.reset();
    s.exeName.reset();
    s.title.reset();
    s.version.reset();
}

}  // namespace suite
