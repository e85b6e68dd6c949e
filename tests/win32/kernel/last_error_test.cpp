#include <gtest/gtest.h>
#include <thread>
#include <windows.h>

// The last error belongs to the thread that set it.
TEST(LastError, IsPerThread) {
    SetLastError(ERROR_INVALID_HANDLE);
    DWORD seen_by_other = 1234;
    std::thread other([&] {
        seen_by_other = GetLastError();
        SetLastError(ERROR_ACCESS_DENIED);
    });
    other.join();
    EXPECT_EQ(seen_by_other, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}
