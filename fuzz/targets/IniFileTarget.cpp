/*
 * Cuts the input into a section, a key, a value and the bytes of an ini file, reads that file
 * through ClsArchivoIni, then stores the value and compares what comes back.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTargets.h"
#include "suite/ClsArchivoIni.h"
#include "testing/TempDir.h"

namespace fuzz {
namespace {

std::string trimmed(std::string_view s) {
    const size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b, e - b + 1));
}

bool plainAscii(std::string_view s) {
    for (char c : s)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

}  // namespace

// Input: section, key and value lines, then the file's bytes. Reading never
// fails; a value stored is the value read back.
int IniFile(const uint8_t* data, size_t size) {
    static const testing_support::TempDir folder{"var-fuzz-ini"};
    std::string_view rest = Text(data, size);
    const std::string section(TakeLine(rest)), key(TakeLine(rest)), value(TakeLine(rest));
    const std::string file = (folder / "fuzz.ini").string();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << rest;

    suite::ClsArchivoIni ini;
    (void)ini.LeeIni(file, section, key, "default");
    // GrabaIni comes first in the condition, so writing is tried with whatever bytes came in; only
    // the comparison is limited to printable ASCII.
    if (ini.GrabaIni(file, section, key, value) && plainAscii(section) && plainAscii(key) && plainAscii(value)) {
        std::string expected = trimmed(value);
        // One pair of equal quotes around the value is expected to go: "ab" in quotes reads back
        // as ab, while a single quote character is too short and stays.
        if (expected.size() >= 2 && (expected.front() == '"' || expected.front() == '\'') &&
            expected.back() == expected.front())
            expected = expected.substr(1, expected.size() - 2);
        // The default cannot equal expected, since plainAscii refused control characters, so a key
        // that is not found shows up as a difference.
        const std::string read = ini.LeeIni(file, section, key, "\x01");
        if (read != expected) Broken("stored [" + section + "] " + key + "=" + value + " reads back as " + read);
    }
    return 0;
}

}  // namespace fuzz
