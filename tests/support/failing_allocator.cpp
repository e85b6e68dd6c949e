/*
 * Routes the replaced global new operators through one counting function, which can refuse a
 * single chosen request. The throwing forms turn its null into std::bad_alloc, while the nothrow
 * forms hand the null back. A test calls arm(), runs the code it examines, then reads fired() and
 * count(). The state is shared by the whole process, so allocations on other threads count too.
 */
#include "support/failing_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// These are constant-initialized, so allocations made while other globals are being constructed
// already find them valid.
std::atomic<size_t> counted{0};
std::atomic<size_t> failing_at{0}; // 0: none armed
std::atomic<bool> has_fired{false};

// Null when this allocation is the armed one.
void* allocate(size_t size, size_t alignment) {
    // fetch_add returns the old value, hence the + 1. After arm(3), calls 1 and 2 succeed, call 3
    // gets null and call 4 succeeds again.
    const size_t n = counted.fetch_add(1, std::memory_order_relaxed) + 1;
    const size_t armed = failing_at.load(std::memory_order_relaxed);
    if (armed != 0 && n == armed) {
        failing_at.store(0, std::memory_order_relaxed);
        has_fired.store(true, std::memory_order_relaxed);
        return nullptr;
    }
    // malloc(0) may return null, which callers would take for a failed allocation.
    if (size == 0) {
        size = 1;
    }
    if (alignment > alignof(std::max_align_t)) {
        // aligned_alloc is given a multiple of the alignment: 100 bytes at 64 become 128.
        return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    }
    return std::malloc(size);
}

void* allocate_or_throw(size_t size, size_t alignment) {
    if (void* memory = allocate(size, alignment)) {
        return memory;
    }
    throw std::bad_alloc();
}

} // namespace

namespace failing_allocator {

// The target is stored last, so a count left from before cannot match it. With 0 this only
// restarts the counting.
void arm(size_t nth) {
    has_fired = false;
    counted = 0;
    failing_at = nth;
}

// Leaves has_fired alone, so fired() can still be asked afterwards.
void disarm() {
    failing_at = 0;
    counted = 0;
}

bool fired() {
    return has_fired.load();
}

size_t count() {
    return counted.load();
}

} // namespace failing_allocator

// malloc already guarantees this alignment, so requests passing it never need aligned_alloc.
constexpr size_t plain = alignof(std::max_align_t);

void* operator new(size_t size) {
    return allocate_or_throw(size, plain);
}
void* operator new[](size_t size) {
    return allocate_or_throw(size, plain);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return allocate(size, plain);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return allocate(size, plain);
}
void* operator new(size_t size, std::align_val_t alignment) {
    return allocate_or_throw(size, static_cast<size_t>(alignment));
}
void* operator new[](size_t size, std::align_val_t alignment) {
    return allocate_or_throw(size, static_cast<size_t>(alignment));
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<size_t>(alignment));
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<size_t>(alignment));
}

// Memory from malloc and aligned_alloc alike is released by free, so every delete form can ignore
// its size and alignment.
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
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
