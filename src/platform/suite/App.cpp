#include "suite/App.h"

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

// The account's home in the password database, "" when it has none.
std::string accountHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    while (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    return found && found->pw_dir ? std::string(found->pw_dir) : std::string();
}

bool absolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

[[noreturn]] void refuse(const std::string& folder, const std::string& reason) {
    throw ProgramFolderError("No se puede usar la carpeta del programa " + folder + ": " + reason + ".");
}

// Who may change a folder: it must belong to the user (or to root, for the
// folders above), and no one else may write in it -- above, unless it is
// sticky, where no one removes or renames what is not theirs.
void checkOwnership(const fs::path& folder, bool itself, const std::string& shown) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) refuse(shown, "no se puede leer " + folder.string());
    if (!S_ISDIR(st.st_mode)) refuse(shown, folder.string() + " no es una carpeta");
    const uid_t user = ::geteuid();
    if (st.st_uid != user && (itself || st.st_uid != 0))
        refuse(shown, folder.string() + " pertenece a otro usuario");
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (itself || (st.st_mode & S_ISVTX) == 0))
        refuse(shown, "otros usuarios pueden escribir en " + folder.string());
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
        refuse(shown, "la carpeta personal " + fixed.string() + " no existe");

    // Created one level at a time, each for the user alone.
    std::vector<fs::path> missing;
    for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        if (p == p.parent_path()) break;
        missing.push_back(p);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST)
            refuse(shown, "no se puede crear " + it->string() + " (" + std::strerror(errno) + ")");

    checkOwnership(folder, true, shown);
    for (fs::path p = folder.parent_path();; p = p.parent_path()) {
        checkOwnership(p, false, shown);
        if (p == p.parent_path()) break;
    }
    return shown;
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
