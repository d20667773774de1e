// Linked into every test program: the program, and every program it starts,
// keeps what it saves in the account's configuration folder (Qt's file dialog
// history in QtProject.conf) in a scratch configuration home, and what goes to
// the session's runtime folder in a scratch runtime folder (without one Qt
// makes runtime-<user> under the temporary folder and leaves it there). Both
// are made under the temporary folder at start-up, for the user alone, and
// removed when the program ends. A test program started by another one (a
// death test run in a fresh process) uses the first one's and leaves their
// removal to it.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "runtime/SystemTemp.h"

namespace {

class ScratchFolder {
public:
    // Points `variable` at a new folder <temp>/<prefix>-XXXXXX (0700), or at
    // the one the starting program handed down in `madeBy`.
    ScratchFolder(const char* variable, const char* madeBy, const char* prefix) {
        std::error_code ec;
        if (const char* made = std::getenv(madeBy); made != nullptr && *made != '\0' &&
                                                    std::filesystem::is_directory(made, ec)) {
            ::setenv(variable, made, 1);
            return;
        }
        std::filesystem::path base = vb::SystemTemp().path;
        if (!std::filesystem::is_directory(base, ec)) base = "/tmp";
        std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) == nullptr) {
            std::perror(pattern.c_str());
            std::abort();
        }
        path_ = buffer.data();
        owner_ = ::getpid();
        ::setenv(variable, path_.c_str(), 1);
        ::setenv(madeBy, path_.c_str(), 1);
    }
    // Made before main starts, it goes after everything made from there on
    // (Qt's last settings are written by then); a forked child that ends
    // through exit() leaves it to the parent.
    ~ScratchFolder() {
        if (owner_ != ::getpid()) return;
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

private:
    std::filesystem::path path_;
    pid_t owner_ = 0;   // the process that made it; none when it was handed down
};

const ScratchFolder kConfigHome("XDG_CONFIG_HOME", "VAR_TEST_CONFIG_HOME", "var-test-config");
const ScratchFolder kRuntimeFolder("XDG_RUNTIME_DIR", "VAR_TEST_RUNTIME_DIR", "var-test-runtime");

}  // namespace
