// Rectangle helpers.
#include "kernel/boundary.h"
#include "user/paint/update_region.h"

#include <algorithm>

using tarn::win32::boundary;

using namespace tarn::user;

BOOL WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        if (!lprc) {
            return FALSE;
        }
        *lprc = RECT{xLeft, yTop, xRight, yBottom};
        return TRUE;
    });
}

BOOL WINAPI SetRectEmpty(LPRECT lprc) noexcept {
    return boundary(FALSE, [&]() -> BOOL { return SetRect(lprc, 0, 0, 0, 0); });
}

BOOL WINAPI IsRectEmpty(const RECT* lprc) noexcept {
    // A null pointer counts as empty here, so the answer is TRUE and not a failure value.
    return boundary(FALSE, [&]() -> BOOL { return !lprc || rect_empty(*lprc); });
}

BOOL WINAPI PtInRect(const RECT* lprc, POINT pt) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        // The left and top edges belong to the rectangle, the right and bottom ones do not: in {0,
        // 0, 10, 10} the point (9, 9) is inside and (10, 9) is outside. Two rectangles that share
        // an edge therefore never both claim a point.
        return lprc && pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top &&
               pt.y < lprc->bottom;
    });
}

BOOL WINAPI IntersectRect(LPRECT lprcDst, const RECT* a, const RECT* b) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        if (!lprcDst || !a || !b) {
            return FALSE;
        }
        *lprcDst = rect_intersection(*a, *b);
        // The destination is written even when nothing overlaps; FALSE then means an empty result
        // as well as a null argument.
        return !rect_empty(*lprcDst);
    });
}

BOOL WINAPI UnionRect(LPRECT lprcDst, const RECT* a, const RECT* b) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        if (!lprcDst || !a || !b) {
            return FALSE;
        }
        // An empty rectangle is left out, since its edges would otherwise stretch the result: {0,
        // 0, 0, 0} with {5, 5, 9, 9} gives {5, 5, 9, 9}, not {0, 0, 9, 9}.
        if (rect_empty(*a)) {
            *lprcDst = rect_empty(*b) ? RECT{0, 0, 0, 0} : *b;
        } else if (rect_empty(*b)) {
            *lprcDst = *a;
        } else {
            *lprcDst = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                            std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
        }
        return !rect_empty(*lprcDst);
    });
}

BOOL WINAPI OffsetRect(LPRECT lprc, int dx, int dy) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        if (!lprc) {
            return FALSE;
        }
        lprc->left += dx;
        lprc->right += dx;
        lprc->top += dy;
        lprc->bottom += dy;
        return TRUE;
    });
}

BOOL WINAPI EqualRect(const RECT* a, const RECT* b) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        // Edges are compared, not areas, so two empty rectangles at different places are unequal.
        return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
               a->bottom == b->bottom;
    });
}
