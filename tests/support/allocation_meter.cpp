/*
 * Replaces global operator new and delete so that an AllocationMeter can report the largest
 * request made during its life. The throwing and nothrow forms of new all reach allocate(), which
 * records sizes while metering is on. Flag and record are shared by the whole process, so other
 * threads' requests count and meters must not overlap.
 */
#include "support/allocation_meter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> metering{false};
std::atomic<size_t> largest_request{0};

void* allocate(size_t size) {
    if (metering.load(std::memory_order_relaxed)) {
        size_t seen = largest_request.load(std::memory_order_relaxed);
        // A failed exchange reloads `seen`, so the loop ends once another thread has stored a size
        // at least as large.
        while (size > seen && !largest_request.compare_exchange_weak(seen, size)) {
        }
    }
    // malloc(0) may return null, which would look like exhausted memory.
    return std::malloc(size == 0 ? 1 : size);
}

} // namespace

AllocationMeter::AllocationMeter() {
    largest_request = 0;
    metering = true;
}

AllocationMeter::~AllocationMeter() {
    metering = false;
}

size_t AllocationMeter::largest() const {
    return largest_request.load();
}

// Replacements of the global allocation functions; deletion frees what
// malloc gave.
void* operator new(size_t size) {
    if (void* memory = allocate(size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
