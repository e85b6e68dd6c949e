/* Tarn's X protocol definitions: resource types and the protocol constants.
 *
 * Written for Tarn, the X layer on Win32. Names and values are the X
 * protocol's; widths are Tarn's: every XID and every value Xlib declares as
 * `long` is 32 bits wide, as `long` is on Windows, whatever the compiler's
 * own `long` is. The header is valid C99 and C++. */
#ifndef TARN_X11_X_H
#define TARN_X11_X_H

#include <stdint.h>

#define X_PROTOCOL 11
#define X_PROTOCOL_REVISION 0

/* Resources. Windows and pixmaps share one id space. */
typedef uint32_t XID;
typedef uint32_t Mask;
typedef uint32_t Atom;
typedef uint32_t VisualID;
typedef uint32_t Time;
typedef XID Window;
typedef XID Drawable;
typedef XID Font;
typedef XID Pixmap;
typedef XID Cursor;
typedef XID Colormap;
typedef XID GContext;
typedef XID KeySym;
typedef unsigned char KeyCode;

/* Reserved resource and constant definitions */
#define None 0
#define ParentRelative 1
#define CopyFromParent 0
#define PointerWindow 0
#define InputFocus 1
#define PointerRoot 1
#define AnyPropertyType 0
#define AnyKey 0
#define AnyButton 0
#define AllTemporary 0
#define CurrentTime 0
#define NoSymbol 0

/* Input event masks */
#define NoEventMask 0
#define KeyPressMask (1 << 0)
#define KeyReleaseMask (1 << 1)
#define ButtonPressMask (1 << 2)
#define ButtonReleaseMask (1 << 3)
#define EnterWindowMask (1 << 4)
#define LeaveWindowMask (1 << 5)
#define PointerMotionMask (1 << 6)
#define PointerMotionHintMask (1 << 7)
#define Button1MotionMask (1 << 8)
#define Button2MotionMask (1 << 9)
#define Button3MotionMask (1 << 10)
#define Button4MotionMask (1 << 11)
#define Button5MotionMask (1 << 12)
#define ButtonMotionMask (1 << 13)
#define KeymapStateMask (1 << 14)
#define ExposureMask (1 << 15)
#define VisibilityChangeMask (1 << 16)
#define StructureNotifyMask (1 << 17)
#define ResizeRedirectMask (1 << 18)
#define SubstructureNotifyMask (1 << 19)
#define SubstructureRedirectMask (1 << 20)
#define FocusChangeMask (1 << 21)
#define PropertyChangeMask (1 << 22)
#define ColormapChangeMask (1 << 23)
#define OwnerGrabButtonMask (1 << 24)

/* Event types */
#define KeyPress 2
#define KeyRelease 3
#define ButtonPress 4
#define ButtonRelease 5
#define MotionNotify 6
#define EnterNotify 7
#define LeaveNotify 8
#define FocusIn 9
#define FocusOut 10
#define KeymapNotify 11
#define Expose 12
#define GraphicsExpose 13
#define NoExpose 14
#define VisibilityNotify 15
#define CreateNotify 16
#define DestroyNotify 17
#define UnmapNotify 18
#define MapNotify 19
#define MapRequest 20
#define ReparentNotify 21
#define ConfigureNotify 22
#define ConfigureRequest 23
#define GravityNotify 24
#define ResizeRequest 25
#define CirculateNotify 26
#define CirculateRequest 27
#define PropertyNotify 28
#define SelectionClear 29
#define SelectionRequest 30
#define SelectionNotify 31
#define ColormapNotify 32
#define ClientMessage 33
#define MappingNotify 34
#define GenericEvent 35
#define LASTEvent 36

/* Key and button masks of the `state` member of events */
#define ShiftMask (1 << 0)
#define LockMask (1 << 1)
#define ControlMask (1 << 2)
#define Mod1Mask (1 << 3)
#define Mod2Mask (1 << 4)
#define Mod3Mask (1 << 5)
#define Mod4Mask (1 << 6)
#define Mod5Mask (1 << 7)
#define Button1Mask (1 << 8)
#define Button2Mask (1 << 9)
#define Button3Mask (1 << 10)
#define Button4Mask (1 << 11)
#define Button5Mask (1 << 12)
#define AnyModifier (1 << 15)

#define ShiftMapIndex 0
#define LockMapIndex 1
#define ControlMapIndex 2
#define Mod1MapIndex 3
#define Mod2MapIndex 4
#define Mod3MapIndex 5
#define Mod4MapIndex 6
#define Mod5MapIndex 7

#define Button1 1
#define Button2 2
#define Button3 3
#define Button4 4
#define Button5 5

/* Notify detail and mode */
#define NotifyNormal 0
#define NotifyGrab 1
#define NotifyUngrab 2
#define NotifyWhileGrabbed 3
#define NotifyHint 1
#define NotifyAncestor 0
#define NotifyVirtual 1
#define NotifyInferior 2
#define NotifyNonlinear 3
#define NotifyNonlinearVirtual 4
#define NotifyPointer 5
#define NotifyPointerRoot 6
#define NotifyDetailNone 7

/* Visibility */
#define VisibilityUnobscured 0
#define VisibilityPartiallyObscured 1
#define VisibilityFullyObscured 2

/* Stacking */
#define PlaceOnTop 0
#define PlaceOnBottom 1
#define Above 0
#define Below 1
#define TopIf 2
#define BottomIf 3
#define Opposite 4

/* Property changes */
#define PropertyNewValue 0
#define PropertyDelete 1
#define PropModeReplace 0
#define PropModePrepend 1
#define PropModeAppend 2

