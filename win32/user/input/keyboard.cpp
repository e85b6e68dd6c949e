// Keyboard state and translation: GetKeyState, GetKeyboardState,
// GetAsyncKeyState, ToUnicodeEx, MapVirtualKeyW, GetKeyboardLayout.
#include "kernel/boundary.h"
#include "user/input/input_state.h"
#include "user/messages/queue.h"
#include "user/state.h"

using tarn::win32::boundary;

using namespace tarn::user;

namespace {

SHORT key_state_value(BYTE state) {
    return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

} // namespace

// As of the last input message the calling thread retrieved.
SHORT WINAPI GetKeyState(int nVirtKey) noexcept {
    return boundary(0, [&]() -> SHORT {
        UserLock lock;
        return key_state_value(current_queue(lock).keys[static_cast<BYTE>(nVirtKey)]);
    });
}

BOOL WINAPI GetKeyboardState(PBYTE lpKeyState) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        if (!lpKeyState) {
            return fail(ERROR_INVALID_PARAMETER);
        }
        UserLock lock;
        const KeyState& keys = current_queue(lock).keys;
        std::copy(keys.begin(), keys.end(), lpKeyState);
        return TRUE;
    });
}

// As input arrives; the low bit (pressed since the last call) is not kept.
SHORT WINAPI GetAsyncKeyState(int vKey) noexcept {
    return boundary(0, [&]() -> SHORT {
        UserLock lock;
        return static_cast<SHORT>(
            (user_state(lock).input.async_keys[static_cast<BYTE>(vKey)] & 0x80) ? 0x8000 : 0);
    });
}

HKL WINAPI GetKeyboardLayout(DWORD idThread) noexcept {
    return boundary(nullptr, [&]() -> HKL {
        (void)idThread; // every thread has the one layout
        return us_layout();
    });
}

// The US layout has no dead keys, so the result is 0 or 1. Key releases
// (bit 15 of the scan code) type nothing unless bit 1 of wFlags asks for it.
// Only the characters counted by the result are written: no terminator.
int WINAPI ToUnicodeEx(UINT wVirtKey, UINT wScanCode, const BYTE* lpKeyState, LPWSTR pwszBuff,
                       int cchBuff, UINT wFlags, HKL dwhkl) noexcept {
    return boundary(0, [&]() -> int {
        (void)dwhkl;
        if (!lpKeyState || !pwszBuff || cchBuff <= 0 || wVirtKey > 0xFF) {
            return 0;
        }
        if ((wScanCode & 0x8000) && !(wFlags & 0x2)) {
            return 0;
        }
        const int c = character_for_key(wVirtKey, lpKeyState);
        if (c == no_character) {
            return 0;
        }
        pwszBuff[0] = static_cast<WCHAR>(c);
        return 1;
    });
}

int WINAPI ToUnicode(UINT wVirtKey, UINT wScanCode, const BYTE* lpKeyState, LPWSTR pwszBuff,
                     int cchBuff, UINT wFlags) noexcept {
    return boundary(0, [&]() -> int {
        return ToUnicodeEx(wVirtKey, wScanCode, lpKeyState, pwszBuff, cchBuff, wFlags, us_layout());
    });
}

UINT WINAPI MapVirtualKeyW(UINT uCode, UINT uMapType) noexcept {
    return boundary(0, [&]() -> UINT {
        switch (uMapType) {
        case MAPVK_VK_TO_VSC:
            return scan_code_for_key(uCode).code;
        case MAPVK_VSC_TO_VK:
        case MAPVK_VSC_TO_VK_EX: {
            const bool extended = (uCode & 0xFF00) == 0xE000;
            const UINT vk = key_for_scan_code(static_cast<WORD>(uCode & 0xFF), extended);
            if (uMapType == MAPVK_VSC_TO_VK_EX) {
                if (vk == VK_SHIFT) {
                    return VK_LSHIFT;
                }
                if (vk == VK_CONTROL) {
                    return VK_LCONTROL;
                }
                if (vk == VK_MENU) {
                    return VK_LMENU;
                }
                return vk;
            }
            // Without _EX, left and right are not told apart.
            switch (vk) {
            case VK_RSHIFT:
                return VK_SHIFT;
            case VK_RCONTROL:
                return VK_CONTROL;
            case VK_RMENU:
                return VK_MENU;
            default:
                return vk;
            }
        }
        case MAPVK_VK_TO_CHAR: {
            // The unshifted character; letters in upper case, as the platform gives them.
            if (uCode >= 'A' && uCode <= 'Z') {
                return uCode;
            }
            const KeyState none{};
            const int c = character_for_key(uCode, none.data());
            return c == no_character ? 0 : static_cast<UINT>(c);
        }
        default:
            return 0;
        }
    });
}
