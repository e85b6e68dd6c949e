// XLoadQueryFont, XFreeFont and XTextWidth: X font names mapped on to two
// platform faces, measured on a memory DC of their own.
#include "display/layer_state.h"
#include "display/lock.h"
#include "display/utf8_to_utf16.h"
#include "display/x_errors.h"
#include "fonts/font_name.h"
#include "fonts/font_registry.h"

#include <algorithm>
#include <climits>
#include <memory>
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

XCharStruct bounds(int width, const TEXTMETRICW& text) {
    XCharStruct c{};
    c.width = width;
    c.ascent = text.tmAscent;
    c.descent = text.tmDescent;
    return c;
}

int32_t clamp_to_int(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

} // namespace tarn::xlayer

using namespace tarn::xlayer;

XFontStruct* XLoadQueryFont(Display*, const char* name) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    FontRequest request = parse_font_name(name);
    HFONT font =
        CreateFontW(request.height, 0, 0, 0, request.weight, request.italic, FALSE, FALSE,
                    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                    pitch_and_family(request.face), face_name(request.face));
    if (!font) {
        return nullptr;
    }
    Metrics metrics;
    if (!measure(font, metrics)) {
        DeleteObject(font); // no metrics to report: the load fails, no id is used
        return nullptr;
    }
    bool fixed = request.face == FontFace::fixed_pitch;
    auto info = std::make_unique<XFontStruct>();
    *info = XFontStruct{};
    info->fid = state.process_part<FontIds>().next++;
    info->min_char_or_byte2 = 32;
    info->max_char_or_byte2 = 255;
    info->min_bounds = bounds(fixed ? metrics.m.cx : metrics.text.tmAveCharWidth, metrics.text);
    info->max_bounds = bounds(fixed ? metrics.m.cx : metrics.text.tmMaxCharWidth, metrics.text);
    info->ascent = metrics.text.tmAscent;
    info->descent = metrics.text.tmDescent;
    XFontStruct* result = info.release();
    add_font(state, FontEntry{font, result});
    return result;
}

int XFreeFont(Display*, XFontStruct* font_struct) {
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
}

int XTextWidth(XFontStruct* font_struct, const char* string, int count) {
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
    if (!measuring.dc() ||
        !GetTextExtentPoint32W(measuring.dc(), text.data(), static_cast<int>(text.size()), &size)) {
        return estimate;
    }
    return size.cx;
}
