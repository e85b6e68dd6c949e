// USER32: windows, messages, input and painting.
// A part of <windows.h>; include that, not this.
#pragma once

#include "win32/gdi.h"

// ---------------------------------------------------------------------------
// USER32
// ---------------------------------------------------------------------------

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

// The WORD cast keeps the low 16 bits, so the result is a number carried in a pointer: 0x1C001
// becomes 0xC001. It can stand where a class name is expected but must never be read as a string.
#define MAKEINTATOM(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
// The cast to short restores the sign. An x of -10 travels as 0xFFF6 and would read as 65526
// without it; negative positions are normal on a screen left of the primary one or while the mouse
// is captured.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
// Signed for the same reason: a high word of 0xFF88 is -120, one notch towards the user.
#define GET_WHEEL_DELTA_WPARAM(wParam) ((short)HIWORD(wParam))
#define GET_KEYSTATE_WPARAM(wParam) (LOWORD(wParam))
#define WHEEL_DELTA 120

// Window classes
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
// Without this style the second press of a double click arrives as another plain button-down
// message, not as WM_*BUTTONDBLCLK.
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_NOCLOSE 0x0200

// cbSize must be sizeof(WNDCLASSEXW) before registering. Zero the rest first, since unset handles
// and extra byte counts would otherwise be garbage. WNDCLASSW is the same without cbSize and
// hIconSm.
typedef struct tagWNDCLASSEXW {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
    HICON hIconSm;
} WNDCLASSEXW, *PWNDCLASSEXW, *LPWNDCLASSEXW;

typedef struct tagWNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
} WNDCLASSW, *PWNDCLASSW, *LPWNDCLASSW;

ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* lpwcx) noexcept;
ATOM WINAPI RegisterClassW(const WNDCLASSW* lpWndClass) noexcept;
BOOL WINAPI UnregisterClassW(LPCWSTR lpClassName, HINSTANCE hInstance) noexcept;

// Window styles
#define WS_OVERLAPPED 0x00000000L
// Bit 31, so a style with it is negative once held in a 32-bit LONG such as CREATESTRUCTW::style.
// Test it with a mask, not by comparing with zero.
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// Two bits, WS_BORDER | WS_DLGFRAME. A window with only a border also gives a nonzero result for
// style & WS_CAPTION, so compare the masked value with WS_CAPTION itself.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_SIZEBOX WS_THICKFRAME
// Works out to 0x00CF0000. WS_OVERLAPPED is zero and adds no bit, so no mask test can detect it.
#define WS_OVERLAPPEDWINDOW                                                                        \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_APPWINDOW 0x00040000L
#define WS_EX_OVERLAPPEDWINDOW (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE)

// The smallest int, which no real coordinate uses. Given as X or nWidth it leaves the position or
// size to the system.
#define CW_USEDEFAULT ((int)0x80000000)

// WM_NCCREATE and WM_CREATE point to this in lParam. Size and position run cy, cx, y, x, the
// reverse of CreateWindowExW's arguments, so go by field name. lpCreateParams is that call's
// lpParam, the usual way to hand an object to its window procedure.
typedef struct tagCREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCTW, *LPCREATESTRUCTW;

// Arrives with defaults filled in for WM_GETMINMAXINFO; the window procedure overwrites only the
// limits it wants to change. The track sizes bound resizing, the max fields describe the maximized
// window.
typedef struct tagMINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
} MINMAXINFO, *PMINMAXINFO, *LPMINMAXINFO;

// A position, size or order field counts only while its SWP_NO* bit is clear in flags. Changes
// made during WM_WINDOWPOSCHANGING take effect; by WM_WINDOWPOSCHANGED the move is done.
typedef struct tagWINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
} WINDOWPOS, *LPWINDOWPOS, *PWINDOWPOS;

// Used when WM_NCCALCSIZE has a TRUE wParam; otherwise lParam points to a single RECT. rgrc[0] is
// the proposed window rectangle on entry and must be the client rectangle on return. On entry
// rgrc[1] and rgrc[2] are the old window and client rectangles.
typedef struct tagNCCALCSIZE_PARAMS {
    RECT rgrc[3];
    PWINDOWPOS lppos;
} NCCALCSIZE_PARAMS, *LPNCCALCSIZE_PARAMS;

// Child windows are not supported: every window is top-level.
HWND WINAPI CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName,
                            DWORD dwStyle, int X, int Y, int nWidth, int nHeight, HWND hWndParent,
                            HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) noexcept;
