#pragma once
// Folders the program makes for itself (the program folder, a cache, the
// desktop): made for the user alone, and used only when they are the user's
// own.

#include <string>
#include <vector>

#include "trust/Trust.h"

namespace trust {

// Makes the names of `rest` one inside the other in the folder `real`, each
// for the user alone; the path made, or "" with a fault for the folder that
// could not be made.
std::string MakeOwnFoldersIn(const std::string& real, const std::string& rest, std::vector<Fault>& faults);

// Makes the missing folders down to `folder`, each for the user alone and
// only where every folder on the way passes (CheckChain), then judges the
// folder as the user's own where it now lies. False with what fails added
// to `faults`; true with its real path in `real`, the one to use.
bool MakeOwnFolders(const std::string& folder, std::vector<Fault>& faults, std::string* real = nullptr);

}  // namespace trust
