/*
 * Creates a uniquely named folder and ties its removal to one TempDir object. An empty path_ marks
 * an object that owns nothing: moves leave the source that way, and Remove, which the destructor
 * and move assignment share, returns at once on it.
 */
#include "testing/TempDir.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "runtime/SystemTemp.h"

namespace testing_support {

namespace {

bool KeepRequested() {
    const char* keep = std::getenv("VAR_KEEP_TEMP");
    return keep != nullptr && *keep != '\0';
}

}  // namespace

TempDir::TempDir(const std::string& prefix) {
    std::error_code ec;
    std::filesystem::path base = vb::SystemTemp().path;
    if (!std::filesystem::is_directory(base, ec)) base = "/tmp";
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the six X characters in place, so it needs a writable, zero-terminated
    // copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder from " + pattern + ": " +
                                 std::strerror(errno));
    path_ = buffer.data();
    owner_ = ::getpid();
}

TempDir::~TempDir() { Remove(); }

TempDir::TempDir(TempDir&& other) noexcept : path_(std::move(other.path_)), owner_(other.owner_) {
    other.path_.clear();
}

TempDir& TempDir::operator=(TempDir&& other) noexcept {
    if (this != &other) {
        // The folder held so far goes first, or its path would be lost and the folder left behind.
        Remove();
        path_ = std::move(other.path_);
        owner_ = other.owner_;
        other.path_.clear();
    }
    return *this;
}

void TempDir::Remove() noexcept {
    if (path_.empty()) return;
    if (owner_ != ::getpid()) {
        path_.clear();
        return;
    }
    if (KeepRequested()) {
        std::cerr << "VAR_KEEP_TEMP: kept " << path_.string() << '\n';
    } else {
        // The error_code overload keeps a failed removal from throwing out of this noexcept
        // method.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    path_.clear();
}

}  // namespace testing_support
