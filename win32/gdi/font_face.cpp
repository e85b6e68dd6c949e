/*
 * Turns a font request into a rendered face in two stages: fontconfig picks a file and its
 * synthetic styles, then FreeType opens that file and a pixel size is worked out from it. map_font
 * drives both stages and reuses an earlier face when file, styles, size, weight and italic all
 * agree. Glyph measurements and glyph images are made on demand afterwards and kept in the face.
 * Each FreeType face has a single current size and a single glyph slot, so the size must be
 * settled before anything is measured, and slot contents must be copied out before the next load.
 */
#include "gdi/font_face.h"

#include "gdi/state.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace tarn::gdi {
namespace {

constexpr int default_cell_height = 16;

std::string utf8_from_utf16(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            // Joins a surrogate pair, and the ++i consumes its low half. D83D DE00 gives 0x10000 +
            // (0x3D << 10) + 0x200 = U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xD800 && c < 0xE000) {
            // A surrogate without its partner becomes the replacement character, which keeps the
            // output valid UTF-8.
            c = 0xFFFD;
        }
        // The lead byte carries the high bits and each following byte six more: U+20AC takes the
        // three-byte branch and becomes E2 82 AC.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The generic fontconfig family standing for a pitch and family request.
const char* generic_family(int pitch_and_family) {
    // The pitch sits in the low two bits and is tested first, so it outranks the family:
    // FIXED_PITCH with FF_ROMAN still gives monospace.
    if ((pitch_and_family & 0x3) == FIXED_PITCH) {
        return "monospace";
    }
    switch (pitch_and_family & 0xF0) {
    case FF_MODERN:
        return "monospace";
    case FF_ROMAN:
        return "serif";
    case FF_SCRIPT:
        return "cursive";
    case FF_DECORATIVE:
        return "fantasy";
    default:
        return "sans-serif";
    }
}

// What fontconfig chose for a request. The matrix is in FreeType's 16.16 fixed point, where
// 0x10000 is 1.0, so the default is the identity.
struct Match {
    std::string file;
    int index = 0;
    bool embolden = false;
    bool has_matrix = false;
    FT_Matrix matrix{0x10000, 0, 0, 0x10000};
    bool monospace = false;

    // Returns references into this Match, so it must not outlive it. The order has to follow the
    // leading fields of FaceKey, which copies the values when map_font builds its key.
    auto key() const {
        return std::tie(file, index, embolden, has_matrix, matrix.xx, matrix.xy, matrix.yx,
                        matrix.yy);
    }
};

static_assert(std::is_same_v<FT_Fixed, long>, "FaceKey holds FreeType's fixed-point numbers");

// Sets `started` before trying, so a failed start is not repeated: later calls get the same record
// with `ready` false. FreeType is initialised only if fontconfig gave a configuration.
FontLibrary& started_library(const GdiLock& lock) {
    FontLibrary& lib = gdi_state(lock).fonts;
    if (!lib.started) {
        lib.started = true;
        lib.config = FcInitLoadConfigAndFonts();
        lib.ready = lib.config && FT_Init_FreeType(&lib.freetype) == 0;
    }
    return lib;
}

// Builds a fontconfig pattern from the request, lets the configuration's rules edit it, and copies
// the best match into `out`. Returns false if the libraries did not start, nothing matched or the
// match names no file.
bool find_match(const GdiLock& lock, const FontRequest& request, Match& out) {
    FontLibrary& lib = started_library(lock);
    if (!lib.ready) {
        return false;
    }
    FcPattern* pattern = FcPatternCreate();
    std::string face = utf8_from_utf16(request.face_name);
    if (!face.empty()) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    }
    // Added after the requested name because fontconfig prefers earlier families: the generic one
    // decides only when the named face is not available.
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(generic_family(request.pitch_and_family)));
    // A weight of 0 expresses no preference and is left out. Others are converted, as fontconfig
    // has its own scale: 400 becomes 80 and 700 becomes 200.
    if (request.weight > 0) {
        FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(request.weight));
    }
    FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if ((request.pitch_and_family & 0x3) == FIXED_PITCH) {
        FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
    }
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions have to run before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(lib.config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(lib.config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) {
        return false;
    }
    FcChar8* file = nullptr;
    bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
    if (found) {
        // The string belongs to `match`, so it is copied before the pattern is destroyed below.
        out.file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &out.index);
        FcBool embolden = FcFalse;
        FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
        out.embolden = embolden;
        FcMatrix* matrix = nullptr;
        if (FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix) {
            out.has_matrix = true;
            // Converts to 16.16 fixed point: a slant of 0.2 becomes 13107.
            out.matrix.xx = static_cast<FT_Fixed>(std::lround(matrix->xx * 65536));
            out.matrix.xy = static_cast<FT_Fixed>(std::lround(matrix->xy * 65536));
            out.matrix.yx = static_cast<FT_Fixed>(std::lround(matrix->yx * 65536));
            out.matrix.yy = static_cast<FT_Fixed>(std::lround(matrix->yy * 65536));
        }
        int spacing = 0;
        // The comparison also takes in character-cell fonts, whose spacing value is above FC_MONO.
        out.monospace = FcPatternGetInteger(match, FC_SPACING, 0, &spacing) == FcResultMatch &&
                        spacing >= FC_MONO;
    }
    FcPatternDestroy(match);
    return found;
}

