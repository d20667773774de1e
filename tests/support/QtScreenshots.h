#pragma once
// Windows drawn by the Qt host in tests: the body run inside the Qt
// application, and the size a PNG file's header gives.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "qt/QtHost.h"

namespace test_support {

struct PngSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

// Width and height from a PNG file's header; 0 x 0 when it is no PNG.
inline PngSize ReadPngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    if (!in || head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return {};
    auto be = [&](int at) {
        return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) | (uint32_t{head[at + 2]} << 8) |
               uint32_t{head[at + 3]};
    };
    return {be(16), be(20)};
}

// Runs `body` inside the Qt application with the Qt host installed; the
// application ends once the body's windows are unloaded.
inline int RunInQtHost(const std::function<void()>& body, const std::string& title = {}) {
    static char name[] = "var_tests";
    static char* argv[] = {name, nullptr};
    return qthost::RunQtApplication(1, argv, body, title);
}

}  // namespace test_support
