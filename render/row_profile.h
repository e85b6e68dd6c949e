// Row profiles: per shape geometry, the samples of the left corner zone of
// every corner row, classified into runs, and a palette of the distinct
// pure-shadow values among them. They depend on the geometry only, so one
// profile serves every colouring of its shape; the rasterizer then builds
// corner rows without evaluating a distance.
//
// A geometry's profile is built on its second request: the first is only
// counted, so shapes drawn once never pay for one. At most 128 profiles and
// 513 counted geometries are kept; beyond that a table is emptied whole.
// Process-wide and unsynchronised: use from the painting thread only.
#pragma once

#include "render/shape_spec.h"

#include <cstdint>
#include <vector>

namespace orrery {

struct ProfileRow {
    ShapeSample middle;   // the sample at column K (shape x = K - M)
    bool uniform = false; // the row's middle run is one value
    int32_t lead = 0;     // samples 0 .. lead - 1 are empty
    int32_t run_end = 0;  // samples run_end .. K - 1 are pure interior
};

struct RowProfile {
    int32_t samples_per_row = 0;      // K: columns 0 .. K - 1 of each row
    int32_t top_end = 0;              // shape rows -M .. top_end - 1 are top rows
    int32_t bottom_start = 0;         // shape rows bottom_start + 1 .. H + M - 1 are bottom rows
    std::vector<ProfileRow> rows;     // top rows, then bottom rows, by increasing y
    std::vector<ShapeSample> samples; // samples_per_row per row, in row order
    std::vector<double> palette;      // distinct pure-shadow values, first seen first
    std::vector<uint8_t> palette_opacity;

    // The index into `rows` of shape row y, or -1 when the profile does not
    // hold that row.
    int32_t row_index(int32_t y, int32_t margin) const;
};

// The profile of the geometry of `form`, or null (first request, or
// arguments no profile applies to). The other arguments are the rasterizer's
// plan for the form. The profile stays valid until the next call.
const RowProfile* row_profile_for(const ShapeSpec& form, int32_t margin, bool straight_rows,
                                  int32_t first_straight, int32_t last_straight,
                                  int32_t corner_columns, int32_t half);

struct RowProfileCounts {
    int profiles = 0;       // built profiles held
    int counted_shapes = 0; // geometries requested once, without a profile yet
};

RowProfileCounts row_profile_counts();

// Forgets every profile and every request count.
void clear_row_profiles();

} // namespace orrery
