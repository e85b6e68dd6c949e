// The finished pixels of small figures (ellipses, arcs, pies, chords, and
// lines drawn with a wide or dashed pen), kept so that drawing the same
// figure again, anywhere, paints them without working them out again.
// Figures are worked out relative to the top left corner of their box (for
// a line, the box of its two points), so the pixels do not depend on where
// it lies.
#pragma once

#include "gdi/lock.h"
#include "gdi/raster/span_set.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

namespace tarn::gdi {

struct PenObject;

enum class Figure : uint8_t { ellipse, arc, pie, chord, line };

// Everything a figure's pixels depend on: not its colours, the raster
// operation or the clip, which apply when it is painted.
struct FigureKey {
    Figure figure = Figure::ellipse;
    int width = 0;
    int height = 0;
    int start_x = 0; // radial points, relative to the box's top left
    int start_y = 0;
    int end_x = 0;
    int end_y = 0;
    int pen_style = 0;
    int pen_width = 0;
    uint8_t pen_type = 0;
    uint8_t pen_cap = 0;
    uint8_t pen_join = 0;

    FigureKey(Figure figure, int width, int height, POINT start, POINT end, const PenObject& pen);
    bool operator==(const FigureKey&) const = default;
};

// The figure's pixels in box coordinates: the outline, and the inside
// without the outline.
struct FigurePixels {
    std::vector<Span> outline;
    std::vector<Span> inside;
};

struct FigureKeyHash {
    size_t operator()(const FigureKey& k) const;
};

// The kept figures, part of GDI's state (gdi/state.h).
struct KeptFigures {
    std::unordered_map<FigureKey, FigurePixels, FigureKeyHash> kept;
    std::deque<FigureKey> order; // oldest first
    bool keeping = true;
};

// Whether a figure is small enough to be worked out whole and kept: its box
// and pen, not where it is or how much of it shows.
bool keeps_figure(const GdiLock& lock, int width, int height, const PenObject& pen);

// For the subset's own tests: whether figures are kept at all (they are
// unless told otherwise). Either way the kept ones are forgotten. Takes the
// GDI lock.
void set_figure_keeping(bool keep);

// The kept pixels of the figure, or null.
const FigurePixels* find_figure(const GdiLock& lock, const FigureKey& key);
// Keeps `pixels` for the figure; the oldest figures make room.
const FigurePixels& keep_figure(const GdiLock& lock, const FigureKey& key, FigurePixels pixels);

} // namespace tarn::gdi
