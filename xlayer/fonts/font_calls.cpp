// XLoadQueryFont, XFreeFont and XTextWidth: X font names mapped on to two
// platform faces, measured on a memory DC of their own. A name whose cell
// X defines (font_cell.h) gets that cell: the largest size of the fixed
// face whose advance fits the cell's width, reported with the cell's
// ascent and descent, so that text takes the room it takes on X.
#include "display/boundary.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "display/utf8_to_utf16.h"
#include "display/x_errors.h"
#include "fonts/font_cell.h"
#include "fonts/font_name.h"
#include "fonts/font_registry.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <string>

namespace tarn::xlayer {
namespace {

// Ids count up from 1 for the life of the process and are never reused.
struct FontIds {
    Font next = 1;
};

struct Metrics {
    TEXTMETRICW text{};
    SIZE m{};
};

// A memory DC of its own with `font` selected, released on every way out.
class MeasuringDc {
public:
    explicit MeasuringDc(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
        if (dc_) {
            previous_ = SelectObject(dc_, font);
        }
    }
    ~MeasuringDc() {
        if (dc_) {
            if (previous_) {
                SelectObject(dc_, previous_);
            }
            DeleteDC(dc_);
        }
    }
    MeasuringDc(const MeasuringDc&) = delete;
    MeasuringDc& operator=(const MeasuringDc&) = delete;

    // Null when the DC could not be made or would not take the font.
    HDC dc() const { return previous_ ? dc_ : nullptr; }

private:
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
};

bool measure(HFONT font, Metrics& out) {
    MeasuringDc measuring(font);
    return measuring.dc() && GetTextMetricsW(measuring.dc(), &out.text) &&
           GetTextExtentPoint32W(measuring.dc(), u"M", 1, &out.m);
}

XCharStruct bounds(int width, int ascent, int descent) {
    XCharStruct c{};
    c.width = static_cast<short>(width);
    c.ascent = static_cast<short>(ascent);
    c.descent = static_cast<short>(descent);
    return c;
}

HFONT create_font(const FontRequest& request, int32_t height) {
    return CreateFontW(height, 0, 0, 0, request.weight, request.italic, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                       pitch_and_family(request.face), face_name(request.face));
}

// The largest character height, at most the cell's, whose advance fits the
// cell's width (the smallest size tried when none does), with its metrics.
// Null when no size can be made or measured.
HFONT font_for_cell(const FontRequest& request, const FontCell& cell, Metrics& out) {
    int32_t largest = cell.ascent + cell.descent;
    HFONT chosen = nullptr;
    for (int32_t height = largest; height >= 1; --height) {
        HFONT font = create_font(request, -height);
        Metrics metrics;
        if (!font || !measure(font, metrics)) {
            if (font) {
                DeleteObject(font);
            }
            continue;
        }
        if (chosen) {
            DeleteObject(chosen);
        }
        chosen = font;
        out = metrics;
        if (metrics.m.cx <= cell.width) {
            break;
        }
    }
    return chosen;
}

int32_t clamp_to_int(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

} // namespace tarn::xlayer

using namespace tarn::xlayer;

XFontStruct* XLoadQueryFont(Display*, const char* name) noexcept {
    return boundary(nullptr, [&]() -> XFontStruct* {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        FontRequest request = parse_font_name(name);
        std::optional<FontCell> cell = requested_cell(name);
        HFONT font = nullptr;
        Metrics metrics;
        if (cell) {
            request.face = FontFace::fixed_pitch;
            font = font_for_cell(request, *cell, metrics);
        } else if ((font = create_font(request, request.height))) {
            if (!measure(font, metrics)) {
                DeleteObject(font); // no metrics to report: the load fails, no id is used
                font = nullptr;
            }
        }
        if (!font) {
            return nullptr;
        }
        // The font goes again unless the table takes it.
        struct Unless {
            HFONT font;
            ~Unless() {
                if (font) {
                    DeleteObject(font);
                }
            }
        } unless_added{font};
        bool fixed = request.face == FontFace::fixed_pitch;
        auto info = std::make_unique<XFontStruct>();
        *info = XFontStruct{};
        info->fid = state.process_part<FontIds>().next++;
        info->min_char_or_byte2 = 32;
        info->max_char_or_byte2 = 255;
        info->ascent = cell ? cell->ascent : metrics.text.tmAscent;
        info->descent = cell ? cell->descent : metrics.text.tmDescent;
        int min_width = fixed ? metrics.m.cx : metrics.text.tmAveCharWidth;
        int max_width = fixed ? metrics.m.cx : metrics.text.tmMaxCharWidth;
        info->min_bounds = bounds(min_width, info->ascent, info->descent);
        info->max_bounds = bounds(max_width, info->ascent, info->descent);
        add_font(state, FontEntry{font, info.get()});
        unless_added.font = nullptr;
        return info.release();
    });
}

int XFreeFont(Display*, XFontStruct* font_struct) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        const XRequest request(state, request::close_font);
        const FontEntry* entry = find_font_struct(state, font_struct);
        if (!entry) {
            // A structure not (or no longer) loaded is never read, so its id is
            // not known.
            request.fail(BadFont, 0);
            return 0;
        }
        release_font(state, entry->info->fid);
        return 1;
    });
}

int XTextWidth(XFontStruct* font_struct, const char* string, int count) noexcept {
    return boundary(0, [&]() -> int {
        if (!string || count <= 0) {
            return 0;
        }
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        const FontEntry* entry = find_font_struct(state, font_struct);
        if (!entry) {
            return 0; // not a loaded font: nothing of it is read
        }
        int32_t estimate = clamp_to_int(int64_t{count} * entry->info->max_bounds.width);
        std::u16string text = utf8_to_utf16(string, static_cast<size_t>(count));
        MeasuringDc measuring(entry->font);
        SIZE size{};
        if (!measuring.dc() || !GetTextExtentPoint32W(measuring.dc(), text.data(),
                                                      static_cast<int>(text.size()), &size)) {
            return estimate;
        }
        return size.cx;
    });
}
