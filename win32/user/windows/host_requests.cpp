// The desktop's events as a window manager takes them: input through
// SendInput's routing, the close box as the system menu's Close, exposure
// as an update region, the desktop's focus as activation, the frame dragged
// or pulled as a SetWindowPos.
#include "user/windows/host_requests.h"

#include "host/host.h"
#include "host/window_manager.h"
#include "user/input/focus.h"

namespace tarn::user {

namespace {

class HostRequests final : public tarn::host::WindowManager {
public:
    void input(INPUT* records, UINT count) override { SendInput(count, records, sizeof(INPUT)); }
    void close_requested(HWND hwnd) override { PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); }
    void uncovered(HWND hwnd) override { InvalidateRect(hwnd, nullptr, TRUE); }
    void desktop_activated(HWND hwnd) override {
        if (GetForegroundWindow() != hwnd) {
            SetForegroundWindow(hwnd);
        }
    }
    void desktop_deactivated(HWND hwnd) override {
        if (GetForegroundWindow() == hwnd) {
            activate_window(nullptr, WA_INACTIVE);
        }
    }
    void desktop_moved(HWND hwnd, POINT origin) override {
        SetWindowPos(hwnd, nullptr, origin.x, origin.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void desktop_resized(HWND hwnd, SIZE size) override {
        SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    bool resizable(HWND hwnd) override {
        return (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_THICKFRAME) != 0;
    }
};

} // namespace

void attach_to_host() {
    static const bool attached = [] {
        static HostRequests requests;
        tarn::host::current_host().attach(requests);
        return true;
    }();
    (void)attached;
}

} // namespace tarn::user
