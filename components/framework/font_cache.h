// Font loading through a cache keyed by connection and name, so that asking
// again for the same font returns the same record without a second load.
#pragma once

#include <X11/Xlib.h>
#include <map>
#include <string>
#include <utility>

namespace orrery {

// Remembers successful XLoadQueryFont results. It does not own the fonts:
// they live until their connection is closed. Entries are never removed and
// connections are told apart by address, so a connection opened after
// another was closed, at the same address, would be handed the closed one's
// fonts: a cache serves the connections of one run that stay open.
class FontCache {
public:
    // The font called `name` (compared byte by byte, no case folding) on
    // `display`: the stored one, or a fresh load that is stored when it
    // succeeds. Null for an empty name (nothing is loaded) or when no font
    // matches; a failed name is tried again next time.
    XFontStruct* load(Display* display, const std::string& name);

    // Frees every font cached for `display` (XFreeFont) and drops the
    // entries. Called before the connection closes: Xlib does not free a
    // font's client-side record when the connection closes.
    void release(Display* display);

    int size() const { return static_cast<int>(fonts_.size()); }

private:
    std::map<std::pair<Display*, std::string>, XFontStruct*> fonts_;
};

// Loads through the process-wide cache, or straight through XLoadQueryFont
// (a new record on every call) when caches_disabled(). The pointer stays
// valid until the connection is closed.
XFontStruct* load_font(Display* display, const std::string& name);

// Frees the process-wide cache's fonts of `display` and drops them, so that
// nothing of the connection outlives it and a later connection at the same
// address cannot be handed stale records. Call it right before XCloseDisplay.
void release_fonts(Display* display);

} // namespace orrery
