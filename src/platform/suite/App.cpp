#include "suite/App.h"

#include <endian.h>
#include <grp.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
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


struct AclEntry {
    unsigned tag;
    unsigned perm;
    uint32_t id;
};

enum class AclState { None, Read, Unreadable };

// The folder's access ACL as the kernel keeps it in its extended attribute:
// a little-endian header (version 2) and entries of tag, permissions and id.
AclState accessAcl(const fs::path& folder, std::vector<AclEntry>& entries) {
    static const char* const kName = "system.posix_acl_access";
    std::vector<unsigned char> raw;
    ssize_t n;
    for (;;) {
        n = ::getxattr(folder.c_str(), kName, nullptr, 0);
        if (n >= 0) {
            raw.resize(static_cast<size_t>(n));
            n = ::getxattr(folder.c_str(), kName, raw.data(), raw.size());
        }
        if (n >= 0) break;
        if (errno == ENODATA || errno == ENOTSUP) return AclState::None;
        // ERANGE: it grew between the two reads.
        if (errno != ERANGE) return AclState::Unreadable;
    }
    const size_t header = sizeof(posix_acl_xattr_header), entry = sizeof(posix_acl_xattr_entry);
    if (raw.size() < header || (raw.size() - header) % entry != 0) return AclState::Unreadable;
    posix_acl_xattr_header h {};
    std::memcpy(&h, raw.data(), header);
    if (le32toh(h.a_version) != POSIX_ACL_XATTR_VERSION) return AclState::Unreadable;
    for (size_t at = header; at < raw.size(); at += entry) {
        posix_acl_xattr_entry e {};
        std::memcpy(&e, raw.data() + at, entry);
        entries.push_back({le16toh(e.e_tag), le16toh(e.e_perm), le32toh(e.e_id)});
    }
    return AclState::Read;
}

// One folder of a chain that fails the check, and what would set it right.
struct Fault {
    fs::path folder;
    std::string reason;
    bool chmod = false;    // the mode lets the group or anyone write: chmod go-w
    bool setfacl = false;  // a named user or group of its ACL writes: setfacl -b
};

// Who may change a folder: it must belong to the user (or to root, for the
// folders above), and no one else may write in it -- above, unless it is
// sticky, where no one removes or renames what is not theirs. A group that
// can write counts as the owner's alone when the owner is the group's only
// member (the private group of each user, under umask 002). Where the folder
// carries an access ACL the group bits of its mode are the ACL's mask, so its
// entries decide, each limited by the mask.
void checkOwnership(const fs::path& folder, bool itself, std::vector<Fault>& faults) {
    const std::string name = folder.string();
    struct stat st {};
    auto fails = [&](const std::string& reason) { faults.push_back({folder, reason}); };
    if (::stat(folder.c_str(), &st) != 0) return fails("no se puede leer " + name);
    if (!S_ISDIR(st.st_mode)) return fails(name + " no es una carpeta");
    const uid_t user = ::geteuid();
    if (st.st_uid != user && (itself || st.st_uid != 0)) return fails(name + " pertenece a otro usuario");
    if (!itself && (st.st_mode & S_ISVTX) != 0) return;

    const std::string ownerName = accountOf(st.st_uid).name;
    auto ownersGroup = [&](gid_t gid) { return App::GroupHoldsOnly(membersOf(gid), st.st_uid, ownerName); };
    Fault fault{folder};
    std::vector<AclEntry> acl;
    switch (accessAcl(folder, acl)) {
    case AclState::Unreadable:
        return fails("no se puede leer la lista de control de acceso de " + name);
    case AclState::None:
        fault.chmod = (st.st_mode & S_IWOTH) != 0 || ((st.st_mode & S_IWGRP) != 0 && !ownersGroup(st.st_gid));
        break;
    case AclState::Read: {
        bool maskWrites = true;
        for (const AclEntry& e : acl)
            if (e.tag == ACL_MASK) maskWrites = (e.perm & ACL_WRITE) != 0;
        for (const AclEntry& e : acl) {
            if ((e.perm & ACL_WRITE) == 0) continue;
            switch (e.tag) {
            case ACL_USER_OBJ: case ACL_MASK: break;
            case ACL_USER: fault.setfacl |= maskWrites && e.id != st.st_uid; break;
            case ACL_GROUP: fault.setfacl |= maskWrites && !ownersGroup(e.id); break;
            case ACL_GROUP_OBJ: fault.chmod |= maskWrites && !ownersGroup(st.st_gid); break;
            case ACL_OTHER: fault.chmod = true; break;
            default: return fails("no se puede leer la lista de control de acceso de " + name);
            }
        }
        break;
    }
    }
    if (!fault.chmod && !fault.setfacl) return;
    fault.reason =
        "otros usuarios pueden escribir en " + name + (fault.setfacl ? " por su lista de control de acceso" : "");
    faults.push_back(fault);
}

// The folder and every folder above it, each checked; one refusal names
// every folder that fails, with one way out for all of them.
void checkFolderAndAbove(const fs::path& folder, bool itself, const std::string& shown) {
    std::vector<Fault> faults;
    checkOwnership(folder, itself, faults);
    for (fs::path p = folder; p != p.parent_path();) {
        p = p.parent_path();
        checkOwnership(p, false, faults);
    }
    if (faults.empty()) return;
    std::string reasons, chmod, setfacl;
    bool mendable = true;
    for (const Fault& f : faults) {
        reasons += (reasons.empty() ? "" : "; ") + f.reason;
        if (f.setfacl) setfacl += " " + f.folder.string();
        if (f.chmod) chmod += " " + f.folder.string();
        mendable &= f.chmod || f.setfacl;
    }
    if (!mendable) refuse(shown, reasons, useAnotherFolder());
    // Clearing an ACL gives the group its own entry's rights back: the mode
    // is set after it.
    std::string commands = setfacl.empty() ? "" : "setfacl -b" + setfacl;
    if (!chmod.empty()) commands += (commands.empty() ? "" : "; ") + std::string("chmod go-w") + chmod;
    refuse(shown, reasons,
           "Quite a los demás el permiso de escritura (" + commands +
               ") o indique otra carpeta en la variable VAR_DATA_DIR.");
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
    if (!missing.empty()) checkFolderAndAbove(missing.back().parent_path(), false, shown);
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST)
            refuse(shown, "no se puede crear " + it->string() + " (" + std::strerror(errno) + ")",
                   useAnotherFolder());
    checkFolderAndAbove(folder, true, shown);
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
    if (ec || !fs::is_directory(named, ec))
        refuse(withoutTrailingSeparator(folder.string()), "la carpeta " + base + " no existe",
               "Créela o indique otra carpeta en la variable VAR_DATA_DIR.");
    return makeOwnFolder(folder);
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
