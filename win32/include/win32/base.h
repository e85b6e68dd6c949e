// Win32's base types, handles, POINT, RECT, SIZE and the word macros.
// A part of <windows.h>; include that, not this.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------
// Base types
// ---------------------------------------------------------------------------

#define WINAPI
#define CALLBACK
#define CONST const

typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
// Fixed at 32 bits, because long is 64 bits wide on 64-bit Linux.
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int INT;
typedef unsigned int UINT;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef char CHAR;
// UTF-16 code units; wchar_t is 32 bits on Linux, so L"" literals do not match this type and u""
// ones do.
typedef char16_t WCHAR;
typedef float FLOAT;
typedef void VOID;
typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BOOL* LPBOOL;
typedef BYTE* LPBYTE;
typedef BYTE* PBYTE;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef INT* LPINT;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef ULONG_PTR DWORD_PTR;
typedef ULONG_PTR SIZE_T;
// Message parameters are pointer-sized, so they can carry a pointer as well as packed words.
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef WORD ATOM;
typedef DWORD COLORREF;
typedef void* HANDLE;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Distinct handle types, as the platform declares them: each is a pointer to
// its own incomplete struct, so a handle of one kind does not convert to
// another without a cast.
#define TARN_DECLARE_HANDLE(name)                                                                  \
    struct name##__;                                                                               \
    typedef struct name##__* name

TARN_DECLARE_HANDLE(HWND);
TARN_DECLARE_HANDLE(HINSTANCE);
TARN_DECLARE_HANDLE(HDC);
TARN_DECLARE_HANDLE(HBITMAP);
TARN_DECLARE_HANDLE(HPEN);
TARN_DECLARE_HANDLE(HBRUSH);
TARN_DECLARE_HANDLE(HFONT);
TARN_DECLARE_HANDLE(HRGN);
TARN_DECLARE_HANDLE(HICON);
TARN_DECLARE_HANDLE(HMENU);
TARN_DECLARE_HANDLE(HKL);
// Being void*, it accepts any of the handle types above without a cast; in C++ the way back needs
// one.
typedef void* HGDIOBJ;
typedef HICON HCURSOR;
typedef HINSTANCE HMODULE;

// By Win32 convention right and bottom lie just outside the rectangle, so the width is right -
// left.
typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *PRECT, *LPRECT;
typedef const RECT* LPCRECT;

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT, *PPOINT, *LPPOINT;

typedef struct tagSIZE {
    LONG cx;
    LONG cy;
} SIZE, *PSIZE, *LPSIZE;

#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
// The result is unsigned: for 0xFFFF0000 it is 65535, so a signed coordinate must be cast to SHORT
// first.
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
// The first argument is the low word: MAKELONG(0x5678, 0x1234) is 0x12345678.
#define MAKELONG(a, b)                                                                             \
    ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff)))     \
                                                      << 16))
// The DWORD cast stops sign extension: a high word of 0x8000 gives 0x80000000, not
// 0xFFFFFFFF80000000, in 64 bits.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
// Carries a 16-bit number in a pointer's low bits; the result is not a string and must not be
// dereferenced.
#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