#define CreateWindowW(cls, name, style, x, y, w, h, parent, menu, inst, param)                     \
    CreateWindowExW(0L, cls, name, style, x, y, w, h, parent, menu, inst, param)
// Must be called on the thread that created the window. WM_DESTROY comes first and WM_NCDESTROY
// last, so per-window data is best freed in the latter.
BOOL WINAPI DestroyWindow(HWND hWnd) noexcept;
BOOL WINAPI IsWindow(HWND hWnd) noexcept;
BOOL WINAPI IsWindowVisible(HWND hWnd) noexcept;
DWORD WINAPI GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) noexcept;

// Showing and placing
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// The SWP_NO* flags switch parts off, so flags of 0 move, resize, reorder and activate all at
// once.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
// Needed after changing the frame styles through SetWindowLongPtrW: it forces a WM_NCCALCSIZE even
// if the size stays the same.
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOSENDCHANGING 0x0400
#define SWP_DEFERERASE 0x2000
#define SWP_ASYNCWINDOWPOS 0x4000

// These are special values, not windows. HWND_TOP equals a null handle, so passing null as
// hWndInsertAfter means the top of the order, not "leave it alone"; SWP_NOZORDER does that.
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)
#define HWND_MESSAGE ((HWND)-3)
#define HWND_BROADCAST ((HWND)0xffff)

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) noexcept;
// Sends WM_PAINT straight to the window procedure, past the queue, and does nothing if no area is
// invalid.
BOOL WINAPI UpdateWindow(HWND hWnd) noexcept;
BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy,
                         UINT uFlags) noexcept;
BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) noexcept;
BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) noexcept;
// Left and top are always 0, so right and bottom are the width and height. GetWindowRect gives
// screen coordinates instead.
BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) noexcept;
// Turns a wanted client rectangle into the window rectangle around it. With 8-pixel sides and
// bottom and a 31-pixel top, {0, 0, 800, 600} becomes {-8, -31, 808, 608}: pass right - left and
// bottom - top as the window size.
BOOL WINAPI AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu) noexcept;
BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) noexcept;
BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) noexcept;
BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint) noexcept;
HWND WINAPI WindowFromPoint(POINT Point) noexcept;

// Titles and window data
#define GWL_STYLE (-16)
// System slots have negative indexes, which leaves 0 and up for the cbWndExtra bytes of the class.
#define GWL_EXSTYLE (-20)
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_ID (-12)
#define GWLP_USERDATA (-21)

BOOL WINAPI SetWindowTextW(HWND hWnd, LPCWSTR lpString) noexcept;
// nMaxCount includes the terminating null and longer titles are cut. GetWindowTextLengthW leaves
// the null out, so allocate one more than it returns.
int WINAPI GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) noexcept;
int WINAPI GetWindowTextLengthW(HWND hWnd) noexcept;
// Returns the previous value, so 0 may mean failure or an old value of 0. Call SetLastError(0)
// first and check GetLastError() to tell them apart.
LONG_PTR WINAPI SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) noexcept;
LONG_PTR WINAPI GetWindowLongPtrW(HWND hWnd, int nIndex) noexcept;

// Activation, focus and capture
BOOL WINAPI SetForegroundWindow(HWND hWnd) noexcept;
HWND WINAPI GetForegroundWindow(void) noexcept;
HWND WINAPI SetActiveWindow(HWND hWnd) noexcept;
HWND WINAPI GetActiveWindow(void) noexcept;
HWND WINAPI SetFocus(HWND hWnd) noexcept;
HWND WINAPI GetFocus(void) noexcept;
HWND WINAPI SetCapture(HWND hWnd) noexcept;
BOOL WINAPI ReleaseCapture(void) noexcept;
HWND WINAPI GetCapture(void) noexcept;

// Mouse tracking: a WM_MOUSELEAVE when the cursor leaves a window's client
// area. Hover tracking and the non-client area are not supported.
#define TME_HOVER 0x00000001
#define TME_LEAVE 0x00000002
#define TME_NONCLIENT 0x00000010
#define TME_QUERY 0x40000000
#define TME_CANCEL 0x80000000
#define HOVER_DEFAULT 0xFFFFFFFF
// A request is used up by the WM_MOUSELEAVE it produces; ask again when the mouse comes back.
// cbSize must be set before the call.
typedef struct tagTRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
} TRACKMOUSEEVENT, *LPTRACKMOUSEEVENT;
BOOL WINAPI TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack) noexcept;

