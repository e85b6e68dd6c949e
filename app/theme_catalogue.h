// The twelve built-in colour themes, in the order of matching and listing.
#pragma once

#include "components/framework/theme.h"

#include <span>

namespace orrery {

inline constexpr int theme_count = 12;

std::span<const Theme> theme_catalogue();

} // namespace orrery
