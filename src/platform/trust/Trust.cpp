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
#include <filesystem>
#include <system_error>

namespace trust {
namespace {

namespace fs = std::filesystem;

// Who belongs to a group: its member list, and which of `accounts` have it
// as their primary group.
GroupMembers membersOf(gid_t gid, const std::vector<uid_t>& accounts) {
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
    size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> pwBuffer(size > 0 ? static_cast<size_t>(size) : 16384);
    for (uid_t uid : accounts) {
        struct passwd pw {};
        struct passwd* account = nullptr;
        while (::getpwuid_r(uid, &pw, pwBuffer.data(), pwBuffer.size(), &account) == ERANGE &&
               pwBuffer.size() < (1u << 20))
            pwBuffer.resize(pwBuffer.size() * 2);
        if (account && account->pw_gid == gid) g.primaryOf.push_back(uid);
    }
    return g;
}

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
    std::vector<uid_t> ids;
    std::vector<std::string> names;
    bool holds(uid_t uid) const { return std::find(ids.begin(), ids.end(), uid) != ids.end(); }
    bool holdsGroup(gid_t gid) const { return GroupHoldsOnly(membersOf(gid, ids), ids, names); }
};

Trusted trustedAccounts() {
    Trusted t;
    const uid_t user = ::geteuid();
    t.ids = {user};
    if (user != 0) t.ids.push_back(0);
    for (uid_t id : t.ids)
        if (std::string name = AccountOf(id).name; !name.empty()) t.names.push_back(name);
    return t;
}

bool met(const std::vector<Fault>& faults, const std::string& path) {
    return std::any_of(faults.begin(), faults.end(), [&](const Fault& f) { return f.path == path; });
}

std::string absoluteNormal(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    if (ec) p = path;
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

void checkLexicalChain(const std::string& path, Role role, std::vector<Fault>& faults) {
    Check(path, role, faults);
    for (fs::path p = path; p != p.parent_path();) {
        p = p.parent_path();
        Check(p.string(), Role::FolderAbove, faults);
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

// "setfacl -b A; chmod go-w B C" for the faults given, each command under
// `prefix` ("sudo " for the administrator's). Clearing an ACL gives the
// group its own entry's rights back: the mode is set after it.
std::string commandsFor(const std::vector<const Fault*>& faults, const std::string& prefix) {
    std::string setfacl, chmod;
    for (const Fault* f : faults) {
        if (f->setfacl) setfacl += " " + ShellQuoted(f->path);
        if (f->chmod) chmod += " " + ShellQuoted(f->path);
    }
    std::vector<std::string> commands;
    if (!setfacl.empty()) commands.push_back(prefix + "setfacl -b" + setfacl);
    if (!chmod.empty()) commands.push_back(prefix + "chmod go-w" + chmod);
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

bool GroupHoldsOnly(const GroupMembers& group, const std::vector<uid_t>& accounts,
                    const std::vector<std::string>& names) {
    if (!group.known) return false;
    for (const std::string& name : group.listed)
        if (std::find(names.begin(), names.end(), name) == names.end()) return false;
    for (uid_t uid : group.primaryOf)
        if (std::find(accounts.begin(), accounts.end(), uid) == accounts.end()) return false;
    // Who else has it as primary group cannot be told; only a group of one
    // of them is known to hold no one else.
    return !group.primaryOf.empty();
}

// A group that can write counts as trusted when its only members are the
// user and root (the private group of each user, under umask 002). Where the
// path carries an access ACL the group bits of its mode are the ACL's mask,
// so its entries decide, each limited by the mask.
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
    std::vector<AclEntry> acl;
    switch (accessAcl(path, acl)) {
    case AclState::Unreadable:
        return fails("no se puede leer la lista de control de acceso de " + path);
    case AclState::None:
        fault.chmod = (st.st_mode & S_IWOTH) != 0 || ((st.st_mode & S_IWGRP) != 0 && !trusted.holdsGroup(st.st_gid));
        break;
    case AclState::Read: {
        bool maskWrites = true;
        for (const AclEntry& e : acl)
            if (e.tag == ACL_MASK) maskWrites = (e.perm & ACL_WRITE) != 0;
        for (const AclEntry& e : acl) {
            if ((e.perm & ACL_WRITE) == 0) continue;
            switch (e.tag) {
            case ACL_USER_OBJ: case ACL_MASK: break;
            case ACL_USER: fault.setfacl |= maskWrites && !trusted.holds(e.id); break;
            case ACL_GROUP: fault.setfacl |= maskWrites && !trusted.holdsGroup(e.id); break;
            case ACL_GROUP_OBJ: fault.chmod |= maskWrites && !trusted.holdsGroup(st.st_gid); break;
            case ACL_OTHER: fault.chmod = true; break;
            default: return fails("no se puede leer la lista de control de acceso de " + path);
            }
        }
        break;
    }
    }
    if (!fault.chmod && !fault.setfacl) return;
    fault.reason =
        "otros usuarios pueden escribir en " + path + (fault.setfacl ? " por su lista de control de acceso" : "");
    faults.push_back(fault);
}

void CheckChain(const std::string& path, Role role, std::vector<Fault>& faults) {
    const std::string written = absoluteNormal(path);
    checkLexicalChain(written, role, faults);
    std::error_code ec;
    const fs::path real = fs::canonical(written, ec);
    if (!ec && real.string() != written) checkLexicalChain(real.string(), role, faults);
}

bool TrustedFile(const std::string& path) {
    if (path.empty()) return false;
    std::vector<Fault> faults;
    CheckChain(path, Role::File, faults);
    return faults.empty();
}

std::string Refusal(const std::string& subject, const std::vector<Fault>& faults, const std::string& otherWay) {
    std::vector<std::string> reasons;
    std::vector<const Fault*> users, administrators;
    bool mendable = true;
    for (const Fault& f : faults) {
        reasons.push_back(f.reason);
        mendable &= f.chmod || f.setfacl;
        (f.root ? administrators : users).push_back(&f);
    }
    std::string text = subject + ": " + joined(reasons, "; ") + ". ";
    if (!mendable) return text + capitalized(otherWay) + ".";
    const std::string own = commandsFor(users, ""), admin = commandsFor(administrators, "sudo ");
    if (admin.empty()) return text + "Quite a los demás el permiso de escritura (" + own + ") o " + otherWay + ".";
    if (own.empty())
        return text + "Solo un administrador puede quitar a los demás el permiso de escritura (" + admin +
               "); si no, " + otherWay + ".";
    return text + "Quite a los demás el permiso de escritura (" + own +
           ") y pida a un administrador que lo quite en lo que es de root (" + admin + "); si no, " + otherWay + ".";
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