// System metrics
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXFIXEDFRAME SM_CXDLGFRAME
#define SM_CYFIXEDFRAME SM_CYDLGFRAME
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_MOUSEPRESENT 19
#define SM_SWAPBUTTON 23
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXSIZEFRAME SM_CXFRAME
#define SM_CYSIZEFRAME SM_CYFRAME
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CMOUSEBUTTONS 43
#define SM_CXEDGE 45
#define SM_CYEDGE 46
// The virtual screen's origin is negative when a monitor lies left of or above the primary one.
#define SM_XVIRTUALSCREEN 76
#define SM_YVIRTUALSCREEN 77
#define SM_CXVIRTUALSCREEN 78
#define SM_CYVIRTUALSCREEN 79
#define SM_CMONITORS 80
#define SM_CXPADDEDBORDER 92

int WINAPI GetSystemMetrics(int nIndex) noexcept;
UINT WINAPI GetDoubleClickTime(void) noexcept;

// Cursors
#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_IBEAM MAKEINTRESOURCEW(32513)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
#define IDC_CROSS MAKEINTRESOURCEW(32515)
#define IDC_UPARROW MAKEINTRESOURCEW(32516)
#define IDC_SIZENWSE MAKEINTRESOURCEW(32642)
#define IDC_SIZENESW MAKEINTRESOURCEW(32643)
#define IDC_SIZEWE MAKEINTRESOURCEW(32644)
#define IDC_SIZENS MAKEINTRESOURCEW(32645)
#define IDC_SIZEALL MAKEINTRESOURCEW(32646)
#define IDC_NO MAKEINTRESOURCEW(32648)
#define IDC_HAND MAKEINTRESOURCEW(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEW(32650)
#define IDC_HELP MAKEINTRESOURCEW(32651)

// Only the system's cursors exist: hInstance must be NULL.
HCURSOR WINAPI LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName) noexcept;
// Returns the previous cursor; NULL hides it. The default WM_SETCURSOR handling puts the class
// cursor back on mouse movement, so a lasting choice belongs in that message.
HCURSOR WINAPI SetCursor(HCURSOR hCursor) noexcept;
BOOL WINAPI GetCursorPos(LPPOINT lpPoint) noexcept;
BOOL WINAPI SetCursorPos(int X, int Y) noexcept;

// Messages
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
// Produced when a window has an invalid area and the queue holds nothing more pressing. It keeps
// coming until the area is validated, normally by BeginPaint.
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_ACTIVATEAPP 0x001C
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_GETMINMAXINFO 0x0024
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCRBUTTONDBLCLK 0x00A6
#define WM_NCMBUTTONDOWN 0x00A7
#define WM_NCMBUTTONUP 0x00A8
#define WM_NCMBUTTONDBLCLK 0x00A9
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSDEADCHAR 0x0107
#define WM_KEYLAST 0x0109
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
// WM_MOUSEFIRST and WM_MOUSELAST bound a filter range, 0x0200 to 0x020E. WM_MOUSELEAVE and the
// WM_NC* mouse messages fall outside it.
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
// Its lParam holds screen coordinates, unlike the client coordinates of the button and move
// messages.
#define WM_MOUSEWHEEL 0x020A
#define WM_XBUTTONDOWN 0x020B
#define WM_XBUTTONUP 0x020C
#define WM_XBUTTONDBLCLK 0x020D
#define WM_MOUSEHWHEEL 0x020E
#define WM_MOUSELAST 0x020E
#define WM_CAPTURECHANGED 0x0215
#define WM_MOUSELEAVE 0x02A3
// Values from here to 0x7FFF belong to the window class; an application's own messages start at
// WM_APP.
#define WM_USER 0x0400
#define WM_APP 0x8000

// WM_SIZE
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// WM_ACTIVATE
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// WM_MOUSEACTIVATE
#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4

// WM_SYSCOMMAND
#define SC_CLOSE 0xF060

// WM_NCHITTEST
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTMINBUTTON 8
#define HTMAXBUTTON 9
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18
#define HTCLOSE 20