// One sized FreeType face with its glyph caches. It takes over the FT_Face it is given.
class FreeTypeFace final : public FontFace {
public:
    FreeTypeFace(FT_Face face, const Match& match, const FontRequest& request, int ppem)
        : face_(face), embolden_(match.embolden) {
        // pixels_per_em leaves the face at the last size it tried, so the chosen size is set again
        // here. Size and transform must both be in place before compute_metrics, which loads
        // glyphs.
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(ppem));
        if (match.has_matrix) {
            FT_Matrix matrix = match.matrix;
            FT_Set_Transform(face_, &matrix, nullptr);
        }
        cache_ = pixman_glyph_cache_create();
        compute_metrics(match, request, ppem);
    }

    const FontMetrics& metrics() const override { return metrics_; }
    pixman_glyph_cache_t* glyph_cache() override { return cache_; }

    GlyphInfo glyph(char32_t code) override {
        // Codes below 256 are answered from a flat array with a flag for each entry; the rest go
        // through a hash map. Either way a code is loaded once, failures included.
        if (code < latin.size()) {
            if (!latin_known[code]) {
                latin[code] = load(code);
                latin_known[code] = true;
            }
            return latin[code];
        }
        auto it = others.find(code);
        if (it == others.end()) {
            it = others.emplace(code, load(code)).first;
        }
        return it->second;
    }

    const void* pixman_glyph(uint32_t index) override {
        // Shifted by one so that glyph 0, the missing glyph, does not get a null key.
        void* key = reinterpret_cast<void*>(static_cast<uintptr_t>(index) + 1);
        if (const void* glyph = pixman_glyph_cache_lookup(cache_, this, key)) {
            return glyph;
        }
        // pixman accepts an insertion only while the cache is frozen, so the caller's freeze has
        // to come before this call as well as cover the use of its result.
        return render(index, key);
    }

