#pragma once
// Runs a step in a child process that dies (exit 0) as soon as a message box
// quoting `refusal` shows, as a process killed before it could serve the
// remaining targets. Returns the child's wait status; any other box ends it
// with 5, an exception with 4, a step that never met the refusal with 3.

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "forms/ScriptedHost.h"

namespace test_support {

inline int DiesAtRefusal(const std::function<void()>& step, const std::string& refusal = "rechazado") {
    const pid_t child = fork();
    if (child == -1) return -1;
    if (child == 0) {
        struct Dies : forms::ScriptedHost {
            std::string refusal;
            int MsgBox(const std::string& prompt, int, const std::string&) override {
                _exit(prompt.find(refusal) != std::string::npos ? 0 : 5);
            }
        } dies;
        dies.refusal = refusal;
        forms::HostScope scope(dies);
        try {
            step();
        } catch (...) {
            _exit(4);
        }
        _exit(3);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return status;
}

inline bool DiedAtRefusal(int status) { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0; }

}  // namespace test_support
