// GDI32: objects, device contexts, drawing, fonts and text.
// A part of <windows.h>; include that, not this.
#pragma once

#include "win32/base.h"

// ---------------------------------------------------------------------------
// GDI32
// ---------------------------------------------------------------------------

// Colours are 0x00BBGGRR.
#define RGB(r, g, b)                                                                               \
    ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)((c)&0xff))
#define GetGValue(c) ((BYTE)(((c) >> 8) & 0xff))
#define GetBValue(c) ((BYTE)(((c) >> 16) & 0xff))
#define CLR_INVALID 0xFFFFFFFF

// Bitmaps
#define BI_RGB 0L
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1

typedef struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD;

typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER, *PBITMAPINFOHEADER, *LPBITMAPINFOHEADER;

typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
} BITMAPINFO, *PBITMAPINFO, *LPBITMAPINFO;

// Stock objects
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

// Object types (GetObjectType)
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10
#define OBJ_EXTPEN 11

// Pens
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_USERSTYLE 7
#define PS_ALTERNATE 8
#define PS_STYLE_MASK 0x0000000F
#define PS_ENDCAP_ROUND 0x00000000
#define PS_ENDCAP_SQUARE 0x00000100
#define PS_ENDCAP_FLAT 0x00000200
#define PS_ENDCAP_MASK 0x00000F00
#define PS_JOIN_ROUND 0x00000000
#define PS_JOIN_BEVEL 0x00001000
#define PS_JOIN_MITER 0x00002000
#define PS_JOIN_MASK 0x0000F000
#define PS_COSMETIC 0x00000000
#define PS_GEOMETRIC 0x00010000
#define PS_TYPE_MASK 0x000F0000

// Brushes
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2

typedef struct tagLOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
} LOGBRUSH, *PLOGBRUSH, *LPLOGBRUSH;

// Regions
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

// Binary raster operations (SetROP2)
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// Ternary raster operations (BitBlt)
#define SRCCOPY 0x00CC0020
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

// Background modes
#define TRANSPARENT 1
#define OPAQUE 2

// Polygon fill modes
#define ALTERNATE 1
#define WINDING 2

// Arc directions
#define AD_COUNTERCLOCKWISE 1
#define AD_CLOCKWISE 2

// Text alignment
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define GDI_ERROR 0xFFFFFFFFL

// Fonts
#define LF_FACESIZE 32
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50
// In tmPitchAndFamily the low bit set means a VARIABLE pitch font.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

typedef struct tagTEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRICW, *PTEXTMETRICW, *LPTEXTMETRICW;

// Region data (GetRegionData): a header, then the region's rectangles.
#define RDH_RECTANGLES 1
typedef struct _RGNDATAHEADER {
    DWORD dwSize;
    DWORD iType;
    DWORD nCount;
    DWORD nRgnSize;
    RECT rcBound;
} RGNDATAHEADER, *PRGNDATAHEADER;
typedef struct _RGNDATA {
    RGNDATAHEADER rdh;
    char Buffer[1];
} RGNDATA, *PRGNDATA, *LPRGNDATA;

// GetGuiResources
#define GR_GDIOBJECTS 0
#define GR_USEROBJECTS 1

// Device contexts and bitmaps
HDC WINAPI CreateCompatibleDC(HDC hdc) noexcept;
BOOL WINAPI DeleteDC(HDC hdc) noexcept;
HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                                HANDLE hSection, DWORD offset) noexcept;
HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy) noexcept;
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) noexcept;
BOOL WINAPI DeleteObject(HGDIOBJ ho) noexcept;
HGDIOBJ WINAPI GetStockObject(int i) noexcept;
DWORD WINAPI GetObjectType(HGDIOBJ h) noexcept;
HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) noexcept;
// Drawing may be batched, as on Windows: a drawing call on a DC whose bitmap
// is a DIB section need not have reached the bits when it returns. GdiFlush
// lands the calling thread's batch; call it before touching a DIB section's
// bits directly. The subset batches only in its strict mode, which
// TARN_GDI_BATCH=strict turns on: there, such calls reach the bits only at
// GdiFlush, when GDI itself reads, copies or replaces those bits (BitBlt to or
// from them, GetPixel, SetPixel, TextOutW, SelectObject or DeleteObject of the
// bitmap, drawing from another thread), or when the thread has queued as many
// calls as its batch limit (GdiSetBatchLimit, 20 by default; 1 turns batching
// off). Queued drawing lands on top of whatever the bits hold by then; what a
// thread still has queued when it ends never lands. DCs of windows are never
// batched.
BOOL WINAPI GdiFlush(void) noexcept;
DWORD WINAPI GdiSetBatchLimit(DWORD dw) noexcept;
DWORD WINAPI GdiGetBatchLimit(void) noexcept;

