#include "suite/App.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#include "runtime/SystemTemp.h"
#include "trust/OwnFolders.h"
#include "trust/Trust.h"

namespace suite {
namespace {

namespace fs = std::filesystem;

struct State {
    std::mutex lock;
    std::optional<std::string> path;
    std::string map;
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

// What keeps a start from using a folder, judged whole before anything is
// made: the folder's chain and set-up files, and the map VAR_DATASOURCES
// names with the folders on its way.
struct Judgement {
    std::vector<trust::Fault> folder;
    std::vector<trust::Fault> map;
    std::string mapShown;
    std::string mapReal;
    std::optional<trust::MapMove> move;
};

// Where a shared map goes when the folder it lies in is the group's: a
// folder only root can write, beside the system's own settings.
constexpr const char* kSharedMapFolder = "/etc/variaciones";

// The set-up files in the folder (its real path), each with its way.
void judgeSetUpFiles(const std::string& real, std::vector<trust::Fault>& faults) {
    std::error_code ec;
    for (fs::directory_iterator it(real, ec), end; !ec && it != end; it.increment(ec))
        if (setUpFile(it->path().filename().string()))
            trust::CheckSetUpName(it->path().string(), faults);
}

bool ownedByRoot(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && st.st_uid == 0;
}

// The map VAR_DATASOURCES names must be there. Where root's folders on its
// way let others write (a shop's data folder, written by its group), the way
// out keeps them as they are and moves the map to a folder only root can
// write: closing the folder would leave the group unable to write its
// databases, and making it sticky would let a journal left by one account's
// interrupted run lock every other account out.
void judgeMap(Judgement& j) {
    j.mapShown = envValue("VAR_DATASOURCES");
    if (j.mapShown.empty()) return;
    const size_t before = j.map.size();
    j.mapReal = trust::CheckChain(j.mapShown, trust::Role::File, j.map);
    struct stat st {};
    if (!j.mapReal.empty() && ::lstat(j.mapReal.c_str(), &st) != 0 && errno == ENOENT &&
        std::none_of(j.map.begin(), j.map.end(), [&](const trust::Fault& f) { return f.path == j.mapReal; }))
        j.map.push_back({j.mapReal, "el mapa " + j.mapShown + " no existe"});
    const auto byMode = [](const trust::Fault& f) { return f.chmod || f.setfacl; };
    if (j.mapReal.empty() || j.map.size() == before ||
        !std::all_of(j.map.begin() + static_cast<long>(before), j.map.end(), byMode) ||
        std::none_of(j.map.begin() + static_cast<long>(before), j.map.end(),
                     [&](const trust::Fault& f) { return f.path != j.mapReal && ownedByRoot(f.path); }))
        return;
    for (size_t i = before; i < j.map.size(); ++i) j.map[i].byMove = true;
    const std::string name = fs::path(j.mapReal).filename().string();
    j.move = trust::MapMove{j.mapReal, kSharedMapFolder, std::string(kSharedMapFolder) + "/" + name,
                            ::geteuid() != 0};
}

// One refusal names every path that fails, with one way out; its subject is
// the map when only the map fails.
void refuseIfAny(const Judgement& j, const std::string& shown) {
    if (j.folder.empty() && j.map.empty()) return;
    std::vector<trust::Fault> faults = j.folder;
    for (const trust::Fault& f : j.map)
        if (std::none_of(faults.begin(), faults.end(), [&](const trust::Fault& g) { return g.path == f.path; }))
            faults.push_back(f);
    const std::string anotherFolder = "indique otra carpeta en la variable VAR_DATA_DIR";
    const std::string anotherMap = "otro mapa en la variable VAR_DATASOURCES";
    const trust::MapMove* move = j.move ? &*j.move : nullptr;
    if (j.folder.empty())
        throw ProgramFolderError(trust::Refusal("No se puede usar el mapa de orígenes de datos " + j.mapShown,
                                                faults, "indique " + anotherMap, move));
    throw ProgramFolderError(trust::Refusal("No se puede usar la carpeta del programa " + shown, faults,
                                            j.map.empty() ? anotherFolder : anotherFolder + " y " + anotherMap, move));
}

// How a folder is settled.
struct Settle {
    bool make = false;     // the folders missing down to it are made
    bool named = false;    // the folder is the operator's, and must be there: only `sub` is made
    bool withMap = false;  // the map VAR_DATASOURCES names is judged too
    std::string sub;       // a folder in it that is the one settled
};

struct Settled {
    std::string folder;  // its real path
    std::string map;     // the map's real path, when judged
};

// The folder `own` (the user's own), and `how.sub` in it when given, with
// every folder on the way, its set-up files and, when asked, the map: all
// judged before anything is made; then the missing folders are made, each
// for the user alone, and the folder judged again where it now lies.
Settled settle(const std::string& own, const std::string& shown, const Settle& how) {
    Judgement j;
    std::string rest;
    // A folder missing on the way is named as it stands, after every folder
    // above it has been judged.
    std::string real =
        trust::CheckChain(own, trust::Role::OwnFolder, j.folder, how.make && !how.named ? &rest : nullptr);
    if (!how.sub.empty() && !real.empty()) {
        if (rest.empty()) {
            real = trust::CheckChain(real + "/" + how.sub, trust::Role::OwnFolder, j.folder, how.make ? &rest : nullptr);
        } else {
            rest += "/" + how.sub;
        }
    }
    if (!real.empty() && rest.empty()) judgeSetUpFiles(real, j.folder);
    if (how.withMap) judgeMap(j);
    refuseIfAny(j, shown);
    if (real.empty()) refuse(shown, "no se puede determinar dónde está", useAnotherFolder());
    if (!rest.empty()) {
        std::vector<trust::Fault> unmade;
        const std::string made = trust::MakeOwnFoldersIn(real, rest, unmade);
        if (made.empty()) refuse(shown, unmade.back().reason, useAnotherFolder());
        // Made or found there by now: judged where it lies.
        Judgement again;
        real = trust::CheckChain(made, trust::Role::OwnFolder, again.folder);
        if (!real.empty()) judgeSetUpFiles(real, again.folder);
        refuseIfAny(again, shown);
    }
    return {real, j.mapReal};
}

// The per-user folder, from the values given.
std::string userDataFolderOf(const std::string& xdgDataHome, const std::string& home, const std::string& accountHome) {
    if (absolute(xdgDataHome)) return withoutTrailingSeparator(xdgDataHome) + "/variaciones";
    const std::string h = absolute(home) ? home : accountHome;
    if (!absolute(h))
        throw ProgramFolderError(
            "No se puede determinar la carpeta del programa: la variable HOME no está definida y la cuenta "
            "no tiene carpeta personal. Defina HOME, XDG_DATA_HOME o VAR_DATA_DIR.");
    const std::string folder = withoutTrailingSeparator(h) + "/.local/share/variaciones";
    // The home is never made.
    std::error_code ec;
    if (!fs::is_directory(h, ec))
        refuse(folder, "la carpeta personal " + withoutTrailingSeparator(h) + " no existe",
               "Defina HOME o indique otra carpeta en la variable VAR_DATA_DIR.");
    return folder;
}

std::string userDataFolder() { return userDataFolderOf(envValue("XDG_DATA_HOME"), envValue("HOME"), accountHome()); }

}  // namespace

std::string App::UserDataFolder(const std::string& xdgDataHome, const std::string& home,
                                const std::string& accountHome) {
    const std::string folder = userDataFolderOf(xdgDataHome, home, accountHome);
    return settle(folder, folder, {.make = true, .withMap = true}).folder;
}

std::string App::OwnFolderIn(const std::string& base, const std::string& name) {
    const std::string shown = withoutTrailingSeparator(base) + "/" + name;
    return settle(base, shown, {.make = true, .named = true, .sub = name}).folder;
}

std::string App::OwnFolderInUserData(const std::string& name) {
    const std::string base = userDataFolder();
    return settle(base, base + "/" + name, {.make = true, .sub = name}).folder;
}

std::string App::UserDataFolder() {
    const std::string folder = userDataFolder();
    return settle(folder, folder, {.make = true, .withMap = true}).folder;
}

namespace {

// The folder VAR_DATA_DIR or a build names is checked as the per-user one
// is, so the way out of a refusal never leads around the check.
Settled workOutPath() {
    std::string fromEnv = envValue("VAR_DATA_DIR");
    if (!fromEnv.empty()) {
        const std::string shown = withoutTrailingSeparator(fromEnv);
        return settle(shown, shown, {.named = true, .withMap = true});
    }
    // An installed program never keeps its files beside its executable, even
    // where it could write there (/usr/bin to root): only a build does.
    std::string exeFolder = executableFolder();
    if (!exeFolder.empty() && writableFolder(exeFolder) && inBuildTree(exeFolder))
        return settle(exeFolder, exeFolder, {.withMap = true});
    const std::string folder = userDataFolder();
    return settle(folder, folder, {.make = true, .withMap = true});
}

}  // namespace

std::string App::Path() {
    State& s = state();
    std::lock_guard guard(s.lock);
    if (!s.path) {
        Settled settled = workOutPath();
        s.path = settled.folder;
        s.map = settled.map;
    }
    return *s.path;
}

std::string App::DataSourceMap() {
    (void)Path();
    State& s = state();
    std::lock_guard guard(s.lock);
    return s.map.empty() ? envValue("VAR_DATASOURCES") : s.map;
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
    s.map.clear();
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
    s.map.clear();
    s.exeName.reset();
    s.title.reset();
    s.version.reset();
}

}  // namespace suite
