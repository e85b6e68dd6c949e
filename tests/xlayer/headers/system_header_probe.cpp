// Must not compile in the layer build: <X11/Xresource.h> is a header of the
// system's Xlib, which Tarn does not have.
#include <X11/Xresource.h>