/* Grab modes and status */
#define GrabModeSync 0
#define GrabModeAsync 1
#define GrabSuccess 0
#define AlreadyGrabbed 1
#define GrabInvalidTime 2
#define GrabNotViewable 3
#define GrabFrozen 4

/* Focus reversion */
#define RevertToNone 0
#define RevertToPointerRoot 1
#define RevertToParent 2

/* Error codes; Tarn reports none of them but Success */
#define Success 0
#define BadRequest 1
#define BadValue 2
#define BadWindow 3
#define BadPixmap 4
#define BadAtom 5
#define BadCursor 6
#define BadFont 7
#define BadMatch 8
#define BadDrawable 9
#define BadAccess 10
#define BadAlloc 11
#define BadColor 12
#define BadGC 13
#define BadIDChoice 14
#define BadName 15
#define BadLength 16
#define BadImplementation 17
#define FirstExtensionError 128
#define LastExtensionError 255

/* Window classes */
#define InputOutput 1
#define InputOnly 2

/* Window attribute value masks */
#define CWBackPixmap (1 << 0)
#define CWBackPixel (1 << 1)
#define CWBorderPixmap (1 << 2)
#define CWBorderPixel (1 << 3)
#define CWBitGravity (1 << 4)
#define CWWinGravity (1 << 5)
#define CWBackingStore (1 << 6)
#define CWBackingPlanes (1 << 7)
#define CWBackingPixel (1 << 8)
#define CWOverrideRedirect (1 << 9)
#define CWSaveUnder (1 << 10)
#define CWEventMask (1 << 11)
#define CWDontPropagate (1 << 12)
#define CWColormap (1 << 13)
#define CWCursor (1 << 14)

/* Configure value masks */
#define CWX (1 << 0)
#define CWY (1 << 1)
#define CWWidth (1 << 2)
#define CWHeight (1 << 3)
#define CWBorderWidth (1 << 4)
#define CWSibling (1 << 5)
#define CWStackMode (1 << 6)

/* Gravity */
#define ForgetGravity 0
#define UnmapGravity 0
#define NorthWestGravity 1
#define NorthGravity 2
#define NorthEastGravity 3
#define WestGravity 4
#define CenterGravity 5
#define EastGravity 6
#define SouthWestGravity 7
#define SouthGravity 8
#define SouthEastGravity 9
#define StaticGravity 10

/* Backing store */
#define NotUseful 0
#define WhenMapped 1
#define Always 2

/* Map states of XWindowAttributes */
#define IsUnmapped 0
#define IsUnviewable 1
#define IsViewable 2

/* Graphics functions */
#define GXclear 0x0
#define GXand 0x1
#define GXandReverse 0x2
#define GXcopy 0x3
#define GXandInverted 0x4
#define GXnoop 0x5
#define GXxor 0x6
#define GXor 0x7
#define GXnor 0x8
#define GXequiv 0x9
#define GXinvert 0xa
#define GXorReverse 0xb
#define GXcopyInverted 0xc
#define GXorInverted 0xd
#define GXnand 0xe
#define GXset 0xf

/* Line styles, cap styles, join styles */
#define LineSolid 0
#define LineOnOffDash 1
#define LineDoubleDash 2
#define CapNotLast 0
#define CapButt 1
#define CapRound 2
#define CapProjecting 3
#define JoinMiter 0
#define JoinRound 1
#define JoinBevel 2

/* Fill styles and rules */
#define FillSolid 0
#define FillTiled 1
#define FillStippled 2
#define FillOpaqueStippled 3
#define EvenOddRule 0
#define WindingRule 1

/* Subwindow mode */
#define ClipByChildren 0
#define IncludeInferiors 1

/* Clip rectangle ordering */
#define Unsorted 0
#define YSorted 1
#define YXSorted 2
#define YXBanded 3

/* Coordinate modes */
#define CoordModeOrigin 0
#define CoordModePrevious 1

/* Polygon shapes */
#define Complex 0
#define Nonconvex 1
#define Convex 2

/* Arc modes */
#define ArcChord 0
#define ArcPieSlice 1

/* GC value masks */
#define GCFunction (1u << 0)
#define GCPlaneMask (1u << 1)
#define GCForeground (1u << 2)
#define GCBackground (1u << 3)
#define GCLineWidth (1u << 4)
#define GCLineStyle (1u << 5)
#define GCCapStyle (1u << 6)
#define GCJoinStyle (1u << 7)
#define GCFillStyle (1u << 8)
#define GCFillRule (1u << 9)
#define GCTile (1u << 10)
#define GCStipple (1u << 11)
#define GCTileStipXOrigin (1u << 12)
#define GCTileStipYOrigin (1u << 13)
#define GCFont (1u << 14)
#define GCSubwindowMode (1u << 15)
#define GCGraphicsExposures (1u << 16)
#define GCClipXOrigin (1u << 17)
#define GCClipYOrigin (1u << 18)
#define GCClipMask (1u << 19)
#define GCDashOffset (1u << 20)
#define GCDashList (1u << 21)
#define GCArcMode (1u << 22)
#define GCLastBit 22

/* Fonts */
#define FontLeftToRight 0
#define FontRightToLeft 1
#define FontChange 255

/* Image formats */
#define XYBitmap 0
#define XYPixmap 1
#define ZPixmap 2

/* Colormaps */
#define AllocNone 0
#define AllocAll 1
#define DoRed (1 << 0)
#define DoGreen (1 << 1)
#define DoBlue (1 << 2)

/* Visual classes */
#define StaticGray 0
#define GrayScale 1
#define StaticColor 2
#define PseudoColor 3
#define TrueColor 4
#define DirectColor 5

/* Byte and bit order */
#define LSBFirst 0
#define MSBFirst 1

#endif /* TARN_X11_X_H */
