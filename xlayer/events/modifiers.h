// The `state` of key, button and motion events: Shift, Caps Lock, Ctrl,
// Alt and the three mouse buttons, read from the keyboard state as of the
// message being handled. A ButtonPress therefore includes its own button.
#pragma once

namespace tarn::xlayer {

unsigned int modifier_state();

} // namespace tarn::xlayer
