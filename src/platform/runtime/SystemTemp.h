#pragma once
// The system's temporary folder as the usual rules choose it: the first of
// TMPDIR, TMP, TEMP and TEMPDIR that is set and not empty, else /tmp. A
// variable set to "" counts as unset (std::filesystem::temp_directory_path
// stops at it and fails instead). The folder is not checked.

#include <string>

namespace vb {

struct SystemTempFolder {
    std::string path;
    std::string variable;   // the variable it came from; "" for /tmp
};

SystemTempFolder SystemTemp();

}  // namespace vb
