/*
 * Runs steps through an untyped pointer and turns a trapped failure into a retry, a skip or
 * leaving the routine. Once `left_` is set nothing here clears it, so later steps are refused.
 */
#include "ErrorSteps.h"

#include <new>
#include <stdexcept>
#include <utility>

namespace vb {

ErrorSteps::ErrorSteps(std::string routine, Ask ask) : routine_(std::move(routine)), ask_(std::move(ask)) {}

ErrorSteps& ErrorSteps::passOver(std::initializer_list<long> numbers) {
    passOver_.insert(numbers.begin(), numbers.end());
    return *this;
}

bool ErrorSteps::runStep(void (*call)(void*), void* step) {
    if (left_) return false;
    for (;;) {
        // Declared inside the loop so that each retry starts without an old failure.
        std::optional<RuntimeError> failure;
        try {
            call(step);
            return true;
        } catch (const RuntimeError& e) {
            failure = e;
        } catch (const std::bad_alloc&) {
            failure = RuntimeError(err::OutOfMemory);
        } catch (const std::length_error&) {
            failure = RuntimeError(err::OutOfMemory);
        }
        lastError_ = failure->Number();
        // Checked before the dialog, so a listed number is never asked about, yet is recorded as
        // ignored and reported as success.
        if (passOver_.count(lastError_) != 0) {
            lastAnswer_ = kAnswerIgnore;
            return true;
        }
        // The dialog is asked outside the handler, so that it may itself raise.
        lastAnswer_ = ask_ ? ask_(*failure, routine_) : kAnswerAbort;
        if (lastAnswer_ == kAnswerRetry) continue;
        if (lastAnswer_ == kAnswerIgnore) return true;
        left_ = true;
        return false;
    }
}

}  // namespace vb
