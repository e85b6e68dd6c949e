// The pictures sit below the component framework and are built once for
// both Xlibs: their sources must not see the framework's headers, the theme
// included (a decoder is handed its background colour instead).
#include "components/framework/theme.h"
