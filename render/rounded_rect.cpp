#include "render/rounded_rect.h"

#include "render/shape_path.h"
#include "render/smooth_rounded_rect.h"
#include "render/smooth_shape_config.h"

#include <algorithm>
#include <array>
#include <climits>
#include <limits>

namespace orrery {

namespace {

constexpr int degrees = 64; // Xlib angles are in 1/64 degree

int64_t clamp32(int64_t value) {
    return std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                               std::numeric_limits<int32_t>::max());
}

// Every edge within the 32-bit range, the range of Xlib's coordinates.
Box clamped(const Box& box) {
    return {clamp32(box.left), clamp32(box.top), clamp32(box.right), clamp32(box.bottom)};
}

// Xlib's shape structures have 16-bit fields; values are stored as they are.
short s16(int64_t value) {
    return static_cast<short>(value);
}
unsigned short u16(int64_t value) {
    return static_cast<unsigned short>(value);
}

// The four quarter arcs of radius r in the corners, shared by fill and outline.
std::array<XArc, 4> corner_arcs(const Box& box, int64_t r) {
    // An arc is given by the square around its full circle. For a box 0, 0, 100, 40 and r = 8, the
    // squares are 16 wide, the right ones start at x = 84 and the lower ones at y = 24. Angles run
    // anticlockwise from three o'clock.
    const unsigned short d = u16(2 * r);
    const short quarter = s16(90 * degrees);
    return {{
        {s16(box.left), s16(box.top), d, d, s16(90 * degrees), quarter},
        {s16(box.right - 2 * r), s16(box.top), d, d, 0, quarter},
        {s16(box.right - 2 * r), s16(box.bottom - 2 * r), d, d, s16(270 * degrees), quarter},
        {s16(box.left), s16(box.bottom - 2 * r), d, d, s16(180 * degrees), quarter},
    }};
}

bool draw_smooth(Display* display, Drawable drawable, GC gc, const ShapeStyle& style,
                 const Box& box, double strength) {
    if (choose_shape_path(style) != ShapePath::smooth) {
        return false;
    }
    const auto w = static_cast<int32_t>(box.width());
    const auto h = static_cast<int32_t>(box.height());
    const SmoothShading shading = smooth_shading(style);
    SmoothShapeRequest request;
    request.bounds = box;
    request.radius = smooth_radius(style, w, h);
    request.top_rgb = shading.top;
    request.bottom_rgb = shading.bottom;
    request.outline_rgb = shading.outline;
    request.strength = strength;
    return smooth_rounded_rect(display, drawable, gc, request);
}

void plain_fill(Display* display, Drawable drawable, GC gc, const ShapeStyle& style,
                const Box& box) {
    XSetForeground(display, gc, style.fill_pixel);
    const int64_t r = style.radius;
    const int64_t w = box.width();
    const int64_t h = box.height();
    if (r > 0 && 2 * r < std::min(w, h)) {
        // Three bands that do not overlap: between the corners on top, the
        // whole width in the middle, between the corners below. The pies fill
        // the corner squares, so every pixel is written once.
        std::array<XRectangle, 3> bands = {{
            {s16(box.left + r), s16(box.top), u16(w - 2 * r), u16(r)},
            {s16(box.left), s16(box.top + r), u16(w), u16(h - 2 * r)},
            {s16(box.left + r), s16(box.bottom - r), u16(w - 2 * r), u16(r)},
        }};
        XFillRectangles(display, drawable, gc, bands.data(), static_cast<int>(bands.size()));
        std::array<XArc, 4> corners = corner_arcs(box, r);
        XFillArcs(display, drawable, gc, corners.data(), static_cast<int>(corners.size()));
        return;
    }
    // An inverted rectangle is empty; as an unsigned extent it would cover
    // most of the drawable.
    if (w <= 0 || h <= 0) {
        return;
    }
    XFillRectangle(display, drawable, gc, box.left, box.top, static_cast<unsigned>(w),
                   static_cast<unsigned>(h));
}

void plain_outline(Display* display, Drawable drawable, GC gc, const ShapeStyle& style,
                   const Box& box) {
    XSetForeground(display, gc, style.stroke_pixel);
    XGCValues values{};
    values.line_width = style.line_width;
    XChangeGC(display, gc, GCLineWidth, &values);

    const int64_t r = style.radius;
    if (r <= 0) {
        const int64_t w = box.width();
        const int64_t h = box.height();
        if (w < 0 || h < 0) {
            return; // see plain_fill
        }
        XDrawRectangle(display, drawable, gc, box.left, box.top, static_cast<unsigned>(w),
                       static_cast<unsigned>(h));
        return;
    }
    // No check that the corners fit: on a rectangle narrower than 2r the
    // straight edges run backwards and are drawn that way.
    std::array<XSegment, 4> edges = {{
        {s16(box.left + r), s16(box.top), s16(box.right - r), s16(box.top)},
        {s16(box.right), s16(box.top + r), s16(box.right), s16(box.bottom - r)},
        {s16(box.left), s16(box.top + r), s16(box.left), s16(box.bottom - r)},
        {s16(box.left + r), s16(box.bottom), s16(box.right - r), s16(box.bottom)},
    }};
    XDrawSegments(display, drawable, gc, edges.data(), static_cast<int>(edges.size()));
    std::array<XArc, 4> corners = corner_arcs(box, r);
    XDrawArcs(display, drawable, gc, corners.data(), static_cast<int>(corners.size()));
}

} // namespace

void fill_rounded_rect(Display* display, Drawable drawable, GC gc, const ShapeStyle& style,
                       const Box& bounds) {
    const Box box = clamped(bounds);
    if (draw_smooth(display, drawable, gc, style, box, 0.5)) {
        return;
    }
    plain_fill(display, drawable, gc, style, box);
}

void paint_rounded_rect(Display* display, Drawable drawable, GC gc, const ShapeStyle& style,
                        const Box& bounds) {
    const Box box = clamped(bounds);
    if (draw_smooth(display, drawable, gc, style, box, 1.0)) {
        return;
    }
    // The fill makes its own path choice.
    fill_rounded_rect(display, drawable, gc, style, box);
    plain_outline(display, drawable, gc, style, box);
}

void stroke_rounded_rect(Display* display, Drawable drawable, GC gc, const ShapeStyle& style,
                         const Box& bounds) {
    plain_outline(display, drawable, gc, style, clamped(bounds));
}

std::array<Box, 2> rounded_rect_cover(const ShapeStyle& style, const Box& bounds) {
    const Box box = clamped(bounds);
    const int64_t w = box.width();
    const int64_t h = box.height();
    if (w <= 0 || h <= 0) {
        return {};
    }
    // The rim the outline and the smooth path's edge blending may leave
    // partly covered, and the corners either path may round.
    const int64_t rim =
        std::max<int64_t>(style.line_width, smooth_shape_config().outline_width) + 1;
    const int64_t radius = std::max<int64_t>(
        {int64_t{0}, style.radius,
         smooth_radius(style, static_cast<int32_t>(std::min<int64_t>(w, INT32_MAX)),
                       static_cast<int32_t>(std::min<int64_t>(h, INT32_MAX)))});
    const int64_t corner = radius + rim;
    auto part = [](int64_t left, int64_t top, int64_t right, int64_t bottom) {
        const Box b{left, top, right, bottom};
        return b.empty() ? Box{} : b;
    };
    return {{part(box.left + rim, box.top + corner, box.right - rim, box.bottom - corner),
             part(box.left + corner, box.top + rim, box.right - corner, box.bottom - rim)}};
}

} // namespace orrery
