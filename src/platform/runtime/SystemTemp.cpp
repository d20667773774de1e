/*
 * Reads the environment afresh on each call and returns the folder together with its variable's
 * name.
 */
#include "runtime/SystemTemp.h"

#include <cstdlib>

namespace vb {

SystemTempFolder SystemTemp() {
    for (const char* name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return {value, name};
    }
    return {"/tmp", ""};
}

}  // namespace vb
