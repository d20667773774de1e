#pragma once
// Gives a file or folder an access ACL (or a folder a default ACL) as setfacl
// does, by writing the kernel's extended attribute directly: the owner rwx,
// the owning group `group`, others r-x, and the named entries with their
// mask. The kernel keeps the mask in the mode's group bits.

#include <endian.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testing_support {

struct AclGrant {
    unsigned tag;   // ACL_USER or ACL_GROUP
    unsigned perm;  // 4 read, 2 write, 1 execute
    uint32_t id;
};

// False with errno ENOTSUP where the file system keeps no ACLs.
inline bool SetAcl(const std::string& path, unsigned group, const std::vector<AclGrant>& named, unsigned mask,
                   bool asDefault = false) {
    const auto none = static_cast<uint32_t>(ACL_UNDEFINED_ID);
    std::vector<AclGrant> entries = {{ACL_USER_OBJ, 7, none}};
    for (const auto& e : named)
        if (e.tag == ACL_USER) entries.push_back(e);
    entries.push_back({ACL_GROUP_OBJ, group, none});
    for (const auto& e : named)
        if (e.tag == ACL_GROUP) entries.push_back(e);
    entries.push_back({ACL_MASK, mask, none});
    entries.push_back({ACL_OTHER, 5, none});
    std::string raw(sizeof(posix_acl_xattr_header), '\0');
    const uint32_t version = htole32(POSIX_ACL_XATTR_VERSION);
    std::memcpy(raw.data(), &version, sizeof version);
    for (const auto& e : entries) {
        posix_acl_xattr_entry x {htole16(static_cast<uint16_t>(e.tag)), htole16(static_cast<uint16_t>(e.perm)),
                                 htole32(e.id)};
        raw.append(reinterpret_cast<const char*>(&x), sizeof x);
    }
    const char* name = asDefault ? "system.posix_acl_default" : "system.posix_acl_access";
    return ::setxattr(path.c_str(), name, raw.data(), raw.size(), 0) == 0;
}

// The permissions the access ACL gives a named user, after the mask; -1 when
// the path has no entry for it.
inline int AclRightsOf(const std::string& path, uint32_t user) {
    std::vector<unsigned char> raw(4096);
    const ssize_t n = ::getxattr(path.c_str(), "system.posix_acl_access", raw.data(), raw.size());
    if (n < static_cast<ssize_t>(sizeof(posix_acl_xattr_header))) return -1;
    int rights = -1;
    unsigned mask = 7;
    for (size_t at = sizeof(posix_acl_xattr_header); at + sizeof(posix_acl_xattr_entry) <= static_cast<size_t>(n);
         at += sizeof(posix_acl_xattr_entry)) {
        posix_acl_xattr_entry e {};
        std::memcpy(&e, raw.data() + at, sizeof e);
        if (le16toh(e.e_tag) == ACL_MASK) mask = le16toh(e.e_perm);
        if (le16toh(e.e_tag) == ACL_USER && le32toh(e.e_id) == user) rights = le16toh(e.e_perm);
    }
    return rights < 0 ? -1 : static_cast<int>(static_cast<unsigned>(rights) & mask);
}

}  // namespace testing_support
