// The C boundary of Tarn.
//
// Every Xlib call Tarn implements runs its body through boundary(): the body
// may use the standard library freely (vectors of points, strings, maps),
// and whatever it throws stops here instead of unwinding into a C program.
// The call then returns its failure value (0, None, False or NULL). A call
// that stands for an X request has its XRequest report BadAlloc while the
// exception passes it (x_errors.h), so the program's error handler hears of
// the failure as it would from an X server out of memory. The layer lock and
// every record under construction are RAII, so unwinding to here releases
// them. A try block costs nothing until something is thrown, so small calls
// pay nothing for it.
#pragma once

#include <type_traits>
#include <utility>

namespace tarn::xlayer {

// Runs `body` and returns its result, or `failure` when it throws.
template <typename Body>
std::invoke_result_t<Body&> boundary(std::invoke_result_t<Body&> failure, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

// The same for a call that returns nothing.
template <typename Body>
void boundary(Body&& body) noexcept {
    try {
        body();
    } catch (...) {
    }
}

} // namespace tarn::xlayer
