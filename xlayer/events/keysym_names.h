// The names of keysyms, both ways, as X spells them: every keysym that
// Tarn's X11/keysym.h defines (the table is generated from that header, in
// its order), and Unicode keysyms as "U" and the code point in hex.
#pragma once

#include <X11/X.h>

namespace tarn::xlayer {

// The name of `keysym`: the first name the header gives it, or U20AC for a
// Unicode keysym; null for a keysym without a name. As with Xlib, the name
// stays valid for the life of the process and is never written to again,
// so several names may be used at once.
const char* keysym_name(KeySym keysym);

// The keysym named `name`: a name of the header (any of them, when it
// gives a keysym several), Uxxxx for a Unicode character, or 0x and the
// keysym in hex. NoSymbol for anything else, for null and "".
KeySym keysym_named(const char* name);

} // namespace tarn::xlayer
