// The C boundary of Tarn.
//
// Every Xlib call Tarn implements runs its body through boundary(): the body
// may use the standard library freely (vectors of points, strings, maps),
// and whatever it throws stops here instead of unwinding into a C program.
// The call then returns its failure value (0, None, False or NULL), and the
// X request it had begun, if any, fails with BadAlloc for the program's
// error handler, as a server out of memory answers it (x_errors.h). The
// layer lock and every record under construction are RAII, so unwinding to
// here releases them. A try block costs nothing until something is thrown;
// the one load of the last request's serial is all a call pays.
#pragma once

#include "display/x_errors.h"

#include <type_traits>
#include <utility>

namespace tarn::xlayer {

// Runs `body` and returns its result, or `failure` when it throws.
template <typename Body>
std::invoke_result_t<Body&> boundary(std::invoke_result_t<Body&> failure, Body&& body) noexcept {
    const uint32_t serial_at_entry = request_begun.serial;
    try {
        return body();
    } catch (...) {
        fail_interrupted_request(serial_at_entry);
        return failure;
    }
}

// The same for a call that returns nothing.
template <typename Body>
void boundary(Body&& body) noexcept {
    const uint32_t serial_at_entry = request_begun.serial;
    try {
        body();
    } catch (...) {
        fail_interrupted_request(serial_at_entry);
    }
}

} // namespace tarn::xlayer
