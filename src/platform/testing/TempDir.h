#pragma once
// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes away, by the process that made it only: a forked
// child that ends through exit() leaves its parent's folders alone. Setting
// VAR_KEEP_TEMP (to anything but empty) keeps it for inspection; its path is
// then written to stderr.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace testing_support {

class TempDir {
public:
    // The folder's name begins with prefix; throws std::runtime_error when it
    // cannot be created.
    explicit TempDir(const std::string& prefix = "var-test");
    ~TempDir();

    TempDir(TempDir&& other) noexcept;
    TempDir& operator=(TempDir&& other) noexcept;
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const noexcept { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

private:
    void Remove() noexcept;

    std::filesystem::path path_;
    pid_t owner_ = 0;
};

}  // namespace testing_support
