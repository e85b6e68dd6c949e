// Installed fonts found through fontconfig and rendered with FreeType.
//
// A FontFace is one font file at one pixel size with its synthetic styles;
// faces are shared by every HFONT asking for the same thing and live until
// the process ends, together with their glyph caches.
#pragma once

#include "gdi/lock.h"
#include "gdi/objects.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

// fontconfig's and FreeType's own names for their library records.
struct _FcConfig;
struct FT_LibraryRec_;

namespace tarn::gdi {

struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int internal_leading = 0;
    int external_leading = 0;
    int average_width = 0;
    int maximum_width = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    bool fixed_pitch = false;
    int family = FF_DONTCARE; // FF_* bits
};

struct GlyphInfo {
    uint32_t index = 0; // FreeType glyph index; 0 is the missing glyph
    int advance = 0;    // in whole pixels
    bool blank = false; // nothing to draw (spaces)
};

class FontFace {
public:
    virtual ~FontFace() = default;
    virtual const FontMetrics& metrics() const = 0;
    virtual GlyphInfo glyph(char32_t code) = 0;
    // The glyph in pixman's glyph cache, rendered on first use. Callers hold
    // `glyph_cache()` frozen while they use the result.
    virtual const void* pixman_glyph(uint32_t index) = 0;
    virtual pixman_glyph_cache_t* glyph_cache() = 0;
};

// The installed font that best serves `request`, or null when fontconfig
// knows no font at all.
std::shared_ptr<FontFace> map_font(const GdiLock& lock, const FontRequest& request);

// Which face a request resolved to: the match's file, index, synthetic
// emboldening and matrix (xx, xy, yx, yy), then the pixel size, weight and
// italic of the request.
using FaceKey = std::tuple<std::string, int, bool, bool, long, long, long, long, int, int, bool>;

// fontconfig and FreeType, started on first use, and the faces made so far,
// part of GDI's state (gdi/state.h). Nothing here is ever freed.
struct FontLibrary {
    bool started = false;
    bool ready = false; // both started without error
    ::_FcConfig* config = nullptr;
    ::FT_LibraryRec_* freetype = nullptr;
    std::map<FaceKey, std::shared_ptr<FontFace>> faces;
};

} // namespace tarn::gdi