// Pens, brushes, regions
HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color) noexcept;
HPEN WINAPI ExtCreatePen(DWORD iPenStyle, DWORD cWidth, const LOGBRUSH* plbrush, DWORD cStyle,
                         const DWORD* pstyle) noexcept;
HBRUSH WINAPI CreateSolidBrush(COLORREF color) noexcept;
HRGN WINAPI CreateRectRgn(int x1, int y1, int x2, int y2) noexcept;
HRGN WINAPI CreateRectRgnIndirect(const RECT* lprect) noexcept;
BOOL WINAPI SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom) noexcept;
int WINAPI CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode) noexcept;
int WINAPI OffsetRgn(HRGN hrgn, int x, int y) noexcept;
int WINAPI GetRgnBox(HRGN hrgn, LPRECT lprc) noexcept;
BOOL WINAPI PtInRegion(HRGN hrgn, int x, int y) noexcept;
int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn) noexcept;
int WINAPI GetClipBox(HDC hdc, LPRECT lprect) noexcept;
DWORD WINAPI GetRegionData(HRGN hrgn, DWORD nCount, LPRGNDATA lpRgnData) noexcept;

// Device-context state
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) noexcept;
COLORREF WINAPI GetTextColor(HDC hdc) noexcept;
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) noexcept;
COLORREF WINAPI GetBkColor(HDC hdc) noexcept;
int WINAPI SetBkMode(HDC hdc, int mode) noexcept;
int WINAPI GetBkMode(HDC hdc) noexcept;
UINT WINAPI SetTextAlign(HDC hdc, UINT align) noexcept;
UINT WINAPI GetTextAlign(HDC hdc) noexcept;
int WINAPI SetROP2(HDC hdc, int rop2) noexcept;
int WINAPI GetROP2(HDC hdc) noexcept;
int WINAPI SetPolyFillMode(HDC hdc, int mode) noexcept;
int WINAPI GetPolyFillMode(HDC hdc) noexcept;
BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) noexcept;
BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT lppt) noexcept;

// Drawing
COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) noexcept;
BOOL WINAPI SetPixelV(HDC hdc, int x, int y, COLORREF color) noexcept;
COLORREF WINAPI GetPixel(HDC hdc, int x, int y) noexcept;
BOOL WINAPI LineTo(HDC hdc, int x, int y) noexcept;
BOOL WINAPI Polyline(HDC hdc, const POINT* apt, int cpt) noexcept;
BOOL WINAPI PolyPolyline(HDC hdc, const POINT* apt, const DWORD* asz, DWORD csz) noexcept;
BOOL WINAPI Polygon(HDC hdc, const POINT* apt, int cpt) noexcept;
BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) noexcept;
BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom) noexcept;
BOOL WINAPI Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) noexcept;
BOOL WINAPI Pie(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2,
                int yr2) noexcept;
BOOL WINAPI Chord(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) noexcept;
BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1,
                   DWORD rop) noexcept;
// Sets the pixels of the w x h rectangle at (xDest, yDest) from a DIB in
// memory, whose rectangle starts at (xSrc, ySrc) from the DIB's origin (the
// top-left corner of a top-down DIB, negative biHeight; the lower-left one of
// a bottom-up DIB). lpvBits holds cLines scan lines from StartScan on,
// counted from the origin, so a large DIB can be set a band at a time. The
// result is the number of scan lines set, 0 when none is (an empty
// rectangle, scan lines outside it) or on failure.
int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc,
                             UINT StartScan, UINT cLines, const VOID* lpvBits,
                             const BITMAPINFO* lpbmi, UINT ColorUse) noexcept;

// Fonts and text
HFONT WINAPI CreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                         DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                         DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality,
                         DWORD iPitchAndFamily, LPCWSTR pszFaceName) noexcept;
BOOL WINAPI GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm) noexcept;
BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl) noexcept;
BOOL WINAPI TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c) noexcept;

// A process holds at most 10,000 GDI objects at once (DCs, bitmaps, pens,
// brushes, fonts, regions; stock objects do not count), as on Windows by
// default; past that, creation fails with ERROR_NOT_ENOUGH_MEMORY.
// TARN_GDI_QUOTA=n sets another limit.
//
// This one lives in USER32 on the platform; it counts GDI's objects.
DWORD WINAPI GetGuiResources(HANDLE hProcess, DWORD uiFlags) noexcept;
