// Atoms: names interned as small numbers, kept for the life of the process
// (closing the display keeps them). The atoms X predefines (X11/Xatom.h,
// 1 to XA_LAST_PREDEFINED) name their strings from the start; the first
// atom interned is 100, and None (0) names nothing.
#pragma once

#include <X11/Xlib.h>

namespace tarn::xlayer {

constexpr Atom first_atom = 100;

// The atom of `name`, interning it when `create` is set; None when the name
// is unknown and not created (and for a null name that was never interned).
Atom intern_atom(const char* name, bool create);

} // namespace tarn::xlayer
