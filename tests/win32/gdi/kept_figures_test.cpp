// Small curved figures, and lines of wide or dashed pens, are painted from
// pixels kept from an earlier drawing of the same figure. Against the same figures worked out
// afresh where they show: the same pixels, whatever the position, pen, brush or clip, and whatever
// was drawn before.
#include "canvas.h"
#include "gdi/shape_cache.h"

#include <gtest/gtest.h>

#include <random>

namespace tarn::test {
namespace {

// Paints each figure on two 64 by 48 canvases, first with figure keeping switched off, then with
// it on after the same figure was drawn elsewhere at an offset, and counts the pixels that differ.
// One test sends random figures, pens and clips through this comparison; the other draws a base
// figure first and then one changed from it. The keeping switch is not tied to a canvas, so the
// fixture turns it back on after a test.
enum class Kind { ellipse, arc, pie, chord, line };

struct PenForm {
    DWORD style = PS_SOLID; // with PS_GEOMETRIC and its cap and join bits when geometric
    int width = 1;
};

// The box bounds an ellipse, arc, pie or chord and is ignored by a line. The two points are the
// radial points of an arc, pie or chord and the ends of a line; an ellipse ignores them.
struct Figure {
    Kind kind = Kind::pie;
    RECT box{0, 0, 0, 0};
    POINT start{0, 0}, end{0, 0};
    PenForm pen;
    bool hollow = false;
};

// Caps and joins need ExtCreatePen, since CreatePen takes no such bits. The caller owns the pen.
HPEN make_pen(const PenForm& form) {
    if (form.style & PS_GEOMETRIC) {
        LOGBRUSH brush{BS_SOLID, RGB(200, 10, 10), 0};
        return ExtCreatePen(form.style, static_cast<DWORD>(form.width), &brush, 0, nullptr);
    }
    return CreatePen(static_cast<int>(form.style), form.width, RGB(200, 10, 10));
}

// Draws `figure` on `canvas`, through `clip` when given.
void draw(Canvas& canvas, const Figure& figure, const RECT* clip = nullptr) {
    HDC dc = canvas.dc();
    HPEN pen = make_pen(figure.pen);
    // Made even for a hollow figure, so that the clean-up below can delete it without a condition.
    HBRUSH brush = CreateSolidBrush(RGB(10, 10, 200));
    HGDIOBJ old_pen = SelectObject(dc, pen);
    HGDIOBJ old_brush = SelectObject(dc, figure.hollow ? GetStockObject(NULL_BRUSH) : brush);
    if (clip) {
        HRGN region = CreateRectRgnIndirect(clip);
        HRGN corner = CreateRectRgn(0, 0, 6, 6);
        // The added corner usually makes the clip something other than one rectangle.
        CombineRgn(region, region, corner, RGN_OR);
        SelectClipRgn(dc, region);
        // SelectClipRgn works from a copy, so the region need not outlive the selection.
        DeleteObject(region);
        DeleteObject(corner);
    }
    const RECT& b = figure.box;
    const POINT s = figure.start, e = figure.end;
    switch (figure.kind) {
    case Kind::ellipse:
        Ellipse(dc, b.left, b.top, b.right, b.bottom);
        break;
    case Kind::arc:
        Arc(dc, b.left, b.top, b.right, b.bottom, s.x, s.y, e.x, e.y);
        break;
    case Kind::pie:
        Pie(dc, b.left, b.top, b.right, b.bottom, s.x, s.y, e.x, e.y);
        break;
    case Kind::chord:
        Chord(dc, b.left, b.top, b.right, b.bottom, s.x, s.y, e.x, e.y);
        break;
    case Kind::line:
        MoveToEx(dc, s.x, s.y, nullptr);
        LineTo(dc, e.x, e.y);
        break;
    }
    SelectClipRgn(dc, nullptr);
    // The old objects go back first, because DeleteObject fails on a pen still selected into a DC.
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(pen);
    DeleteObject(brush);
}

// The radial points move with the box, so the shape stays the same and its position alone changes.
Figure moved(Figure f, int dx, int dy) {
    f.box = RECT{f.box.left + dx, f.box.top + dy, f.box.right + dx, f.box.bottom + dy};
    f.start = POINT{f.start.x + dx, f.start.y + dy};
    f.end = POINT{f.end.x + dx, f.end.y + dy};
    return f;
}

// Walks the extent of `a`, so both canvases must have the same size.
int differing(Canvas& a, Canvas& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            n += a.at(x, y) != b.at(x, y);
        }
    }
    return n;
}

class KeptFigures : public testing::Test {
protected:
    void TearDown() override { tarn::gdi::set_figure_keeping(true); }

