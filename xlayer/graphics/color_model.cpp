#include "graphics/color_model.h"

#include <map>
#include <string_view>

namespace tarn::xlayer {

std::optional<uint32_t> named_color(const char* name) {
    if (!name) {
        return std::nullopt;
    }
    // Built on the first call; a function-local static is initialised once
    // even when several threads arrive together.
    static const std::map<std::string_view, uint32_t> named_colors{
        {"black", 0x000000}, {"white", 0xFFFFFF},  {"red", 0xFF0000},    {"green", 0x00FF00},
        {"blue", 0x0000FF},  {"yellow", 0xFFFF00}, {"cyan", 0x00FFFF},   {"magenta", 0xFF00FF},
        {"gray", 0x808080},  {"grey", 0x808080},   {"orange", 0xFFA500}, {"purple", 0x800080},
    };
    auto found = named_colors.find(std::string_view(name));
    if (found == named_colors.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace tarn::xlayer