private:
    // Replaces the contents of the face's glyph slot. Measuring and rendering both come through
    // here, so the advance and the drawn shape get the same emboldening.
    bool load_slot(uint32_t index) {
        if (FT_Load_Glyph(face_, index, FT_LOAD_TARGET_NORMAL) != 0) {
            return false;
        }
        if (embolden_) {
            FT_GlyphSlot_Embolden(face_->glyph);
        }
        return true;
    }

    GlyphInfo load(char32_t code) {
        GlyphInfo info;
        info.index = FT_Get_Char_Index(face_, code);
        if (!load_slot(info.index)) {
            // A glyph that fails to load keeps an advance of 0 and counts as having nothing to
            // draw.
            info.blank = true;
            return info;
        }
        FT_GlyphSlot slot = face_->glyph;
        // Rounds from 1/64 pixel to the nearest pixel: 480 (7.5 pixels) gives 512 >> 6 = 8.
        info.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        info.blank = slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points == 0;
        return info;
    }

    const void* render(uint32_t index, void* key) {
        // These defaults describe one transparent pixel. A glyph that is empty or can't be
        // rendered is cached in that form, so it is not rendered again at each use.
        int width = 1, rows = 1, left = 0, top = 0;
        const unsigned char* buffer = nullptr;
        int pitch = 0;
        if (load_slot(index) && FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) == 0 &&
            face_->glyph->bitmap.width > 0 && face_->glyph->bitmap.rows > 0 &&
            face_->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const FT_Bitmap& bitmap = face_->glyph->bitmap;
            width = static_cast<int>(bitmap.width);
            rows = static_cast<int>(bitmap.rows);
            left = face_->glyph->bitmap_left;
            top = face_->glyph->bitmap_top;
            buffer = bitmap.buffer;
            pitch = bitmap.pitch;
        }
        // With no bits supplied, pixman allocates zeroed storage and picks its own stride, which
        // is why the rows are copied one at a time below.
        pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8, width, rows, nullptr, 0);
        if (!image) {
            return nullptr;
        }
        if (buffer) {
            auto* data = reinterpret_cast<uint8_t*>(pixman_image_get_data(image));
            int stride = pixman_image_get_stride(image);
            for (int y = 0; y < rows; ++y) {
                // A negative pitch means the rows are stored bottom first: with 3 rows and a pitch
                // of -8, the top row is read at offset 16.
                const unsigned char* src =
                    pitch >= 0 ? buffer + y * pitch : buffer + (rows - 1 - y) * -pitch;
                std::copy_n(src, width, data + static_cast<ptrdiff_t>(y) * stride);
            }
        }
        // pixman wants the pen origin's position inside the image, while FreeType gives the
        // image's offset from the pen. With left 2 and top 9 the origin is (-2, 9), so a pen at
        // (100, 50) puts the image's corner at (102, 41).
        const void* glyph = pixman_glyph_cache_insert(cache_, this, key, -left, top, image);
        // The cache does not depend on this image after the insertion, so the reference is dropped
        // whether or not it succeeded.
        pixman_image_unref(image);
        return glyph;
    }

    void compute_metrics(const Match& match, const FontRequest& request, int ppem) {
        const FT_Size_Metrics& size = face_->size->metrics;
        // Sizes are in 1/64 pixel and the descender is negative below the baseline. An ascender of
        // 912 (14.25) gives 15 and a descender of -224 (-3.5) gives 4, a cell of 19; at 16 pixels
        // per em the internal leading is 3. cell_height_at must round in the same way.
        metrics_.ascent = static_cast<int>((size.ascender + 63) >> 6);
        metrics_.descent = static_cast<int>((-size.descender + 63) >> 6);
        int cell = metrics_.ascent + metrics_.descent;
        metrics_.internal_leading = cell > ppem ? cell - ppem : 0;
        int line = static_cast<int>((size.height + 32) >> 6);
        metrics_.external_leading = line > cell ? line - cell : 0;
        metrics_.maximum_width = static_cast<int>((size.max_advance + 63) >> 6);
        metrics_.fixed_pitch = FT_IS_FIXED_WIDTH(face_) || match.monospace;
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        // A weight class of 0 is treated like a missing OS/2 table.
        metrics_.weight = os2 && os2->usWeightClass ? os2->usWeightClass : FW_NORMAL;
        if (match.embolden && metrics_.weight < FW_BOLD) {
            metrics_.weight = FW_BOLD;
        }
        metrics_.italic = request.italic || (face_->style_flags & FT_STYLE_FLAG_ITALIC);
        if (metrics_.fixed_pitch) {
            metrics_.average_width = glyph(U'M').advance;
            metrics_.family = FF_MODERN;
        } else {
            // x_scale takes font units to 1/64 pixel: at 16 pixels per em and 2048 units per em,
            // an average of 1024 units becomes 512, or 8 pixels. Without a usable table value the
            // advance of 'x' stands in.
            metrics_.average_width =
                os2 && os2->xAvgCharWidth > 0
                    ? static_cast<int>((FT_MulFix(os2->xAvgCharWidth, size.x_scale) + 32) >> 6)
                    : glyph(U'x').advance;
            int family = request.pitch_and_family & 0xF0;
            // FF_MODERN stands for fixed pitch, so a proportional face reports FF_SWISS instead,
            // as it does when no family was asked for.
            metrics_.family = family && family != FF_MODERN ? family : FF_SWISS;
        }
        // The average can come from a measured, possibly emboldened glyph, while the maximum comes
        // from the font's own figures, so the order of the two is enforced here.
        if (metrics_.maximum_width < metrics_.average_width) {
            metrics_.maximum_width = metrics_.average_width;
        }
    }

    FT_Face face_;
    bool embolden_;
    pixman_glyph_cache_t* cache_ = nullptr;
    FontMetrics metrics_;
    std::array<GlyphInfo, 256> latin{};
    std::array<bool, 256> latin_known{};
    std::unordered_map<char32_t, GlyphInfo> others;
};

