#include "suite/App.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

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

std::string userDataFolder() {
    std::string base = envValue("XDG_DATA_HOME");
    if (base.empty()) {
        std::string home = envValue("HOME");
        if (home.empty()) {
            std::error_code ec;
            const fs::path temporal = fs::temp_directory_path(ec);
            home = ec ? std::string("/tmp") : temporal.string();
        }
        base = home + "/.local/share";
    }
    fs::path folder = fs::path(base) / "variaciones";
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder.string();
}

std::string workOutPath() {
    std::string fromEnv = envValue("VAR_DATA_DIR");
    if (!fromEnv.empty()) return withoutTrailingSeparator(fromEnv);
    // An installed program never keeps its files beside its executable, even
    // where it could write there (/usr/bin to root): only a build does.
    std::string exeFolder = executableFolder();
    if (!exeFolder.empty() && writableFolder(exeFolder) && inBuildTree(exeFolder)) return exeFolder;
    return userDataFolder();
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
