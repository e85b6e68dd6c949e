// The part of a box that a set of boxes leaves uncovered, as boxes: for
// drawing a background only where nothing opaque is drawn over it later.
#pragma once

#include "render/box.h"

#include <span>
#include <vector>

namespace orrery {

// Disjoint boxes whose union is the pixels of `whole` inside none of
// `covers`, in bands from top to bottom, each band's boxes from left to
// right; boxes of equal columns in touching bands are joined into one.
std::vector<Box> uncovered_parts(const Box& whole, std::span<const Box> covers);

} // namespace orrery
