// The desktop's input as the subset's: the records a device driver would
// hand to SendInput for one event of the desktop, so that the subset's own
// routing (read-time routing, coalescing, capture) applies to it as to any
// other input.
#pragma once

#include "host/desktop/desktop_module.h"
#include "host/host.h"

#include <windows.h>

#include <optional>
#include <vector>

namespace tarn::host::desktop {

// Where the event's window is: its client area's origin on the subset's
// screen, and that screen's size (absolute pointer positions are fractions
// of it).
struct PointerFrame {
    POINT client_origin{};
    Screen screen;
};

// The input records for `event`; none for events that are not input, for
// keys the subset's keyboard has no scan code for and for buttons past the
// second X button. `cursor` is where the input handed over so far left the
// pointer (none yet: unknown); a button or wheel away from it is preceded by
// a move there, and `cursor` follows.
std::vector<INPUT> input_for(const DesktopEvent& event, const PointerFrame& frame,
                             std::optional<POINT>& cursor);

// The absolute position SendInput maps back to exactly `screen_x` on a
// screen `width` pixels wide (0 to 65535 across it).
LONG absolute_coordinate(int screen_x, int width);

} // namespace tarn::host::desktop
