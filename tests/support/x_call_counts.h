// Counts of calls into Xlib, taken by link-time wrappers (-Wl,--wrap=...) in
// test programs that ask for them. Each counter only moves in a program
// linked with the matching wrap.
#pragma once

namespace x_calls {
extern int alloc_color;     // XAllocColor
extern int load_query_font; // XLoadQueryFont
// When true, XAllocColor fails without reaching the server.
extern bool fail_alloc_color;
// When true, XLoadQueryFont fails without reaching the server.
extern bool fail_load_query_font;
void reset();
} // namespace x_calls
