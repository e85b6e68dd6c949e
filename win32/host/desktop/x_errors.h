// SDL's connection to the X server is the only user of the system's Xlib in
// the process. A request on a desktop window that another program destroyed
// fails, and Xlib's default answer to an error is ending the process: the
// module answers X errors itself, by ignoring them.
#pragma once

namespace tarn::host::desktop {

// Installs the handler in the libX11 SDL loaded; nothing when SDL is not
// on X.
void keep_x_errors_from_ending_the_process();

} // namespace tarn::host::desktop
