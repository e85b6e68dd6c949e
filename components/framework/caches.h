// The one switch that turns off the colour and font caches for a run.
#pragma once

namespace orrery {

// True when TARN_NO_CACHE was exactly "1" or "on" at the first call; decided
// once and kept for the rest of the process.
bool caches_disabled();

// The rule applied to the variable's value (null when it is not set).
bool caches_disabled_by(const char* value);

} // namespace orrery
