// The benchmarks' folder of generated photographs: 4000 x 3000 JPEGs of
// quality 90, smooth colour fields with fine noise so that they compress
// about as a photograph does. Made once and kept for later runs.
#pragma once

#include <string>
#include <vector>

namespace bench_pictures {

// ORRERY_BENCH_PICTURES, or 1000.
int picture_count();

// The folder holding picture_count() pictures, made (with every processor)
// when it holds fewer; the paths in name order. Empty on failure.
std::vector<std::string> picture_folder(std::string& folder);

// A fresh, empty folder under the system's temporary folder.
std::string fresh_folder(const char* name);

} // namespace bench_pictures