    // The figure worked out afresh, then painted from what an earlier
    // drawing of it elsewhere kept; the differing pixels.
    int kept_against_fresh(const Figure& figure, const RECT* clip, const Figure* before) {
        // The larger canvas takes in the whole box of a random figure: a left edge of -24 to 56
        // and a side up to 40, moved by 37, span 13 to 133, and the tops and bottoms moved by 81
        // span 57 to 177.
        Canvas fresh(64, 48), kept(64, 48), elsewhere(200, 200);
        tarn::gdi::set_figure_keeping(false);
        draw(fresh, figure, clip);
        tarn::gdi::set_figure_keeping(true);
        if (before) {
            draw(elsewhere, *before);
        }
        // May paint over `before`, which does no harm as this canvas is never compared. It is
        // drawn without the clip, so a clipped figure follows an unclipped one.
        draw(elsewhere, moved(figure, 37, 81));
        draw(kept, figure, clip);
        return differing(fresh, kept);
    }
};

TEST_F(KeptFigures, PaintWhatWorkingThemOutWhereTheyShowPaints) {
    // The fixed seed repeats the same figures from run to run, so the traced round identifies a
    // failing one.
    std::mt19937 rng(23);
    std::uniform_int_distribution<int> corner(-24, 56), side(1, 40), radial(-30, 90), pick(0, 99);
    const DWORD caps[] = {PS_ENDCAP_ROUND, PS_ENDCAP_SQUARE, PS_ENDCAP_FLAT};
    const DWORD joins[] = {PS_JOIN_ROUND, PS_JOIN_BEVEL, PS_JOIN_MITER};
    for (int round = 0; round < 500; ++round) {
        Figure f;
        // Relies on the enumerators counting up from 0 to 4: round 7 gives 2, a pie.
        f.kind = static_cast<Kind>(round % 5);
        const int left = corner(rng), top = corner(rng);
        f.box = RECT{left, top, left + side(rng), top + side(rng)};
        f.start = POINT{radial(rng), radial(rng)};
        f.end = POINT{radial(rng), radial(rng)};
        const int pen = pick(rng);
        if (pen < 30) {
            f.pen = PenForm{PS_SOLID, 1};
        } else if (pen < 40) {
            f.pen = PenForm{PS_DOT, 1};
        } else if (pen < 45) {
            f.pen = PenForm{PS_NULL, 1};
        } else {
            // One pick settles dashes, cap, join and width. For 50 the pen is dashed, caps[2] is
            // flat, joins[16 % 3] is bevel and the width is 1 + 2 = 3.
            f.pen = PenForm{PS_GEOMETRIC | (pen < 60 ? PS_DASH : PS_SOLID) | caps[pen % 3] |
                                joins[(pen / 3) % 3],
                            1 + pen % 6};
        }
        f.hollow = pick(rng) < 20;
        // Left and top run from -16 to 64 while right and bottom stay at 40, so some clips have
        // their corners in reverse order.
        const RECT clip{corner(rng) + 8, corner(rng) + 8, 40, 40};
        SCOPED_TRACE(round);
        EXPECT_EQ(kept_against_fresh(f, pick(rng) < 30 ? &clip : nullptr, nullptr), 0);
    }
}

// A figure kept for one set of parameters is never painted for another:
// each thing the pixels depend on, changed alone after the first figure was
// kept.
TEST_F(KeptFigures, AreNeverTakenForAFigureThatDiffersInOneThing) {
    Figure base;
    base.kind = Kind::pie;
    base.box = RECT{10, 8, 40, 30};
    base.start = POINT{40, 8};
    base.end = POINT{10, 8};
    base.pen = PenForm{PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 3};
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(Figure&);
    };
    const Case cases[] = {
        {"kind", [](Figure& f) { f.kind = Kind::chord; }},
        {"a line between the radial points", [](Figure& f) { f.kind = Kind::line; }},
        {"width", [](Figure& f) { f.box.right += 3; }},
        {"height", [](Figure& f) { f.box.bottom -= 4; }},
        {"start radial", [](Figure& f) { f.start.y += 9; }},
        {"end radial", [](Figure& f) { f.end.x += 30; }},
        {"pen width", [](Figure& f) { f.pen.width = 5; }},
        {"pen dashes", [](Figure& f) { f.pen.style = PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT; }},
        {"pen cap", [](Figure& f) { f.pen.style = PS_GEOMETRIC | PS_ENDCAP_ROUND; }},
        {"pen join", [](Figure& f) { f.pen.style = PS_GEOMETRIC | PS_JOIN_ROUND; }},
        {"cosmetic pen",
         [](Figure& f) {
             f.pen = PenForm{PS_SOLID, 1};
         }},
        {"null pen",
         [](Figure& f) {
             f.pen = PenForm{PS_NULL, 1};
         }},
        {"hollow brush", [](Figure& f) { f.hollow = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case keeps the changes from adding up.
        Figure changed = base;
        c.change(changed);
        EXPECT_EQ(kept_against_fresh(changed, nullptr, &base), 0);
    }
}

} // namespace
} // namespace tarn::test
