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
};

// The set-up files in the folder (its real path), each with its way.
void judgeSetUpFiles(const std::string& real, std::vector<trust::Fault>& faults) {
    std::error_code ec;
    for (fs::directory_iterator it(real, ec), end; !ec && it != end; it.increment(ec))
        if (setUpFile(it->path().filename().string()))
            trust::CheckSetUpName(it->path().string(), faults);
}

// The map VAR_DATASOURCES names must be there.
void judgeMap(Judgement& j) {
    j.mapShown = envValue("VAR_DATASOURCES");
    if (j.mapShown.empty()) return;
    j.mapReal = trust::CheckChain(j.mapShown, trust::Role::File, j.map);
    struct stat st {};
    if (!j.mapReal.empty() && ::lstat(j.mapReal.c_str(), &st) != 0 && errno == ENOENT &&
        std::none_of(j.map.begin(), j.map.end(), [&](const trust::Fault& f) { return f.path == j.mapReal; }))
        j.map.push_back({j.mapReal, "el mapa " + j.mapShown + " no existe"});
}

// The README's procedure for a map several accounts share.
constexpr const char* kSharedSetUp = "A shop shared by several accounts";

// The user's own folders, as real paths: the home and the folders from it
// down to the per-user folder and its demo folder, where the program keeps
// its files by default. Only these, and the set-up files in the last two,
// are offered a command in a refusal: changing what others may do in a
// folder the user names (the shop's data folder, a folder above the home)
// could take a shared folder from the accounts that use it.
struct OwnChain {
    std::vector<std::string> folders;
    std::vector<std::string> programFolders;
};

std::string realOf(const std::string& path) {
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(path, ec);
    return ec ? path : withoutTrailingSeparator(real.string());
}

// The values the per-user folder is worked out from.
struct HomeValues {
    std::string xdgDataHome;
    std::string home;
    std::string accountHome;
};

HomeValues homeValues() { return {envValue("XDG_DATA_HOME"), envValue("HOME"), accountHome()}; }

OwnChain ownChain(const HomeValues& v) {
    OwnChain chain;
    const std::string home = absolute(v.home) ? v.home : v.accountHome;
    std::string perUser;
    if (absolute(v.xdgDataHome))
        perUser = withoutTrailingSeparator(v.xdgDataHome) + "/variaciones";
    else if (absolute(home))
        perUser = withoutTrailingSeparator(home) + "/.local/share/variaciones";
    const std::string homeReal = absolute(home) ? realOf(home) : std::string();
    if (!homeReal.empty()) chain.folders.push_back(homeReal);
    if (perUser.empty()) return chain;
    const std::string real = realOf(perUser);
    // The folders between the home and the per-user folder.
    if (!homeReal.empty() && real.size() > homeReal.size() &&
        real.compare(0, homeReal.size() + 1, (homeReal == "/" ? std::string() : homeReal) + "/") == 0) {
        for (size_t at = real.find('/', homeReal.size() + 1); at != std::string::npos; at = real.find('/', at + 1))
            chain.folders.push_back(real.substr(0, at));
    }
    chain.programFolders = {real, real + "/demo"};
    chain.folders.insert(chain.folders.end(), chain.programFolders.begin(), chain.programFolders.end());
    return chain;
}

bool holds(const std::vector<std::string>& paths, const std::string& path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

// The failing paths that are the user's own: the chain's folders and the
// files in its program folders.
std::vector<std::string> ownPaths(const OwnChain& chain, const std::vector<trust::Fault>& faults) {
    std::vector<std::string> own;
    for (const trust::Fault& f : faults) {
        struct stat st {};
        if (holds(chain.folders, f.path) ||
            (holds(chain.programFolders, fs::path(f.path).parent_path().string()) && ::lstat(f.path.c_str(), &st) == 0 && S_ISREG(st.st_mode)))
            own.push_back(f.path);
    }
    return own;
}

// One refusal names every path that fails, with one way out; its subject is
// the map when only the map fails.
void refuseIfAny(const Judgement& j, const std::string& shown, const OwnChain& chain) {
    if (j.folder.empty() && j.map.empty()) return;
    std::vector<trust::Fault> faults = j.folder;
    for (const trust::Fault& f : j.map)
        if (std::none_of(faults.begin(), faults.end(), [&](const trust::Fault& g) { return g.path == f.path; }))
            faults.push_back(f);
    const std::string anotherFolder = "indique otra carpeta en la variable VAR_DATA_DIR";
    std::string anotherMap = "otro mapa en la variable VAR_DATASOURCES";
    // Where others can write on the map's way, the map may be one several
    // accounts share: the README sets such a map up.
    if (std::any_of(j.map.begin(), j.map.end(), [](const trust::Fault& f) { return f.chmod || f.setfacl; }))
        anotherMap += std::string(" o, si lo comparten varias cuentas, siga el procedimiento \"") + kSharedSetUp +
                      "\" del README";
    const std::vector<std::string> own = ownPaths(chain, faults);
    if (j.folder.empty())
        throw ProgramFolderError(trust::Refusal("No se puede usar el mapa de orígenes de datos " + j.mapShown,
                                                faults, "indique " + anotherMap, own));
    throw ProgramFolderError(trust::Refusal("No se puede usar la carpeta del programa " + shown, faults,
                                            j.map.empty() ? anotherFolder : anotherFolder + " y " + anotherMap, own));
}

// How a folder is settled.
struct Settle {
    bool make = false;     // the folders missing down to it are made
    bool named = false;    // the folder is the operator's, and must be there: only `sub` is made
    bool withMap = false;  // the map VAR_DATASOURCES names is judged too
    std::string sub;       // a folder in it that is the one settled
    std::optional<HomeValues> home;  // the per-user folder's values; else the environment's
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
    const OwnChain chain = ownChain(how.home ? *how.home : homeValues());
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
    refuseIfAny(j, shown, chain);
    if (real.empty()) refuse(shown, "no se puede determinar dónde está", useAnotherFolder());
    if (!rest.empty()) {
        std::vector<trust::Fault> unmade;
        const std::string made = trust::MakeOwnFoldersIn(real, rest, unmade);
        if (made.empty()) refuse(shown, unmade.back().reason, useAnotherFolder());
        // Made or found there by now: judged where it lies.
        Judgement again;
        real = trust::CheckChain(made, trust::Role::OwnFolder, again.folder);
        if (!real.empty()) judgeSetUpFiles(real, again.folder);
        refuseIfAny(again, shown, chain);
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
    return settle(folder, folder, {.make = true, .withMap = true, .home = HomeValues{xdgDataHome, home, accountHome}})
        .folder;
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

std::vector<std::string> App::OwnFolders() { return ownChain(homeValues()).folders; }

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
