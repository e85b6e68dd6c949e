// The C boundary of the Win32 subset.
//
// Every exported call runs its body through boundary(): the body may use
// the standard library freely (vectors, strings, maps), and whatever it
// throws stops here instead of unwinding into a C caller. The call then
// returns its documented failure value and sets the last error to
// ERROR_NOT_ENOUGH_MEMORY, as Windows reports running out of memory (the
// subset throws nothing else: only the allocator does). Locks and objects
// under construction inside the body are RAII, so unwinding to here
// releases them. A try block costs nothing until something is thrown, so
// small calls pay nothing for it.
#pragma once

#include <windows.h>

#include <type_traits>
#include <utility>

namespace tarn::win32 {

// Runs `body` and returns its result, or `failure` when it throws.
template <typename Body>
std::invoke_result_t<Body&> boundary(std::invoke_result_t<Body&> failure, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return failure;
    }
}

// The same for a call that returns nothing.
template <typename Body>
void boundary(Body&& body) noexcept {
    try {
        body();
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    }
}

} // namespace tarn::win32
