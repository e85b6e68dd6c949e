// Registered window classes. Callers hold the lock.
#pragma once

#include "user/lock.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace tarn::user {

struct WindowClass {
    ATOM atom = 0;
    std::u16string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int class_extra = 0;
    int window_extra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    int windows = 0; // live windows of the class
};

struct ClassList {
    std::vector<std::shared_ptr<WindowClass>> classes;
    ATOM next_atom = 0xC000;
};

// The class of a name or of an atom (MAKEINTATOM); null when unknown.
std::shared_ptr<WindowClass> find_class(const UserLock& lock, LPCWSTR name);

} // namespace tarn::user
