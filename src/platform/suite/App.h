#pragma once
// The program's own folders and names, kept in one place for every
// subsystem: where its files live, its temporary folder, the executable name
// the shared components switch on, its title and version.

#include <sys/types.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace suite {

// The per-user program folder (or one made like it) cannot be used: the
// message names the folder, the reason and the way out, for the operator.
class ProgramFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the group and password databases say of one group.
struct GroupMembers {
    bool known = false;                // the group exists
    std::vector<std::string> listed;   // its member list
    std::vector<uid_t> primaryOf;      // the accounts whose primary group it is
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
    // UserDataFolder(). Worked out once; SetPath pins it. Throws
    // ProgramFolderError when the per-user folder cannot be used.
    static std::string Path();
    // The per-user folder: $XDG_DATA_HOME/variaciones (an absolute
    // XDG_DATA_HOME only), else <home>/.local/share/variaciones, the home
    // being $HOME (absolute) or else the account's own in the password
    // database. Missing folders below the base are created (mode 0700); the
    // home is never created. It must belong to the user and be writable by
    // no one else, and every folder above it must belong to the user or to
    // root and be writable by no one else unless it is sticky (/tmp); a
    // folder writable by its group passes when the group is its owner's alone
    // (GroupHoldsOnly). A folder with an access ACL is judged by its entries
    // after the mask: a named user other than the owner, or a named group
    // that is not the owner's alone, must not write. The program reads which
    // databases to open from it. The folders above are checked before
    // anything is created. Throws ProgramFolderError otherwise, naming every
    // folder that fails, the reason and the way out.
    static std::string UserDataFolder();
    // <base>/<name>, for the user alone, in a folder the operator names:
    // base must exist; the folder is made (mode 0700) when missing. It is
    // checked as UserDataFolder checks its folder, base and the folders
    // above it as the folders above that one. Returns it without a trailing
    // separator; throws ProgramFolderError as UserDataFolder does.
    static std::string OwnFolderIn(const std::string& base, const std::string& name);
    // True when the owner is the group's only member: every listed member and
    // every account with it as primary group is the owner, and it has one.
    static bool GroupHoldsOnly(const GroupMembers& group, uid_t owner, const std::string& ownerName);
    // The same worked out from the values given (the account's home as the
    // password database has it), for tests.
    static std::string UserDataFolder(const std::string& xdgDataHome, const std::string& home,
                                      const std::string& accountHome);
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
