/* Where the agreement program draws each part of its sequence, and whether
 * the two Xlibs must agree on it pixel for pixel (exact) or the differing
 * pixels are only counted (glyph shapes and the rasterisation of diagonals,
 * wide lines and arc outlines are each Xlib's own). C and C++. */
#ifndef ORRERY_AGREEMENT_CELLS_H
#define ORRERY_AGREEMENT_CELLS_H

enum { agreement_width = 400, agreement_height = 825 };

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
    cell_negative_coordinates,
    cell_many_fills,
    cell_copies_from_outside,
    cell_fill_functions,
    cell_clipped_images,
    cell_thin_outlines,
    cell_mask_at_negative_origin,
    cell_line_functions,
    cell_images_from_outside,
    cell_wide_outlines,
    cell_polygon_table,
    cell_crossing_polygons,
    cell_pie_slices,
    cell_chords,
    cell_fills_with_line_attributes,
    cell_huge_fills,
    cell_bitmaps,
    cell_caps_and_joins,
    cell_arc_outlines,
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
    {"fills clipped by the window's edge", 300, 450, 100, 75, 1},
    {"diagonal lines", 100, 150, 100, 75, 0},
    {"wide lines", 200, 150, 100, 75, 0},
    {"arcs", 300, 150, 100, 75, 0},
    {"polygons", 0, 225, 100, 75, 1},
    {"text", 100, 225, 200, 75, 0},
    /* A 0 x 0 outline: the X server draws nothing, so there is nothing for
     * an exact cell to compare; the differing pixels are counted. */
    {"outline of a 0 x 0 rectangle", 180, 0, 20, 75, 0},
    {"shapes at negative coordinates of a pixmap", 300, 225, 100, 75, 1},
    {"many fills through clip rectangles at an origin", 0, 300, 100, 75, 1},
    {"copies from outside the source", 100, 300, 100, 75, 1},
    {"fills with raster operations", 200, 300, 100, 75, 1},
    {"images put through a mask and clip rectangles", 300, 300, 100, 75, 1},
    {"outlines of zero width or height, stepped polylines", 0, 375, 100, 75, 1},
    {"lines and points through a mask at a negative origin", 100, 375, 100, 75, 1},
    {"lines and points with raster operations", 200, 375, 100, 75, 1},
    /* The request is shortened to the image, its destination kept. */
    {"images put from outside the image", 0, 450, 100, 75, 1},
    {"wide rectangle outlines", 100, 450, 100, 75, 0},
    {"polygons: convex, concave, thin, tiny, relative", 0, 525, 200, 75, 1},
    {"self-intersecting polygons under both fill rules", 200, 525, 200, 75, 1},
    {"pie slices of every quadrant and extent", 0, 600, 200, 75, 1},
    {"chords of every quadrant and extent", 200, 600, 200, 75, 1},
    {"fills whatever the line width, style and dashes", 0, 675, 100, 75, 1},
    {"huge fills and fills at negative coordinates", 100, 675, 100, 75, 1},
    {"bitmaps put in colour, masks drawn with functions", 200, 675, 100, 75, 1},
    {"wide lines of every cap and join style", 0, 750, 200, 75, 0},
    {"arc outlines of every quadrant and extent, thin and wide", 200, 750, 200, 75, 0},
};

#endif
