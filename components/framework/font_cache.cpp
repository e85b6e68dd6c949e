/*
 * Keeps loaded fonts in a map, one per connection and name, with a single cache for the process
 * behind load_font and release_fonts. When caches are disabled, load_font goes around the map, so
 * release_fonts does not reach the fonts loaded that way.
 */
#include "components/framework/font_cache.h"

#include "components/framework/caches.h"

namespace orrery {

namespace {

FontCache& process_cache() {
    static FontCache cache;
    return cache;
}

} // namespace

XFontStruct* FontCache::load(Display* display, const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    const auto key = std::make_pair(display, name);
    if (const auto found = fonts_.find(key); found != fonts_.end()) {
        return found->second;
    }
    XFontStruct* font = XLoadQueryFont(display, name.c_str());
    if (font != nullptr) {
        fonts_[key] = font;
    }
    return font;
}

void FontCache::release(Display* display) {
    // Each font is freed just before its entry is erased, so no entry is left pointing to a freed
    // record. XFreeFont needs the connection still open.
    std::erase_if(fonts_, [display](const auto& entry) {
        if (entry.first.first != display) {
            return false;
        }
        XFreeFont(display, entry.second);
        return true;
    });
}

XFontStruct* load_font(Display* display, const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    if (caches_disabled()) {
        return XLoadQueryFont(display, name.c_str());
    }
    return process_cache().load(display, name);
}

void release_fonts(Display* display) {
    process_cache().release(display);
}

} // namespace orrery
