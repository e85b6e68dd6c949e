// orrery-shapes: a window showing the sheet of smooth and plain shapes, with
// the smooth path switched on. "--shot FILE" writes the window as a P6 file
// and quits; otherwise Escape, "q" or the window's close request quit.
#pragma once

namespace orrery {

// The exit status: 0, 1 without a display, 3 when the capture failed.
int shapes_main(int argc, char** argv);

} // namespace orrery
