#include "fonts/font_registry.h"

namespace tarn::xlayer {

namespace {

void destroy(FontEntry& entry) {
    if (entry.font != nullptr) {
        DeleteObject(entry.font);
    }
    delete entry.info;
    entry = {};
}

} // namespace

std::map<Font, FontEntry>& font_registry() {
    static auto* registry = new std::map<Font, FontEntry>;
    return *registry;
}

void release_font(Font id) {
    auto& registry = font_registry();
    const auto it = registry.find(id);
    if (it != registry.end()) {
        destroy(it->second);
        registry.erase(it);
    }
}

void release_all_fonts() {
    for (auto& [id, entry] : font_registry()) {
        destroy(entry);
    }
    font_registry().clear();
}

} // namespace tarn::xlayer
