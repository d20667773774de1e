#pragma once
// A fresh temporary folder (removed afterwards) with file helpers for the
// byte-exact checks of these tests.

#include <fstream>
#include <iterator>
#include <string>

#include "testing/TempDir.h"

namespace suite::testing {

class TempFolder {
public:
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(file(name), std::ios::binary);
        out << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    testing_support::TempDir dir_{"suite-test"};
    std::string path_ = dir_.Path().string();
};

}  // namespace suite::testing
