#include "trust/OwnFolders.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace trust {

namespace fs = std::filesystem;

bool MakeOwnFolders(const std::string& folder, std::vector<Fault>& faults) {
    std::error_code ec;
    fs::path target = fs::absolute(folder, ec);
    if (ec) target = folder;
    target = target.lexically_normal();
    if (target.has_relative_path() && !target.has_filename()) target = target.parent_path();
    std::vector<fs::path> missing;
    for (fs::path p = target; p != p.parent_path(); p = p.parent_path()) {
        const fs::file_status status = fs::symlink_status(p, ec);
        if (status.type() != fs::file_type::not_found) break;
        missing.push_back(p);
    }
    const size_t before = faults.size();
    // Nothing is made in a folder someone else can change.
    if (!missing.empty()) {
        CheckChain(missing.back().parent_path().string(), Role::FolderAbove, faults);
        if (faults.size() > before) return false;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (!MakeOwnFolder(it->string())) {
            faults.push_back({it->string(), "no se puede crear " + it->string() + " (" + std::strerror(errno) + ")"});
            return false;
        }
    }
    CheckChain(target.string(), Role::OwnFolder, faults);
    return faults.size() == before;
}

}  // namespace trust
