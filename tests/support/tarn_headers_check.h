// Force-included into every source of a test built on Tarn: GoogleTest
// first, because the X headers' None and Bool macros clash with it, then
// Tarn's check that the X headers found are Tarn's.
#pragma once

#include <gtest/gtest.h>

#include "../../xlayer/tarn_headers_check.h"
