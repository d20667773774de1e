#pragma once
// The program's own folders and names, kept in one place for every
// subsystem: where its files live, its temporary folder, the executable name
// the shared components switch on, its title and version.

#include <stdexcept>
#include <string>
#include <vector>

namespace suite {

// The program folder, a set-up file in it or the data-source map cannot be
// trusted: the message names every path that fails, the reason and the way
// out, for the operator.
class ProgramFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AppVersion {
    int Major = 1;
    int Minor = 0;
    int Revision = 0;
};

class App {
public:
    // Executable name of this program. The shared components compare it with
    // the names of the suite's other programs, mostly without regard to case.
    static constexpr const char* kEXEName = "VARIACIONES";

    // The program folder, without a trailing separator: masks, connection
    // list, logs, help and skins are read and written here. It is the
    // environment variable VAR_DATA_DIR when set and not empty; else the
    // executable's folder when it is writable and lies in a build tree (a
    // folder with CMakeCache.txt at or above it); else the per-user folder
    // UserDataFolder(). Whichever it is, it is checked as UserDataFolder
    // checks its folder (a folder VAR_DATA_DIR names must exist), and what is
    // returned is its real path as the check found it (links followed, ".."
    // taken as the kernel takes it). Worked out once; SetPath pins it.
    // Throws ProgramFolderError when it cannot be used.
    static std::string Path();
    // The map VAR_DATASOURCES names, at the real path Path() judged it
    // (Path() is worked out first); the variable as it is when Path() was
    // pinned; "" when it is not set.
    static std::string DataSourceMap();
    // The per-user folder: $XDG_DATA_HOME/variaciones (an absolute
    // XDG_DATA_HOME only), else <home>/.local/share/variaciones, the home
    // being $HOME (absolute) or else the account's own in the password
    // database. It must belong to the user and every folder on its way to
    // the user or root; the set-up files in it (data-source map, settings,
    // installation settings, connections, query masks, column widths) and
    // the map VAR_DATASOURCES names, with every folder on its way, to the
    // user or root; and none may be writable by another account, by its mode
    // or its access ACL (trust::CheckChain), except a sticky folder above
    // (/tmp). The program reads which databases to open from it. Everything
    // is judged before anything is made; then the missing folders below the
    // base are created (mode 0700); the home is never created. Throws
    // ProgramFolderError otherwise, naming every path that fails, the reason
    // and the way out. Returns the folder's real path.
    static std::string UserDataFolder();
    // <base>/<name>, for the user alone, in a folder the operator names:
    // base must exist and be the user's own as the program folder is; the
    // folder is made (mode 0700) when missing and checked as UserDataFolder
    // checks its folder, but for the map VAR_DATASOURCES names, which the
    // caller replaces. Returns its real path; throws ProgramFolderError as
    // UserDataFolder does, before making anything.
    static std::string OwnFolderIn(const std::string& base, const std::string& name);
    // The same in the per-user folder, made with it when missing; neither
    // the per-user folder's set-up files nor the map are judged.
    static std::string OwnFolderInUserData(const std::string& name);
    // The same worked out from the values given (the account's home as the
    // password database has it), for tests.
    static std::string UserDataFolder(const std::string& xdgDataHome, const std::string& home,
                                      const std::string& accountHome);
    // The user's own folders, as real paths: the home and the folders from
    // it down to the per-user folder and its demo folder. A refusal offers a
    // command only for these.
    static std::vector<std::string> OwnFolders();
    // The per-user temporary folder, without a trailing separator: the
    // environment variable "tmp", else "temp", else the system's (the first
    // of TMPDIR, TMP, TEMP and TEMPDIR that is not empty, or /tmp).
    static std::string TempFolder();
    static std::string EXEName();
    static std::string Title();
    static AppVersion Version();

    // For tests and start-up: pin a value; Reset forgets every pinned value
    // and the folder worked out so far.
    static void SetPath(std::string path);
    static void SetEXEName(std::string name);
    static void SetTitle(std::string title);
    static void SetVersion(AppVersion version);
    static void Reset();
};

}  // namespace suite
