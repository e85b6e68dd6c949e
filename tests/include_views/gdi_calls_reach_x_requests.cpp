// Tarn's GDI folder sits below the X requests of graphics/: its sources must
// not see the GC table that XCreateGC and XFreeGC keep.
#include "graphics/gc.h"
