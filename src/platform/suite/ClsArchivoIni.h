#pragma once
// The suite's settings files: Windows-style INI files of "[section]" headers
// and "key=value" lines, shared with the suite's Windows programs.
//
// - A file name without a folder lies in the program folder (App::Path()).
//   The name is matched without regard to case within its folder, so
//   "MQ731hx.INI" and "mq731hx.ini" are one file whatever the disk spells.
// - Sections and keys are matched without regard to case, around blanks
//   trimmed; any other character ("|", "_" ...) is part of the name.
// - The file is Windows-1252 on disk and UTF-8 here. Lines may end in CR LF
//   or LF; lines written end in CR LF.
// - A value is trimmed, and one pair of enclosing quotes (' or ") is dropped.
//   A key present with an empty value reads as "", not as the default.
// - The first section of a name and the first key of a name in it count.

#include <string>
#include <string_view>

namespace suite {

class ClsArchivoIni {
public:
    // The stored text of the key, or `defaultValue` when the file, the
    // section or the key is missing or the file cannot be read.
    std::string LeeIni(std::string_view file, std::string_view section, std::string_view key,
                       std::string_view defaultValue = {}) const;

    // Stores the value, creating the file, the section and the key when they
    // are missing; every other line stays as it was. The file is replaced
    // through a temporary file in the same folder, so a failed write leaves
    // the old file whole. Returns false, writing nothing, when the file
    // cannot be written or when the text would break the file's structure:
    // an empty key, a key holding "=", a section holding "]", or a line
    // break in any of the three.
    bool GrabaIni(std::string_view file, std::string_view section, std::string_view key,
                  std::string_view value);

    // The path a file name resolves to (the existing spelling when one
    // matches without regard to case).
    static std::string ResolvePath(std::string_view file);
};

}  // namespace suite
