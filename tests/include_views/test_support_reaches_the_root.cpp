// The test support reaches the code under test only through the libraries a
// test links, never by a header's path from the repository root.
#include "render/rgb.h"
