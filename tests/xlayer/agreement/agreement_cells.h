/* Where the agreement program draws each part of its sequence, and whether
 * the two Xlibs must agree on it pixel for pixel (exact) or the differing
 * pixels are only counted (glyph shapes and the rasterisation of diagonals,
 * wide lines, arcs and polygons are each Xlib's own). C and C++. */
#ifndef ORRERY_AGREEMENT_CELLS_H
#define ORRERY_AGREEMENT_CELLS_H

enum { agreement_width = 400, agreement_height = 300 };

struct AgreementCell {
    const char* name;
    int x, y, width, height;
    int exact;
};

enum {
    cell_fills,
    cell_outlines,
    cell_lines,
    cell_points,
    cell_images,
    cell_pixmap_copies,
    cell_overlapping_copy,
    cell_mask,
    cell_clip_rectangles,
    cell_window_edge,
    cell_diagonals,
    cell_wide_lines,
    cell_arcs,
    cell_polygons,
    cell_text,
    cell_empty_outline,
    cell_count
};

static const struct AgreementCell agreement_cells[cell_count] = {
    {"filled rectangles", 0, 0, 100, 75, 1},
    {"rectangle outlines", 100, 0, 80, 75, 1},
    {"horizontal and vertical lines", 200, 0, 100, 75, 1},
    {"points", 300, 0, 100, 75, 1},
    {"images at negative offsets and past the image", 0, 75, 100, 75, 1},
    {"pixmap fills copied to the window", 100, 75, 100, 75, 1},
    {"overlapping window-to-window copy", 200, 75, 100, 75, 1},
    {"fills and copies through a disk mask", 300, 75, 100, 75, 1},
    {"fills and copies through clip rectangles", 0, 150, 100, 75, 1},
    {"fills clipped by the window's edge", 300, 225, 100, 75, 1},
    {"diagonal lines", 100, 150, 100, 75, 0},
    {"wide lines", 200, 150, 100, 75, 0},
    {"arcs", 300, 150, 100, 75, 0},
    {"polygons", 0, 225, 100, 75, 0},
    {"text", 100, 225, 200, 75, 0},
    /* A 0 x 0 outline: the X server draws nothing, GDI's Rectangle one pixel. */
    {"outline of a 0 x 0 rectangle", 180, 0, 20, 75, 0},
};

#endif
