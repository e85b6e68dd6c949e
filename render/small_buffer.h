// An array of a size known at run time that lives on the stack when it has
// at most N elements and on the heap otherwise.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace orrery {

template <typename T, size_t N>
class SmallBuffer {
public:
    // The elements start uninitialised on the stack, value-initialised on
    // the heap; callers write every element before reading it.
    explicit SmallBuffer(size_t size) : size_(size) {
        if (size > N) {
            heap_.resize(size);
        }
    }
    SmallBuffer(const SmallBuffer&) = delete;
    SmallBuffer& operator=(const SmallBuffer&) = delete;

    T* data() { return size_ > N ? heap_.data() : stack_.data(); }
    T& operator[](size_t i) { return data()[i]; }
    size_t size() const { return size_; }

private:
    size_t size_;
    std::array<T, N> stack_;
    std::vector<T> heap_;
};

} // namespace orrery
