/*
 * Creates the missing tail of a path beneath its existing part. CheckChain splits the path into
 * the real folder found and the names still missing, MakeOwnFoldersIn creates those, and a second
 * CheckChain yields the final path.
 */
#include "trust/OwnFolders.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace trust {

// Stops at the first failure; folders already made stay in place.
std::string MakeOwnFoldersIn(const std::string& real, const std::string& rest, std::vector<Fault>& faults) {
    std::string made = real;
    for (const std::filesystem::path& name : std::filesystem::path(rest)) {
        // The root is dropped before joining: "/" and "a" give "/a", not "//a".
        made = (made == "/" ? "" : made) + "/" + name.string();
        if (!MakeOwnFolder(made)) {
            faults.push_back({made, "no se puede crear " + made + " (" + std::strerror(errno) + ")"});
            return {};
        }
    }
    return made;
}

bool MakeOwnFolders(const std::string& folder, std::vector<Fault>& faults, std::string* real) {
    // Faults the caller already collected must not count as failures here.
    const size_t before = faults.size();
    std::string rest;
    // Nothing is made in a folder someone else can change.
    std::string found = CheckChain(folder, Role::OwnFolder, faults, &rest);
    if (faults.size() > before || found.empty()) return false;
    if (!rest.empty()) {
        const std::string made = MakeOwnFoldersIn(found, rest, faults);
        if (made.empty()) return false;
        // Made or found there by now: judged where it lies.
        found = CheckChain(made, Role::OwnFolder, faults);
    }
    if (faults.size() > before) return false;
    if (real) *real = found;
    return true;
}

}  // namespace trust
