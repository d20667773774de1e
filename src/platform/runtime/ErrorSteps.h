#pragma once
// The answer protocol every routine follows when a step fails: the routine's
// error dialog is asked; 4 (retry) runs the failing step again, 5 (ignore)
// goes on with the next step, any other answer leaves the routine.
//
//   ErrorSteps steps("CargaConfiguracion", [](const RuntimeError& e, const std::string& r) {
//       return ManejoErrores(e, r); });
//   steps.run([&] { ... });
//   steps.run([&] { ... });
//   if (steps.left()) return;
//
// A step whose failure must never reach the caller (closing what may be
// closed, cosmetic steps of a dialog) runs under PassOver instead.

#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>

#include "Errors.h"

namespace vb {

inline constexpr int kAnswerAbort = 3;
inline constexpr int kAnswerRetry = 4;
inline constexpr int kAnswerIgnore = 5;

class ErrorSteps {
public:
    using Ask = std::function<int(const RuntimeError&, const std::string& routine)>;

    ErrorSteps(std::string routine, Ask ask);

    // Error numbers that skip the step without asking (as if answered 5).
    ErrorSteps& passOver(std::initializer_list<long> numbers);

    // Runs one step under the protocol. Returns false when the routine has
    // been left (now or by an earlier step); a left routine runs no more steps.
    // Only RuntimeError is trapped (an allocation too large, std::bad_alloc
    // or std::length_error, counts as error 7); other exceptions, and errors
    // raised by the dialog itself, reach the caller.
    // Without a dialog every error leaves the routine.
    template <class Step>
    bool run(Step&& step) {
        // The step is called where it is: no copy of it is made.
        using Type = std::remove_reference_t<Step>;
        return runStep([](void* s) { (*static_cast<Type*>(s))(); },
                       const_cast<void*>(static_cast<const void*>(std::addressof(step))));
    }

    bool left() const noexcept { return left_; }
    // The last error met and the answer given, for routines that report them.
    long lastError() const noexcept { return lastError_; }
    int lastAnswer() const noexcept { return lastAnswer_; }
    const std::string& routine() const noexcept { return routine_; }

private:
    bool runStep(void (*call)(void*), void* step);

    std::string routine_;
    Ask ask_;
    std::set<long> passOver_;
    bool left_ = false;
    long lastError_ = 0;
    int lastAnswer_ = 0;
};

// Runs a step and drops any error it raises; the caller goes on with its next step.
template <class F>
void PassOver(F&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

}  // namespace vb
