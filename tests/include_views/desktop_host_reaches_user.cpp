// The desktop host reaches USER only through the window manager USER
// registers with it: its sources must not see USER's headers.
#include "user/input/focus.h"
