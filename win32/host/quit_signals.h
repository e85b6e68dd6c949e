// SIGINT and SIGTERM as a request to quit: the handlers only note the signal
// and write to a self-pipe; the thread that owns the windows turns the note
// into WM_QUIT and polls the pipe while it waits for messages.
#pragma once

namespace tarn::host {

// Installs the handlers once; later calls do nothing.
void install_quit_signals();
// The read end of the self-pipe, -1 before installation.
int quit_signal_fd();
// The signal received since the last call (0: none); empties the pipe.
int take_quit_signal();

} // namespace tarn::host
