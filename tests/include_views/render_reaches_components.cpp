// The renderer sits below the components: its sources must not see their
// headers.
#include "components/framework/style.h"
