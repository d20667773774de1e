#pragma once

// Runs a step whose failure must not reach the caller: any std::exception
// it throws is dropped and the routine goes on with its next step.

#include <exception>

template <class F>
void PassOver(F&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}