// The cell height (ascent + descent, each rounded up as the metrics are) of
// the face at `ppem` pixels per em.
int cell_height_at(FT_Face face, int ppem) {
    // Changes the face's current size as a side effect. A size that can't be set reports the
    // largest int, so the searches in pixels_per_em treat it as too tall.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem)) != 0) {
        return std::numeric_limits<int>::max();
    }
    const FT_Size_Metrics& size = face->size->metrics;
    return static_cast<int>((size.ascender + 63) >> 6) +
           static_cast<int>((-size.descender + 63) >> 6);
}

// A negative height is the character height (the em) in pixels; a positive
// one is the cell height, and 0 asks for the default cell.
int pixels_per_em(FT_Face face, int height) {
    if (height < 0) {
        // The smallest int has no positive counterpart, so it is mapped to the largest one instead
        // of being negated.
        return height == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max()
                                                         : -height;
    }
    int cell = height > 0 ? height : default_cell_height;
    int units = face->ascender - face->descender;
    if (units <= 0) {
        return cell;
    }
    // With ascender 1900, descender -500 and 2048 units per em, a cell of 16 gives 13.65, so the
    // estimate is 14. Rounded up, sizes 14 and 13 both need 13 + 4 = 17 pixels, while 12 needs 12
    // + 3 = 15, so the search ends at 12.
    int ppem =
        static_cast<int>(std::lround(static_cast<double>(cell) * face->units_per_EM / units));
    ppem = std::max(ppem, 1);
    if (!FT_IS_SCALABLE(face)) {
        return ppem;
    }
    // Rounding each of ascent and descent up can make the estimate's cell a
    // pixel or two taller than asked: take the largest size whose cell fits.
    for (int step = 0; step < 64 && ppem > 1 && cell_height_at(face, ppem) > cell; ++step) {
        --ppem;
    }
    // The estimate may also fall short, so larger sizes are tried while their cell still fits. The
    // step limit bounds both loops whatever metrics the font reports.
    for (int step = 0; step < 64 && cell_height_at(face, ppem + 1) <= cell; ++step) {
        ++ppem;
    }
    return ppem;
}

} // namespace

std::shared_ptr<FontFace> map_font(const GdiLock& lock, const FontRequest& request) {
    Match match;
    if (!find_match(lock, request, match)) {
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(started_library(lock).freetype, match.file.c_str(), match.index, &face) != 0) {
        return nullptr;
    }
    // The key needs the pixel size, which depends on the face's design metrics, so the file is
    // opened even when the cache already has the answer. Heights that lead to the same size, such
    // as -12 and the cell of 16 traced above, can then share one face.
    int ppem = pixels_per_em(face, request.height);
    FaceKey key =
        std::tuple_cat(match.key(), std::make_tuple(ppem, request.weight, request.italic));
    auto& cache = gdi_state(lock).fonts.faces;
    auto it = cache.find(key);
    if (it != cache.end()) {
        // The cached object has its own FT_Face, so the one just opened is closed.
        FT_Done_Face(face);
        return it->second;
    }
    auto made = std::make_shared<FreeTypeFace>(face, match, request, ppem);
    cache.emplace(key, made);
    return made;
}

} // namespace tarn::gdi
