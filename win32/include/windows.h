// The subset of the Win32 API (KERNEL32, USER32, GDI32) that the X layer calls.
//
// Names, types, constants and signatures are Win32's, so the layer reads as
// ordinary Win32 code. Types keep Win32's widths on this 64-bit platform:
// LONG and DWORD are 32 bits, pointers and the *_PTR types 64 bits, WCHAR a
// UTF-16 unit. Handles are opaque and checked: a stale, null or wrong-kind
// handle makes a call fail and sets the last error; nothing dereferences one.
//
// It is made of one part per layer, each using only those before it: base
// types, KERNEL32, GDI32, USER32.
#pragma once

#include "win32/base.h"
#include "win32/gdi.h"
#include "win32/kernel.h"
#include "win32/user.h"
