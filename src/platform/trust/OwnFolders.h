#pragma once
// Folders the program makes for itself outside the program folder (a cache,
// the desktop): made as the program folder is, and used only when they are
// the user's own.

#include <string>
#include <vector>

#include "trust/Trust.h"

namespace trust {

// Makes the missing folders down to `folder`, each for the user alone and
// only where the folders above pass, then checks `folder` as the user's own
// with every folder above it. False with what fails added to `faults`; a
// folder that cannot be made is one fault of its own.
bool MakeOwnFolders(const std::string& folder, std::vector<Fault>& faults);

}  // namespace trust
