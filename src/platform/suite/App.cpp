#include "suite/App.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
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

struct Account {
    std::string name;
    std::string home;
};

// An account's entry in the password database; empty fields when it has none.
Account accountOf(uid_t uid) {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    while (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    Account a;
    if (found && found->pw_name) a.name = found->pw_name;
    if (found && found->pw_dir) a.home = found->pw_dir;
    return a;
}

// The account's home in the password database, "" when it has none.
std::string accountHome() { return accountOf(::geteuid()).home; }

bool absolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

[[noreturn]] void refuse(const std::string& folder, const std::string& reason, const std::string& wayOut) {
    throw ProgramFolderError("No se puede usar la carpeta del programa " + folder + ": " + reason + ". " + wayOut);
}

std::string useAnotherFolder() { return "Indique una carpeta propia en la variable VAR_DATA_DIR."; }

std::string makeItYours(const fs::path& folder) {
    return "Quite a los demás el permiso de escritura (chmod go-w " + folder.string() +
           ") o indique otra carpeta en la variable VAR_DATA_DIR.";
}

// Who belongs to a group, from the group and password databases.
GroupMembers membersOf(gid_t gid) {
    GroupMembers g;
    long size = ::sysconf(_SC_GETGR_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    struct group entry {};
    struct group* found = nullptr;
    while (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 24))
        buffer.resize(buffer.size() * 2);
    if (!found) return g;
    g.known = true;
    for (char** m = found->gr_mem; m && *m; ++m) g.listed.emplace_back(*m);
    std::vector<char> pwBuffer(16384);
    struct passwd pw {};
    struct passwd* account = nullptr;
    ::setpwent();
    for (;;) {
        int rc = ::getpwent_r(&pw, pwBuffer.data(), pwBuffer.size(), &account);
        if (rc == ERANGE && pwBuffer.size() < (1u << 24)) {
            pwBuffer.resize(pwBuffer.size() * 2);
            continue;
        }
        if (rc != 0 || !account) break;
        if (account->pw_gid == gid) g.primaryOf.push_back(account->pw_uid);
    }
    ::endpwent();
    return g;
}


// Who may change a folder: it must belong to the user (or to root, for the
// folders above), and no one else may write in it -- above, unless it is
// sticky, where no one removes or renames what is not theirs. A folder its
// group can write counts as the owner's alone when the owner is the group's
// only member (the private group of each user, under umask 002).
void checkOwnership(const fs::path& folder, bool itself, const std::string& shown) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) refuse(shown, "no se puede leer " + folder.string(), useAnotherFolder());
    if (!S_ISDIR(st.st_mode)) refuse(shown, folder.string() + " no es una carpeta", useAnotherFolder());
    const uid_t user = ::geteuid();
    if (st.st_uid != user && (itself || st.st_uid != 0))
        refuse(shown, folder.string() + " pertenece a otro usuario", useAnotherFolder());
    if (!itself && (st.st_mode & S_ISVTX) != 0) return;
    const bool othersWrite = (st.st_mode & S_IWOTH) != 0 ||
                             ((st.st_mode & S_IWGRP) != 0 &&
                              !App::GroupHoldsOnly(membersOf(st.st_gid), st.st_uid, accountOf(st.st_uid).name));
    if (othersWrite) refuse(shown, "otros usuarios pueden escribir en " + folder.string(), makeItYours(folder));
}

// The folder and every folder above it, each checked in turn.
void checkFolderAndAbove(const fs::path& folder, bool itself, const std::string& shown) {
    checkOwnership(folder, itself, shown);
    for (fs::path p = folder; p != p.parent_path();) {
        p = p.parent_path();
        checkOwnership(p, false, shown);
    }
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
    const std::string shown = withoutTrailingSeparator(folder.string());
    std::error_code ec;
    if (!fixed.empty() && !fs::is_directory(fixed, ec))
        refuse(shown, "la carpeta personal " + fixed.string() + " no existe",
               "Defina HOME o indique otra carpeta en la variable VAR_DATA_DIR.");

    // Created one level at a time, each for the user alone.
    std::vector<fs::path> missing;
    for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        if (p == p.parent_path()) break;
        missing.push_back(p);
    }
    // Nothing is made in a folder someone else can change.
    if (!missing.empty()) checkFolderAndAbove(missing.back().parent_path(), false, shown);
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST)
            refuse(shown, "no se puede crear " + it->string() + " (" + std::strerror(errno) + ")",
                   useAnotherFolder());

    checkFolderAndAbove(folder, true, shown);
    return shown;
}

bool App::GroupHoldsOnly(const GroupMembers& group, uid_t owner, const std::string& ownerName) {
    if (!group.known || ownerName.empty()) return false;
    for (const std::string& name : group.listed)
        if (name != ownerName) return false;
    for (uid_t uid : group.primaryOf)
        if (uid != owner) return false;
    // A group with no member at all is no one's private group.
    return !group.listed.empty() || !group.primaryOf.empty();
}

std::string App::UserDataFolder() {
    return UserDataFolder(envValue("XDG_DATA_HOME"), envValue("HOME"), accountHome());
}

namespace {

std::string workOutPath() {
    std::string fromEnv = envValue("VAR_DATA_DIR");
    if (!fromEnv.empty()) return withoutTrailingSeparator(fromEnv);
    // An installed program never keeps its files beside its executable, even
    // where it could write there (/usr/bin to root): only a build does.
    std::string exeFolder = executableFolder();
    if (!exeFolder.empty() && writableFolder(exeFolder) && inBuildTree(exeFolder)) return exeFolder;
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
