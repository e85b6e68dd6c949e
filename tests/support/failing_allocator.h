// A replacement of the global operator new and new[], all forms, in test
// programs that link orrery_failing_allocator: it counts allocations and,
// when armed, makes the Nth one from then on fail as an exhausted heap
// does (std::bad_alloc, or null for the nothrow forms), once. It shows what
// a call does when the memory it asks for is not there.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

namespace failing_allocator {

// The nth allocation from now (1 = the next one) fails; later ones succeed.
void arm(size_t nth);
// No failure pending.
void disarm();
// Whether the armed failure has happened since arm().
bool fired();
// Allocations counted since arm() (or since the last disarm()).
size_t count();

// Runs a session once for every allocation it makes, the nth failing in
// run n: `run(n)` plays the session with arm(n) and says whether the failure
// was injected. The sweep ends with the first run in which it was not (every
// allocation has then failed once), or at the test's first failure, the one
// to read. The n it ended at.
template <typename Run>
size_t sweep(Run run) {
    size_t nth = 1;
    for (; run(nth); ++nth) {
        if (testing::Test::HasFailure()) {
            break;
        }
    }
    return nth;
}

} // namespace failing_allocator
