// The test support sits below the tests: its sources must not see a test
// folder's own headers (this one is tests/app/pilot_frame.h).
#include "app/pilot_frame.h"