// Mouse key flags in the wParam of mouse messages
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010
#define MK_XBUTTON1 0x0020
#define MK_XBUTTON2 0x0040
// Names the button in the high word of an WM_XBUTTON* wParam, while MK_XBUTTON1 is a held-key flag
// in the low word. Pressing the first one alone gives 0x00010020.
#define XBUTTON1 0x0001
#define XBUTTON2 0x0002

// hwnd is null for a message from PostThreadMessageW. DispatchMessageW has no window to give it
// to, so the loop must handle it itself.
typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *PMSG, *LPMSG;

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

// Returns at once, FALSE if nothing matches. Filters of 0 and 0 let every message through.
BOOL WINAPI PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                         UINT wRemoveMsg) noexcept;
// Returns 0 for WM_QUIT and -1 on error, so a loop must test for > 0; a bare truth test would keep
// running on errors.
BOOL WINAPI GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) noexcept;
BOOL WINAPI WaitMessage(void) noexcept;
// Posts WM_CHAR for key presses that make characters and leaves the message itself unchanged. Call
// it before DispatchMessageW.
BOOL WINAPI TranslateMessage(const MSG* lpMsg) noexcept;
LRESULT WINAPI DispatchMessageW(const MSG* lpMsg) noexcept;
// A queue holds at most 10,000 posted messages (TARN_POST_QUOTA sets another
// limit); past that posting fails with ERROR_NOT_ENOUGH_QUOTA. System
// messages whose parameters are pointers (WM_SETTEXT, WM_GETTEXT, WM_CREATE,
// WM_GETMINMAXINFO, WM_WINDOWPOS*, WM_NCCALCSIZE ...) cannot be posted or
// sent with SendNotifyMessageW: ERROR_MESSAGE_SYNC_ONLY.
BOOL WINAPI PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept;
BOOL WINAPI PostThreadMessageW(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept;
void WINAPI PostQuitMessage(int nExitCode) noexcept;
// Runs the window procedure directly on the window's own thread; from another thread it blocks
// until that thread answers. Holding a lock the receiver needs would deadlock.
LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept;
BOOL WINAPI SendNotifyMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept;
LRESULT WINAPI CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam,
                               LPARAM lParam) noexcept;
LRESULT WINAPI DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept;
LONG WINAPI GetMessageTime(void) noexcept;
DWORD WINAPI GetMessagePos(void) noexcept;

// Painting
typedef struct tagPAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
} PAINTSTRUCT, *PPAINTSTRUCT, *LPPAINTSTRUCT;

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) noexcept;
BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect) noexcept;
BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) noexcept;
// Validates the invalid area and reports it in rcPaint. Use it only for WM_PAINT, and pair it with
// EndPaint, not ReleaseDC.
HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) noexcept;
BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) noexcept;
// GetDC(NULL) is a DC of the whole primary screen.
HDC WINAPI GetDC(HWND hWnd) noexcept;
int WINAPI ReleaseDC(HWND hWnd, HDC hDC) noexcept;
// Fills with the brush through the DC's clip, not its raster operation.
int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) noexcept;

// Rectangles
BOOL WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom) noexcept;
BOOL WINAPI SetRectEmpty(LPRECT lprc) noexcept;
BOOL WINAPI IsRectEmpty(const RECT* lprc) noexcept;
// Right and bottom edges are outside: {0, 0, 10, 10} contains (9, 9) but not (10, 10).
BOOL WINAPI PtInRect(const RECT* lprc, POINT pt) noexcept;
// Rectangles that only touch do not intersect: the result is set empty and the call returns FALSE.
BOOL WINAPI IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) noexcept;
BOOL WINAPI UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) noexcept;
BOOL WINAPI OffsetRect(LPRECT lprc, int dx, int dy) noexcept;
BOOL WINAPI EqualRect(const RECT* lprc1, const RECT* lprc2) noexcept;

// Virtual keys
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_XBUTTON1 0x05
#define VK_XBUTTON2 0x06
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
// Digits and letters have no names here: their codes are the ASCII values of '0' to '9' and 'A' to
// 'Z'.
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
#define VK_NUMPAD0 0x60
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
// Function keys are consecutive, so key n is VK_F1 + n - 1: 0x70 + 23 is 0x87.
#define VK_F24 0x87
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
// Key messages carry the sideless VK_SHIFT, VK_CONTROL and VK_MENU; the sided codes are for state
// queries.
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE
#define VK_OEM_102 0xE2

