// GDI sits below USER: its sources must not see USER's headers.
#include "user/queue.h"
