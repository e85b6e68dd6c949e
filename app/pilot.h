// The pilot program: start-up, the event loop, quitting and the capture.
#pragma once

// Runs the whole program; the result is the process exit status.
int pilot_main(int argc, char** argv);
