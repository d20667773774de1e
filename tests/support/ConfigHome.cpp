// Linked into every test program: the program, and every program it starts,
// keeps what it saves in the account's configuration folder (Qt's file dialog
// history in QtProject.conf) in a scratch configuration home instead, made
// under the temporary folder at start-up and removed when the program ends.
// A test program started by another one (a death test run in a fresh
// process) uses the first one's and leaves its removal to it.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "runtime/SystemTemp.h"

namespace {

class ScratchConfigHome {
public:
    ScratchConfigHome() {
        std::error_code ec;
        if (const char* made = std::getenv(kMadeBy); made != nullptr && *made != '\0' &&
                                                      std::filesystem::is_directory(made, ec)) {
            ::setenv("XDG_CONFIG_HOME", made, 1);
            return;
        }
        std::filesystem::path base = vb::SystemTemp().path;
        if (!std::filesystem::is_directory(base, ec)) base = "/tmp";
        std::string pattern = (base / "var-test-config-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) == nullptr) {
            std::perror(pattern.c_str());
            std::abort();
        }
        path_ = buffer.data();
        owner_ = ::getpid();
        ::setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
        ::setenv(kMadeBy, path_.c_str(), 1);
    }
    // Made before main starts, it goes after everything made from there on
    // (Qt's last settings are written by then); a forked child that ends
    // through exit() leaves it to the parent.
    ~ScratchConfigHome() {
        if (owner_ != ::getpid()) return;
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

private:
    static constexpr const char* kMadeBy = "VAR_TEST_CONFIG_HOME";

    std::filesystem::path path_;
    pid_t owner_ = 0;   // the process that made it; none when it was handed down
};

const ScratchConfigHome kConfigHome;

}  // namespace
