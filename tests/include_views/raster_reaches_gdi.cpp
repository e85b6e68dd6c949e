// The raster engine sits below GDI's API: its sources must not see GDI's
// objects and device contexts.
#include "gdi/dc.h"
