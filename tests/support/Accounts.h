#pragma once
// Accounts of a test's own: in a child with a mount namespace of its own,
// /etc is overlaid by a scratch folder, so the lines added to the password
// and group databases, and whatever the child writes under /etc, die with
// it. Needs root, and a kernel that lets it mount; false otherwise.

#include <sys/mount.h>
#include <sys/stat.h>
#include <sched.h>

#include <fstream>
#include <string>

namespace test_support {

// For InChild's `prepare`: `scratch` is an empty folder of the test's.
inline bool OwnAccounts(const std::string& scratch, const std::string& passwd, const std::string& group) {
    if (::unshare(CLONE_NEWNS) != 0) return false;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    // A tmpfs holds the overlay's changes: an upper folder on an overlay
    // would be refused.
    if (::mount("tmpfs", scratch.c_str(), "tmpfs", 0, "mode=0755") != 0) return false;
    const std::string upper = scratch + "/up", work = scratch + "/work";
    if (::mkdir(upper.c_str(), 0755) != 0 || ::mkdir(work.c_str(), 0755) != 0) return false;
    const std::string options = "lowerdir=/etc,upperdir=" + upper + ",workdir=" + work;
    if (::mount("overlay", "/etc", "overlay", 0, options.c_str()) != 0) return false;
    std::ofstream(("/etc/passwd"), std::ios::app) << passwd;
    std::ofstream(("/etc/group"), std::ios::app) << group;
    return true;
}

// After OwnAccounts, in the same child: `folder` (which must exist) is
// overlaid as /etc is, so what the child writes under it dies with it.
// `name` tells this overlay's folders in `scratch` from another's.
inline bool OwnFolder(const std::string& scratch, const std::string& folder, const std::string& name) {
    const std::string upper = scratch + "/" + name + "-up", work = scratch + "/" + name + "-work";
    if (::mkdir(upper.c_str(), 0755) != 0 || ::mkdir(work.c_str(), 0755) != 0) return false;
    const std::string options = "lowerdir=" + folder + ",upperdir=" + upper + ",workdir=" + work;
    return ::mount("overlay", folder.c_str(), "overlay", 0, options.c_str()) == 0;
}

}  // namespace test_support
