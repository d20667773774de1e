#pragma once
// The runtime error number a call raises, 0 when it returns normally.
// Header only: needs nothing beyond vb_runtime, so tests of the lower layers
// use it without linking var_testing.

#include <functional>

#include "runtime/Errors.h"

namespace testing_support {

inline long ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::RuntimeError& e) {
        return e.Number();
    }
    return 0;
}

}  // namespace testing_support
