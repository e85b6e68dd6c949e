// One-pixel lines: connected, one pixel wide, the last point left out.
#pragma once

#include "gdi/raster/span_set.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace tarn::gdi {

// An on/off pattern in pixels that carries on from one segment to the next.
class DashPattern {
public:
    DashPattern() = default; // solid
    explicit DashPattern(std::vector<int> lengths) : lengths_(std::move(lengths)) {}
    // Whether the next pixel is drawn; advances the pattern.
    bool next();
    bool solid() const { return lengths_.empty(); }
    void skip(int64_t pixels);

private:
    std::vector<int> lengths_;
    size_t index_ = 0;
    int used_ = 0;
};

// The pixels from `from` to `to`, without `to`.
void cosmetic_line(POINT from, POINT to, DashPattern& dash, SpanSet& out);

// The same pixels, found one step at a time whatever the line, each step's
// position computed afresh by division: the rule itself, which dashed lines
// follow and against which the tests check the quicker paths.
void cosmetic_line_by_steps(POINT from, POINT to, DashPattern& dash, SpanSet& out);

// The steps [first, last) of the line from `from` to `to` that can reach
// the rows and columns of `area`, with a step or two to spare on either
// side: a caller still checks each pixel against `area`.
void visible_steps(POINT from, POINT to, const RowRange& area, int64_t& first, int64_t& last);

// The pixel pattern of a cosmetic pen style (PS_DASH ...); empty for solid.
std::vector<int> cosmetic_dashes(int style);

} // namespace tarn::gdi
