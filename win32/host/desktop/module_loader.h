// Finding and loading the desktop module (libtarn-desktop.so), the one piece
// that links SDL2. It is loaded locally (RTLD_LOCAL): its names, and those of
// the system's libX11 it brings, stay out of the program's.
#pragma once

#include "host/desktop/desktop_module.h"

namespace tarn::host::desktop {

// The module's entry point, or null when no module of this version is
// found. Looked for, in order: the file TARN_DESKTOP_MODULE names; beside
// the program (its folder's ../lib); the build's own library folder; the
// dynamic loader's search path. Loaded once; the module stays for the run.
OpenDesktop load_desktop_module();

} // namespace tarn::host::desktop
