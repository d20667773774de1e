#include "trust/Trust.h"

#include <endian.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "runtime/Files.h"

namespace trust {
namespace {

namespace fs = std::filesystem;

std::vector<char> entryBuffer(int which) {
    const long size = ::sysconf(which);
    return std::vector<char>(size > 0 ? static_cast<size_t>(size) : 16384);
}

// The group and password databases are listed through one cursor each per
// process.
std::mutex& accountListLock() {
    static std::mutex lock;
    return lock;
}

std::mutex& groupListLock() {
    static std::mutex lock;
    return lock;
}

template <class T>
void addOnce(std::vector<T>& to, const T& item) {
    if (std::find(to.begin(), to.end(), item) == to.end()) to.push_back(item);
}

void addEntry(GroupMembers& g, const struct group& entry) {
    g.known = true;
    addOnce(g.names, std::string(entry.gr_name ? entry.gr_name : ""));
    for (char** m = entry.gr_mem; m && *m; ++m) addOnce(g.listed, std::string(*m));
}

// Every entry with the id, also those the look-up by id does not return.
void groupEntries(gid_t gid, GroupMembers& g) {
    std::vector<char> buffer = entryBuffer(_SC_GETGR_R_SIZE_MAX);
    struct group entry {};
    struct group* found = nullptr;
    while (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 24))
        buffer.resize(buffer.size() * 2);
    if (found) addEntry(g, *found);
    std::lock_guard guard(groupListLock());
    ::setgrent();
    for (;;) {
        found = nullptr;
        const int rc = ::getgrent_r(&entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE && buffer.size() < (1u << 24)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (rc != 0 || !found) break;
        if (found->gr_gid == gid) addEntry(g, *found);
    }
    ::endgrent();
}

}  // namespace

GroupMembers MembersOf(gid_t gid) {
    GroupMembers g;
    groupEntries(gid, g);
    if (!g.known) return g;
    std::lock_guard guard(accountListLock());
    std::vector<char> pwBuffer = entryBuffer(_SC_GETPW_R_SIZE_MAX);
    ::setpwent();
    for (;;) {
        struct passwd pw {};
        struct passwd* account = nullptr;
        const int rc = ::getpwent_r(&pw, pwBuffer.data(), pwBuffer.size(), &account);
        if (rc == ERANGE && pwBuffer.size() < (1u << 20)) {
            pwBuffer.resize(pwBuffer.size() * 2);
            continue;
        }
        if (rc != 0 || !account) break;
        if (account->pw_gid != gid) continue;
        g.primaryOf.push_back(account->pw_uid);
        if (account->pw_name && *account->pw_name) addOnce(g.primaryNames, std::string(account->pw_name));
    }
    ::endpwent();
    return g;
}

namespace {

struct AclEntry {
    unsigned tag;
    unsigned perm;
    uint32_t id;
};

enum class AclState { None, Read, Unreadable };

// The access ACL as the kernel keeps it in its extended attribute: a
// little-endian header (version 2) and entries of tag, permissions and id.
AclState accessAcl(const std::string& path, std::vector<AclEntry>& entries) {
    static const char* const kName = "system.posix_acl_access";
    std::vector<unsigned char> raw;
    ssize_t n;
    for (;;) {
        n = ::getxattr(path.c_str(), kName, nullptr, 0);
        if (n >= 0) {
            raw.resize(static_cast<size_t>(n));
            n = ::getxattr(path.c_str(), kName, raw.data(), raw.size());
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

// The accounts that may change the program's set-up: the user and root.
struct Trusted {
    std::vector<TrustedAccount> accounts;
    bool holds(uid_t uid) const {
        return std::any_of(accounts.begin(), accounts.end(), [&](const TrustedAccount& a) { return a.uid == uid; });
    }
    bool holdsGroup(gid_t gid, const GroupMembers& members) const { return PrivateGroup(gid, members, accounts); }
};

TrustedAccount trustedAccount(uid_t uid) {
    TrustedAccount t{uid, static_cast<gid_t>(-1), {}};
    std::vector<char> buffer = entryBuffer(_SC_GETPW_R_SIZE_MAX);
    struct passwd entry {};
    struct passwd* found = nullptr;
    while (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (found) {
        t.gid = found->pw_gid;
        if (found->pw_name) t.name = found->pw_name;
    }
    return t;
}

Trusted trustedAccounts() {
    Trusted t;
    const uid_t user = ::geteuid();
    t.accounts.push_back(trustedAccount(user));
    if (user != 0) t.accounts.push_back(trustedAccount(0));
    return t;
}

bool met(const std::vector<Fault>& faults, const std::string& path) {
    return std::any_of(faults.begin(), faults.end(), [&](const Fault& f) { return f.path == path; });
}

constexpr int kMostLinks = 40;

// The names of a path, in order, without empty ones.
std::vector<std::string> namesOf(const std::string& path) {
    std::vector<std::string> names;
    for (size_t at = 0; at < path.size();) {
        size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        if (end > at) names.push_back(path.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

std::string inFolder(const std::string& folder, const std::string& name) {
    return (folder == "/" ? std::string() : folder) + "/" + name;
}

std::string parentOf(const std::string& real) {
    const size_t slash = real.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : real.substr(0, slash);
}

std::string workingFolder() {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() >= (1u << 20)) return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string linkTarget(const std::string& link, size_t size) {
    std::vector<char> buffer(size > 0 ? size + 1 : 4096);
    for (;;) {
        const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
        if (n < 0) return {};
        if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(n));
        if (buffer.size() >= (1u << 20)) return {};
        buffer.resize(buffer.size() * 2);
    }
}

bool emptyFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_empty(path, ec) && !ec;
}

// What a walk found besides its faults.
struct Walked {
    std::string real;
    // The written path's last name, when it is a plain one: the folder it is
    // looked up in, and where the faults met through it begin.
    std::string entryFolder;
    std::string entryName;
    size_t entryFaults = std::string::npos;
};

Walked walk(const std::string& path, Role role, std::vector<Fault>& found, std::string* rest) {
    Walked w;
    auto fails = [&](const std::string& at, const std::string& reason) {
        if (!met(found, at)) found.push_back({at, reason});
    };
    std::string whole = path;
    if (path.empty() || path.front() != '/') {
        const std::string here = workingFolder();
        if (here.empty()) {
            fails(path, "no se puede leer la carpeta de trabajo");
            return w;
        }
        whole = here + "/" + path;
    }
    struct Step {
        std::string name;
        bool last;  // the written path's last name
    };
    std::deque<Step> todo;
    const std::vector<std::string> written = namesOf(whole);
    for (size_t i = 0; i < written.size(); ++i) todo.push_back({written[i], i + 1 == written.size()});
    const uid_t user = ::geteuid();
    std::vector<std::string> judged;
    auto above = [&](const std::string& folder) {
        if (std::find(judged.begin(), judged.end(), folder) != judged.end()) return;
        judged.push_back(folder);
        Check(folder, Role::FolderAbove, found);
    };
    std::string current = "/";
    int links = 0;
    while (!todo.empty()) {
        const Step step = todo.front();
        todo.pop_front();
        if (step.name == ".") continue;
        if (step.name == "..") {
            current = parentOf(current);
            continue;
        }
        above(current);
        const std::string next = inFolder(current, step.name);
        if (step.last) {
            w.entryFolder = current;
            w.entryName = step.name;
            w.entryFaults = found.size();
        }
        struct stat st {};
        if (::lstat(next.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                fails(next, "no se puede leer " + next);
            } else if (todo.empty() && role == Role::File) {
                // A set-up file that is not there is read as absent.
                w.real = next;
            } else if (rest && std::none_of(todo.begin(), todo.end(), [](const Step& s) { return s.name == ".."; })) {
                *rest = step.name;
                for (const Step& s : todo)
                    if (s.name != ".") *rest += "/" + s.name;
                w.real = current;
            } else {
                fails(next, "la carpeta " + next + " no existe");
            }
            return w;
        }
        if (S_ISLNK(st.st_mode)) {
            if (++links > kMostLinks) {
                fails(next, path + " pasa por demasiados enlaces (más de " + std::to_string(kMostLinks) +
                                ", o un ciclo)");
                return w;
            }
            // Only its owner can change a link, in a sticky folder too.
            if (st.st_uid != user && st.st_uid != 0) fails(next, next + " es un enlace de otro usuario");
            const std::string target = linkTarget(next, static_cast<size_t>(st.st_size));
            if (target.empty()) {
                fails(next, "no se puede leer " + next);
                return w;
            }
            if (target.front() == '/') current = "/";
            const std::vector<std::string> names = namesOf(target);
            for (auto it = names.rbegin(); it != names.rend(); ++it) todo.push_front({*it, false});
            continue;
        }
        if (!todo.empty() && !S_ISDIR(st.st_mode)) {
            fails(next, next + " no es una carpeta");
            return w;
        }
        current = next;
    }
    // Judged in its own role, which is the stricter where ".." led back to a
    // folder a name was looked up in.
    for (size_t i = found.size(); i-- > 0;) {
        if (found[i].path != current) continue;
        found.erase(found.begin() + static_cast<long>(i));
        if (w.entryFaults != std::string::npos && i < w.entryFaults) --w.entryFaults;
    }
    Check(current, role, found);
    w.real = current;
    return w;
}

// Faults found for one path join those met before: a removal mends a fault
// only when it mends it wherever it was met.
void merge(std::vector<Fault>& into, std::vector<Fault>& found) {
    auto add = [](std::vector<std::string>& to, const std::vector<std::string>& from) {
        for (const std::string& p : from)
            if (std::find(to.begin(), to.end(), p) == to.end()) to.push_back(p);
    };
    for (Fault& f : found) {
        auto it = std::find_if(into.begin(), into.end(), [&](const Fault& g) { return g.path == f.path; });
        if (it == into.end()) {
            into.push_back(std::move(f));
        } else if (it->rm.empty() && it->rmdir.empty()) {
            // Mended otherwise, or not at all.
        } else if (f.rm.empty() && f.rmdir.empty()) {
            it->rm.clear();
            it->rmdir.clear();
        } else {
            add(it->rm, f.rm);
            add(it->rmdir, f.rmdir);
        }
    }
}

bool shellSafe(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::strchr("_@%+=:,./-", c) != nullptr;
}

std::string joined(const std::vector<std::string>& items, const std::string& separator) {
    std::string out;
    for (const std::string& i : items) out += (out.empty() ? "" : separator) + i;
    return out;
}

// "setfacl -b A; chmod go-w B C" for the faults given. Clearing an ACL
// gives the group its own entry's rights back: the mode is set after it.
std::string commandsFor(const std::vector<const Fault*>& faults) {
    std::string setfacl, chmod;
    for (const Fault* f : faults) {
        if (f->setfacl) setfacl += " " + ShellQuoted(f->path);
        if (f->chmod) chmod += " " + ShellQuoted(f->path);
    }
    std::vector<std::string> commands;
    if (!setfacl.empty()) commands.push_back("setfacl -b" + setfacl);
    if (!chmod.empty()) commands.push_back("chmod go-w" + chmod);
    return joined(commands, "; ");
}

std::string capitalized(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

}  // namespace

Account AccountOf(uid_t uid) {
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

bool PrivateGroup(gid_t gid, const GroupMembers& group, const std::vector<TrustedAccount>& accounts) {
    if (!group.known) return false;
    return std::any_of(accounts.begin(), accounts.end(), [&](const TrustedAccount& a) {
        return !a.name.empty() && a.gid == gid && !group.names.empty() &&
               std::all_of(group.names.begin(), group.names.end(), [&](const std::string& n) { return n == a.name; }) &&
               std::all_of(group.listed.begin(), group.listed.end(), [&](const std::string& m) { return m == a.name; }) &&
               std::all_of(group.primaryOf.begin(), group.primaryOf.end(), [&](uid_t u) { return u == a.uid; });
    });
}

std::string AccountName(uid_t uid) {
    const std::string name = AccountOf(uid).name;
    return name.empty() ? std::to_string(uid) : name;
}

namespace {

// "el grupo tienda (ana, luis)": its names and the accounts it lists or has
// as primary group.
std::string groupText(gid_t gid, const GroupMembers& g) {
    std::string text = "el grupo " + (g.names.empty() ? std::to_string(gid) : joined(g.names, "/"));
    std::vector<std::string> members = g.listed;
    for (const std::string& n : g.primaryNames) addOnce(members, n);
    return members.empty() ? text : text + " (" + joined(members, ", ") + ")";
}

// "a", "a y b", "a, b y c".
std::string listed(const std::vector<std::string>& items) {
    if (items.size() < 2) return joined(items, "");
    return joined(std::vector<std::string>(items.begin(), items.end() - 1), ", ") + " y " + items.back();
}

const char* const kEveryone = "todos los usuarios";

}  // namespace

// A group that can write counts as trusted only as the private group of the
// user or root (PrivateGroup; under umask 002 every folder a user makes is
// writable by it). Where the path carries an access ACL the group bits of its
// mode are the ACL's mask, so its entries decide, each limited by the mask.
// The reason names who else can write, and how.
void Check(const std::string& path, Role role, std::vector<Fault>& faults) {
    if (met(faults, path)) return;
    auto fails = [&](const std::string& reason) { faults.push_back({path, reason}); };
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // A set-up file that is not there is read as absent.
        if (role == Role::File && errno == ENOENT) return;
        return fails("no se puede leer " + path);
    }
    if (role == Role::File ? !S_ISREG(st.st_mode) : !S_ISDIR(st.st_mode))
        return fails(path + (role == Role::File ? " no es un archivo" : " no es una carpeta"));
    const uid_t user = ::geteuid();
    if (st.st_uid != user && (role == Role::OwnFolder || st.st_uid != 0))
        return fails(path + " pertenece a otro usuario");
    if (role == Role::FolderAbove && (st.st_mode & S_ISVTX) != 0) return;

    const Trusted trusted = trustedAccounts();
    Fault fault{path};
    fault.root = st.st_uid == 0 && user != 0;
    bool everyone = false;
    std::string owningGroup;  // the owning group, when it writes and is not trusted
    std::vector<std::string> byAcl;
    // Whether the group writes as someone else: its description, if so.
    auto otherGroup = [&](gid_t gid) -> std::optional<std::string> {
        const GroupMembers members = MembersOf(gid);
        if (trusted.holdsGroup(gid, members)) return std::nullopt;
        return groupText(gid, members);
    };
    std::vector<AclEntry> acl;
    switch (accessAcl(path, acl)) {
    case AclState::Unreadable:
        return fails("no se puede leer la lista de control de acceso de " + path);
    case AclState::None:
        everyone = (st.st_mode & S_IWOTH) != 0;
        if ((st.st_mode & S_IWGRP) != 0)
            if (auto g = otherGroup(st.st_gid)) owningGroup = *g;
        break;
    case AclState::Read: {
        bool maskWrites = true;
        for (const AclEntry& e : acl)
            if (e.tag == ACL_MASK) maskWrites = (e.perm & ACL_WRITE) != 0;
        for (const AclEntry& e : acl) {
            if ((e.perm & ACL_WRITE) == 0) continue;
            switch (e.tag) {
            case ACL_USER_OBJ: case ACL_MASK: break;
            case ACL_USER:
                if (maskWrites && !trusted.holds(e.id)) {
                    fault.setfacl = true;
                    byAcl.push_back("el usuario " + AccountName(e.id));
                }
                break;
            case ACL_GROUP:
                if (!maskWrites) break;
                if (auto g = otherGroup(e.id)) {
                    fault.setfacl = true;
                    byAcl.push_back(*g);
                }
                break;
            case ACL_GROUP_OBJ:
                if (maskWrites)
                    if (auto g = otherGroup(st.st_gid)) owningGroup = *g;
                break;
            case ACL_OTHER: everyone = true; break;
            default: return fails("no se puede leer la lista de control de acceso de " + path);
            }
        }
        break;
    }
    }
    std::vector<std::string> byMode;
    if (!owningGroup.empty()) byMode.push_back(owningGroup);
    if (everyone) byMode.push_back(kEveryone);
    fault.chmod = !byMode.empty();
    if (!fault.chmod && !fault.setfacl) return;
    std::string who = listed(byMode);
    if (!byAcl.empty()) who += (who.empty() ? "" : " y") + std::string(", por su lista de control de acceso, ") + listed(byAcl);
    const bool several = byMode.size() + byAcl.size() > 1 || everyone;
    fault.reason = "en " + path + (several ? " pueden escribir" : " puede escribir") + (byMode.empty() ? "" : " ") + who;
    faults.push_back(fault);
}

std::string CheckChain(const std::string& path, Role role, std::vector<Fault>& faults, std::string* rest) {
    if (rest) rest->clear();
    std::vector<Fault> found;
    const Walked w = walk(path, role, found, rest);
    merge(faults, found);
    return w.real;
}

std::string CheckSetUpName(const std::string& path, std::vector<Fault>& faults) {
    std::vector<Fault> found;
    const Walked w = walk(path, Role::File, found, nullptr);
    // What the name holds in a folder of the user's can go, when no change
    // of mode mends what is met through it.
    if (w.entryFaults < found.size() && !met(found, w.entryFolder)) {
        const auto unmendable = [](const Fault& f) { return !f.chmod && !f.setfacl; };
        struct stat folder {};
        struct stat entry {};
        const std::string name = inFolder(w.entryFolder, w.entryName);
        if (std::any_of(found.begin() + static_cast<long>(w.entryFaults), found.end(), unmendable) &&
            ::stat(w.entryFolder.c_str(), &folder) == 0 && folder.st_uid == ::geteuid() &&
            ::lstat(name.c_str(), &entry) == 0 && (!S_ISDIR(entry.st_mode) || emptyFolder(name))) {
            for (size_t i = w.entryFaults; i < found.size(); ++i)
                if (unmendable(found[i])) (S_ISDIR(entry.st_mode) ? found[i].rmdir : found[i].rm).push_back(name);
        }
    }
    merge(faults, found);
    return w.real;
}

bool TrustedFile(const std::string& path) {
    if (path.empty()) return false;
    std::vector<Fault> faults;
    CheckChain(path, Role::File, faults);
    return faults.empty();
}

std::optional<std::string> ReadTrustedFile(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::vector<Fault> faults;
    const std::string real = CheckChain(path, Role::File, faults);
    if (!faults.empty() || real.empty()) return std::nullopt;
    return vb::ReadRegular(::open(real.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
}

namespace {

// One person's way out: chmod go-w and setfacl -b, rm and rmdir.
struct Way {
    std::string commands;
    bool permissions = false;
    bool removes = false;
};

Way wayFor(const std::vector<const Fault*>& faults) {
    Way way;
    std::vector<std::string> rm, rmdir;
    for (const Fault* f : faults) {
        for (const std::string& p : f->rm) addOnce(rm, p);
        for (const std::string& p : f->rmdir) addOnce(rmdir, p);
    }
    auto command = [&](const char* name, const std::vector<std::string>& paths) {
        std::string out = name;
        for (const std::string& p : paths) out += " " + ShellQuoted(p);
        return out;
    };
    std::vector<std::string> commands = {commandsFor(faults)};
    way.permissions = !commands.front().empty();
    if (!rm.empty()) commands.push_back(command("rm", rm));
    if (!rmdir.empty()) commands.push_back(command("rmdir", rmdir));
    way.removes = !rm.empty() || !rmdir.empty();
    commands.erase(std::remove(commands.begin(), commands.end(), std::string()), commands.end());
    way.commands = joined(commands, "; ");
    return way;
}

// "quite a los demás el permiso de escritura y borre lo que no puede usarse
// (cmds)".
std::string wayText(const Way& way) {
    std::string text;
    if (way.permissions) text = "quite a los demás el permiso de escritura";
    if (way.removes) text += std::string(text.empty() ? "" : " y ") + "borre lo que no puede usarse";
    return text + " (" + way.commands + ")";
}

}  // namespace

std::string Refusal(const std::string& subject, const std::vector<Fault>& faults, const std::string& otherWay,
                    const std::vector<std::string>& own) {
    std::vector<std::string> reasons;
    std::vector<const Fault*> ours, removals;
    // Whether the printed commands mend every fault: the user's own paths
    // by their mode, what set-up names hold by its removal.
    bool all = true;
    for (const Fault& f : faults) {
        reasons.push_back(f.reason);
        const bool byRemoval = !f.rm.empty() || !f.rmdir.empty();
        if (f.chmod || f.setfacl) {
            if (!f.root && std::find(own.begin(), own.end(), f.path) != own.end()) {
                ours.push_back(&f);
            } else {
                all = false;
            }
        } else if (byRemoval) {
            removals.push_back(&f);
        } else {
            all = false;
        }
    }
    const std::string text = subject + ": " + joined(reasons, "; ") + ". ";
    // A removal is offered only where it mends everything; the user's own
    // modes are worth mending whichever way is taken for the rest.
    if (all) ours.insert(ours.end(), removals.begin(), removals.end());
    if (ours.empty()) return text + capitalized(otherWay) + ".";
    return text + capitalized(wayText(wayFor(ours))) + (all ? " o " : " y, para lo demás, ") + otherWay + ".";
}

std::string ShellQuoted(const std::string& path) {
    if (!path.empty() && std::all_of(path.begin(), path.end(), shellSafe)) return path;
    std::string out = "'";
    for (char c : path) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

int OpenOwnFile(const std::string& path, int flags) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            // The umask may have taken the user's own bits; a default ACL
            // takes its mask from these group bits.
            ::fchmod(fd, 0600);
            return fd;
        }
        if (errno != EEXIST) return -1;
        fd = ::open(path.c_str(), (flags & ~(O_CREAT | O_EXCL)) | O_CLOEXEC);
        if (fd >= 0 || errno != ENOENT) return fd;
    }
    return -1;
}

bool TouchOwnFile(const std::string& path) {
    const int fd = OpenOwnFile(path, O_WRONLY);
    if (fd < 0) return false;
    return ::close(fd) == 0;
}

bool MakeOwnFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0) return ::chmod(path.c_str(), 0700) == 0;
    if (errno != EEXIST) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    errno = ENOTDIR;
    return false;
}

}  // namespace trust
