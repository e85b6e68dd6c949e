// Window classes: RegisterClassExW, RegisterClassW, UnregisterClassW.
//
// Class names compare without regard to ASCII case. A name can be registered
// once, whatever the instance handle.
#include "user/windows/window_class.h"
#include "kernel/boundary.h"
#include "user/state.h"

#include "user/lock.h"

#include <algorithm>
#include <vector>

using tarn::win32::boundary;

namespace tarn::user {

namespace {

char16_t fold(char16_t c) {
    // Only A to Z change, by adding 0x20: 0x51 (Q) becomes 0x71 (q). Letters outside ASCII have to
    // match exactly.
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c;
}

bool same_name(const std::u16string& a, LPCWSTR b) {
    size_t i = 0;
    for (; i < a.size(); ++i) {
        // The test for 0 keeps the loop from reading past the end of a shorter `b`: "Edit" against
        // "ED" stops at index 2. A longer one, such as "Editor", fails the final test, where b[4]
        // is not 0.
        if (b[i] == 0 || fold(a[i]) != fold(b[i])) {
            return false;
        }
    }
    return b[i] == 0;
}

bool is_atom(LPCWSTR name) {
    // MAKEINTATOM stores a 16-bit atom in the pointer value itself, so this must be asked before
    // the name is read as a string.
    return reinterpret_cast<uintptr_t>(name) <= 0xFFFF;
}

} // namespace

std::shared_ptr<WindowClass> find_class(const UserLock& lock, LPCWSTR name) {
    const ClassList& s = user_state(lock).classes;
    if (!name) {
        return nullptr;
    }
    const auto it = std::find_if(s.classes.begin(), s.classes.end(), [&](const auto& c) {
        return is_atom(name) ? c->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name))
                             : same_name(c->name, name);
    });
    // The caller gets a share in the class, so it stays alive even if it is unregistered later.
    return it == s.classes.end() ? nullptr : *it;
}

} // namespace tarn::user

using namespace tarn::user;

ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* c) noexcept {
    return boundary(0, [&]() -> ATOM {
        // The order matters: the name's first character is read only after null and atom values
        // are ruled out. Refusing negative extra sizes here lets CreateWindowExW convert
        // window_extra to size_t without a check.
        if (!c || c->cbSize != sizeof(WNDCLASSEXW) || !c->lpfnWndProc || c->cbClsExtra < 0 ||
            c->cbWndExtra < 0 || !c->lpszClassName ||
            reinterpret_cast<uintptr_t>(c->lpszClassName) <= 0xFFFF || c->lpszClassName[0] == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        UserLock lock;
        ClassList& s = user_state(lock).classes;
        if (find_class(lock, c->lpszClassName)) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
        // The 16-bit counter starts at 0xC000 and wraps to 0 after 0xFFFF, which allows 16,384
        // registrations. Unregistering does not give an atom back, and 0 could not be handed out
        // because it means failure.
        if (s.next_atom == 0) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY); // all atoms handed out
            return 0;
        }
        auto wc = std::make_shared<WindowClass>();
        wc->atom = s.next_atom++;
        wc->name = c->lpszClassName;
        wc->style = c->style;
        wc->proc = c->lpfnWndProc;
        wc->class_extra = c->cbClsExtra;
        wc->window_extra = c->cbWndExtra;
        wc->instance = c->hInstance;
        wc->icon = c->hIcon;
        wc->cursor = c->hCursor;
        wc->background = c->hbrBackground;
        s.classes.push_back(wc);
        return wc->atom;
    });
}

ATOM WINAPI RegisterClassW(const WNDCLASSW* c) noexcept {
    return boundary(0, [&]() -> ATOM {
        if (!c) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        // Adds the size in front and a null small icon at the end; the remaining checks are left
        // to RegisterClassExW.
        const WNDCLASSEXW ex{sizeof(WNDCLASSEXW), c->style,        c->lpfnWndProc,   c->cbClsExtra,
                             c->cbWndExtra,       c->hInstance,    c->hIcon,         c->hCursor,
                             c->hbrBackground,    c->lpszMenuName, c->lpszClassName, nullptr};
        return RegisterClassExW(&ex);
    });
}

BOOL WINAPI UnregisterClassW(LPCWSTR lpClassName, HINSTANCE hInstance) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        (void)hInstance; // names are unique across instances
        UserLock lock;
        const std::shared_ptr<WindowClass> wc = find_class(lock, lpClassName);
        ClassList& s = user_state(lock).classes;
        if (!wc) {
            return fail(ERROR_CLASS_DOES_NOT_EXIST);
        }
        // CreateWindowExW raises this count and remove_window lowers it, so a class can go only
        // after its last window has.
        if (wc->windows > 0) {
            return fail(ERROR_CLASS_HAS_WINDOWS);
        }
        std::erase(s.classes, wc);
        return TRUE;
    });
}
