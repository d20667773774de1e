#pragma once
// Whole files for checks in tests.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {

// Every byte of the file; "" when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace testing_support
