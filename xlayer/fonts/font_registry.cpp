#include "fonts/font_registry.h"

#include "display/layer_state.h"

namespace tarn::xlayer {

namespace {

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
};

} // namespace

std::map<Font, FontEntry>& font_registry(LayerState& state) {
    return state.display_part<FontRegistry>().entries;
}

void release_font(LayerState& state, Font id) {
    auto& registry = font_registry(state);
    const auto it = registry.find(id);
    if (it != registry.end()) {
        destroy(it->second);
        registry.erase(it);
    }
}

} // namespace tarn::xlayer
