// A replacement of the global operator new and new[], all forms, in test
// programs that link orrery_failing_allocator: it counts allocations and,
// when armed, makes the Nth one from then on fail as an exhausted heap
// does (std::bad_alloc, or null for the nothrow forms), once. It shows what
// a call does when the memory it asks for is not there.
#pragma once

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

} // namespace failing_allocator
