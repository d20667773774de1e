/*
 * Reports the machine and account names and a writable default folder, and opens web addresses,
 * documents and programs. A target to open loses its quotes first; a web address then goes
 * straight to the UI host, while a file must exist, is spawned here if executable and otherwise
 * goes to the host. A spawned program is not waited for: a detached thread collects its exit
 * status, so kAbierto says nothing of how it ended.
 */
#include "suite/ClsEquipo.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "forms/Host.h"
#include "suite/App.h"

extern char** environ;

namespace suite {
namespace {

namespace fs = std::filesystem;

std::string withoutQuotes(std::string_view s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return std::string(s);
}

// Blank-separated arguments; double quotes group blanks into one argument.
std::vector<std::string> splitArguments(std::string_view text) {
    std::vector<std::string> args;
    std::string current;
    bool inQuotes = false, inArg = false;
    for (char c : text) {
        if (c == '"') {
            inQuotes = !inQuotes;
            // Set on the quote itself so that an empty pair still counts: a "b c" "" gives three
            // arguments, the last one empty.
            inArg = true;
        } else if ((c == ' ' || c == '\t') && !inQuotes) {
            if (inArg) args.push_back(std::move(current));
            current.clear();
            inArg = false;
        } else {
            current += c;
            inArg = true;
        }
    }
    if (inArg) args.push_back(std::move(current));
    return args;
}

// Folders usually carry the execute bit too, so only regular files count.
bool isProgram(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

bool startProgram(const fs::path& program, std::string_view parameters, std::string_view folder) {
    std::vector<std::string> args = splitArguments(parameters);
    args.insert(args.begin(), program.string());
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string dir(folder);
    if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    // The caller does not wait; reap the child when it ends so it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace

std::string ClsEquipo::NombreEquipo() const {
    // The zeroed array and the byte held back keep the name null-terminated even if it is cut
    // short.
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

std::string ClsEquipo::UsuarioEquipo() const {
    struct passwd pw {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::geteuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name) {
        // found->pw_name points into buffer; the returned string copies it before buffer goes.
        return found->pw_name;
    }
    for (const char* var : {"USER", "LOGNAME"}) {
        if (const char* v = std::getenv(var); v && *v) return v;
    }
    return {};
}

std::string ClsEquipo::CarpetaPredeterminada() const {
    std::string folder = App::Path();
    // A ProgramFolderError from App::Path() passes to the caller; the temporary folder replaces
    // only a folder that cannot be written.
    if (::access(folder.c_str(), W_OK) == 0) return folder;
    return App::TempFolder();
}

long ClsEquipo::EjecutaArchivo(const forms::Form*, std::string_view, std::string_view archivo,
                               std::string_view parametros, std::string_view carpeta, int estilo) const {
    std::string target = withoutQuotes(archivo);
    if (target.empty()) return kArchivoNoEncontrado;
    bool minimized = estilo == 2 || estilo == 6 || estilo == 7;
    if (forms::IsWebAddress(target)) {
        return forms::Host().OpenDocument(target, minimized) ? kAbierto : kSinAsociacion;
    }
    fs::path path(target);
    if (path.is_relative() && !carpeta.empty()) path = fs::path(std::string(carpeta)) / path;
    std::error_code ec;
    if (!fs::exists(path, ec)) return kArchivoNoEncontrado;
    // Made absolute because the child enters carpeta before loading the program: with carpeta
    // "sub", a relative "sub/x" would be sought as "sub/sub/x".
    if (isProgram(path)) return startProgram(fs::absolute(path, ec), parametros, carpeta) ? kAbierto : kSinAsociacion;
    return forms::Host().OpenDocument(path.string(), minimized) ? kAbierto : kSinAsociacion;
}

}  // namespace suite
