#pragma once
// Runs a step in a forked child and hands back the text it returned, read
// through a pipe, with the child's wait status. `prepare`, when given, runs
// first in the child, as the parent's user. Given an account, the child then
// takes its supplementary groups (none unless listed) and becomes that group
// and user. The child leaves through _exit: the parent's destructors and
// exit handlers never run in it. Its exit status: 0 the text written whole,
// 1 not, 2 the account could not be taken, 3 `prepare` failed, 4 the step
// threw.

#include <fcntl.h>
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

struct Account {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups = {};  // supplementary groups
};

struct ChildOutput {
    std::string text;
    int status = -1;  // the raw wait status; -1 when no child ran or it was not waited for
    bool Succeeded() const { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0; }
    bool Unprepared() const { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 3; }
};

inline ChildOutput InChild(const std::function<std::string()>& step, std::optional<Account> as = std::nullopt,
                           const std::function<bool()>& prepare = {}) {
    ChildOutput out;
    int fds[2];
    // Close-on-exec: a program the step starts does not hold the pipe open.
    if (::pipe2(fds, O_CLOEXEC) != 0) return out;
    const pid_t child = ::fork();
    if (child == -1) {
        ::close(fds[0]);
        ::close(fds[1]);
        return out;
    }
    if (child == 0) {
        ::close(fds[0]);
        if (prepare && !prepare()) ::_exit(3);
        if (as && (::setgroups(as->groups.size(), as->groups.data()) != 0 || ::setgid(as->gid) != 0 ||
                   ::setuid(as->uid) != 0))
            ::_exit(2);
        std::string text;
        try {
            text = step();
        } catch (...) {
            ::_exit(4);
        }
        for (size_t sent = 0; sent < text.size();) {
            const ssize_t w = ::write(fds[1], text.data() + sent, text.size() - sent);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) ::_exit(1);
            sent += static_cast<size_t>(w);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    char buffer[512];
    for (;;) {
        const ssize_t r = ::read(fds[0], buffer, sizeof buffer);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        out.text.append(buffer, static_cast<size_t>(r));
    }
    ::close(fds[0]);
    int status = 0;
    pid_t w;
    while ((w = ::waitpid(child, &status, 0)) == -1 && errno == EINTR) {}
    if (w == child) out.status = status;
    return out;
}

}  // namespace test_support