// Keyboard state and translation. The one keyboard layout is US English.
SHORT WINAPI GetKeyState(int nVirtKey) noexcept;
// Reads the key as it is now, whereas GetKeyState matches the messages already retrieved. In both,
// a negative result means the key is down.
SHORT WINAPI GetAsyncKeyState(int vKey) noexcept;
BOOL WINAPI GetKeyboardState(PBYTE lpKeyState) noexcept;
HKL WINAPI GetKeyboardLayout(DWORD idThread) noexcept;
// A positive result counts the UTF-16 units written, 0 means no character, negative a dead key.
// Rely on the count, not on a terminating null.
int WINAPI ToUnicodeEx(UINT wVirtKey, UINT wScanCode, const BYTE* lpKeyState, LPWSTR pwszBuff,
                       int cchBuff, UINT wFlags, HKL dwhkl) noexcept;
int WINAPI ToUnicode(UINT wVirtKey, UINT wScanCode, const BYTE* lpKeyState, LPWSTR pwszBuff,
                     int cchBuff, UINT wFlags) noexcept;

#define MAPVK_VK_TO_VSC 0
#define MAPVK_VSC_TO_VK 1
#define MAPVK_VK_TO_CHAR 2
#define MAPVK_VSC_TO_VK_EX 3
UINT WINAPI MapVirtualKeyW(UINT uCode, UINT uMapType) noexcept;

// Synthetic input
#define INPUT_MOUSE 0
#define INPUT_KEYBOARD 1
#define INPUT_HARDWARE 2

#define KEYEVENTF_EXTENDEDKEY 0x0001
#define KEYEVENTF_KEYUP 0x0002
// wScan then holds a UTF-16 unit and wVk is 0. A character above U+FFFF needs two units sent in
// turn.
#define KEYEVENTF_UNICODE 0x0004
#define KEYEVENTF_SCANCODE 0x0008

#define MOUSEEVENTF_MOVE 0x0001
#define MOUSEEVENTF_LEFTDOWN 0x0002
#define MOUSEEVENTF_LEFTUP 0x0004
#define MOUSEEVENTF_RIGHTDOWN 0x0008
#define MOUSEEVENTF_RIGHTUP 0x0010
#define MOUSEEVENTF_MIDDLEDOWN 0x0020
#define MOUSEEVENTF_MIDDLEUP 0x0040
#define MOUSEEVENTF_XDOWN 0x0080
#define MOUSEEVENTF_XUP 0x0100
#define MOUSEEVENTF_WHEEL 0x0800
#define MOUSEEVENTF_HWHEEL 0x1000
#define MOUSEEVENTF_MOVE_NOCOALESCE 0x2000
#define MOUSEEVENTF_VIRTUALDESK 0x4000
// dx and dy then run from 0 to 65535 across the screen instead of being relative pixels.
#define MOUSEEVENTF_ABSOLUTE 0x8000

typedef struct tagMOUSEINPUT {
    LONG dx;
    LONG dy;
    // Holds the wheel amount or the XBUTTON* number, depending on dwFlags. A wheel step of -120 is
    // stored as 0xFFFFFF88.
    DWORD mouseData;
    DWORD dwFlags;
    DWORD time;
    ULONG_PTR dwExtraInfo;
} MOUSEINPUT, *PMOUSEINPUT, *LPMOUSEINPUT;

typedef struct tagKEYBDINPUT {
    WORD wVk;
    WORD wScan;
    DWORD dwFlags;
    DWORD time;
    ULONG_PTR dwExtraInfo;
} KEYBDINPUT, *PKEYBDINPUT, *LPKEYBDINPUT;

typedef struct tagHARDWAREINPUT {
    DWORD uMsg;
    WORD wParamL;
    WORD wParamH;
} HARDWAREINPUT, *PHARDWAREINPUT, *LPHARDWAREINPUT;

// type says which union member is read. Pass sizeof(INPUT) as SendInput's cbSize whichever is
// used; with 64-bit pointers it is 40, 8 for type and padding plus 32 for MOUSEINPUT, the largest.
typedef struct tagINPUT {
    DWORD type;
    union {
        MOUSEINPUT mi;
        KEYBDINPUT ki;
        HARDWAREINPUT hi;
    };
} INPUT, *PINPUT, *LPINPUT;

// Relative mouse moves are applied one to one (no acceleration).
UINT WINAPI SendInput(UINT cInputs, LPINPUT pInputs, int cbSize) noexcept;
