/*
 * Keeps the open display's fonts in two tables: one owns the entries by font id, the other leads
 * from an XFontStruct's address to that id. A lookup by structure goes through both and compares
 * only the address, so it can be asked about a pointer that was already freed. Adding and
 * releasing must change the two tables together.
 */
#include "fonts/font_registry.h"

#include "display/layer_state.h"

#include <unordered_map>

namespace tarn::xlayer {

namespace {

// Clears the entry as well, so destroying it twice does nothing more.
void destroy(FontEntry& entry) {
    if (entry.font != nullptr) {
        DeleteObject(entry.font);
    }
    delete entry.info;
    entry = {};
}

// A part of the display's state: closing the display destroys it, and
// with it every font.
struct FontRegistry {
    FontRegistry() = default;
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;
    ~FontRegistry() {
        for (auto& [id, entry] : entries) {
            destroy(entry);
        }
    }

    std::map<Font, FontEntry> entries;
    std::unordered_map<const XFontStruct*, Font> by_struct;
};

FontRegistry& registry(LayerState& state) {
    return state.display_part<FontRegistry>();
}

} // namespace

const std::map<Font, FontEntry>& font_registry(LayerState& state) {
    return registry(state).entries;
}

const FontEntry* find_font(LayerState& state, Font id) {
    const auto& entries = registry(state).entries;
    const auto it = entries.find(id);
    return it == entries.end() ? nullptr : &it->second;
}

const FontEntry* find_font_struct(LayerState& state, const XFontStruct* info) {
    if (info == nullptr) {
        return nullptr;
    }
    FontRegistry& fonts = registry(state);
    const auto it = fonts.by_struct.find(info);
    return it == fonts.by_struct.end() ? nullptr : find_font(state, it->second);
}

void add_font(LayerState& state, FontEntry entry) {
    FontRegistry& fonts = registry(state);
    // The id comes from the structure itself, so `info` must not be null here.
    const Font id = entry.info->fid;
    fonts.by_struct[entry.info] = id;
    try {
        fonts.entries[id] = entry;
    } catch (...) {
        fonts.by_struct.erase(entry.info); // both tables know it, or neither
        throw;
    }
}

void release_font(LayerState& state, Font id) {
    FontRegistry& fonts = registry(state);
    const auto it = fonts.entries.find(id);
    if (it != fonts.entries.end()) {
        // This must come before destroy, which nulls `info`: the erase would then miss the key and
        // leave a freed address in the table.
        fonts.by_struct.erase(it->second.info);
        destroy(it->second);
        fonts.entries.erase(it);
    }
}

} // namespace tarn::xlayer
