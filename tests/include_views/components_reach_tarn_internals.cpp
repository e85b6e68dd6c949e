// Code built on Tarn sees its public Xlib headers only: the layer's
// internal headers are not on its include path.
#include "display/display.h"
