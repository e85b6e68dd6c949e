// Fonts and text: CreateFontW, metrics, extents and TextOutW.
#include "gdi/batch.h"
#include "gdi/dc.h"
#include "gdi/font_face.h"
#include "gdi/raster/pixel_ops.h"
#include "gdi/state.h"
#include "kernel/boundary.h"

#include <vector>

using tarn::win32::boundary;

namespace tarn::gdi {
namespace {

// Reads one character and moves i past it, by two units for a surrogate pair and by one otherwise.
// D83D DE00 becomes 0x10000 + 0xF400 + 0x200 = 0x1F600. An unpaired surrogate is returned as it
// stands. i must be below count on entry.
char32_t next_code(LPCWSTR text, int count, int& i) {
    char32_t c = text[i++];
    // The test of i against count comes before the second read, as the string need not have a
    // terminator to stop at.
    if (c >= 0xD800 && c < 0xDC00 && i < count && text[i] >= 0xDC00 && text[i] < 0xE000) {
        return 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
    }
    return c;
}

// Advances of every character; glyph positions only when `with_glyphs`.
void lay_out(FontFace& face, LPCWSTR text, int count, bool with_glyphs, TextLayout& out) {
    out.width = 0;
    // Clearing keeps the vectors' capacity, so the shared scratch layout seldom has to allocate
    // again.
    out.glyphs.clear();
    out.indices.clear();
    for (int i = 0; i < count;) {
        GlyphInfo info = face.glyph(next_code(text, count, i));
        // Blank characters move the pen but leave no entry. With advances 7, 4 and 7, "a b" gives
        // glyphs at 0 and 11 and a width of 18.
        if (with_glyphs && !info.blank) {
            // The null glyph pointer is filled in by draw_glyphs, which finds the glyph through
            // the index at the same place in the other vector.
            out.glyphs.push_back(pixman_glyph_t{out.width, 0, nullptr});
            out.indices.push_back(info.index);
        }
        out.width += info.advance;
    }
}

// The cached image stays owned by GDI's state: callers must not unref it, and it lasts only until
// a call with another colour replaces it.
pixman_image_t* solid_image(const GdiLock& lock, uint32_t pixel) {
    pixman_image_t*& image = gdi_state(lock).text.solid;
    uint32_t& image_pixel = gdi_state(lock).text.solid_pixel;
    if (!image || image_pixel != pixel) {
        if (image) {
            pixman_image_unref(image);
        }
        // Multiplying by 0x101 repeats the byte, so that 0x80 becomes 0x8080 and 0xFF becomes the
        // full 0xFFFF that pixman's 16-bit channels expect.
        auto channel = [](uint32_t v) { return static_cast<uint16_t>(v * 0x101); };
        pixman_color_t color{channel((pixel >> 16) & 0xFF), channel((pixel >> 8) & 0xFF),
                             channel(pixel & 0xFF), 0xFFFF};
        image = pixman_image_create_solid_fill(&color);
        image_pixel = pixel;
    }
    return image;
}

// The pixels of `area` (within the bitmap) before the glyphs are blended in.
struct Saved {
    pixman_box32_t box{0, 0, 0, 0};
    std::vector<uint32_t> pixels;
};

// Glyph extents may hang over the bitmap's edge, so only the part inside it is read. The rows are
// stored end to end without gaps, in the order settle_top_bytes walks them.
Saved save_pixels(const Surface& s, const pixman_box32_t& area) {
    Saved saved;
    if (!intersect(area, pixman_box32_t{0, 0, s.width, s.height}, saved.box)) {
        return saved;
    }
    for (int y = saved.box.y1; y < saved.box.y2; ++y) {
        saved.pixels.insert(saved.pixels.end(), s.row(y) + saved.box.x1, s.row(y) + saved.box.x2);
    }
    return saved;
}

// Glyph compositing stores an alpha into the top byte of every pixel it
// passes over. Text writes colours: a pixel the glyphs changed gets a zero top
// byte, and every other pixel gets its old value back.
void settle_top_bytes(const Surface& s, const Saved& saved) {
    const uint32_t* old = saved.pixels.data();
    for (int y = saved.box.y1; y < saved.box.y2; ++y) {
        uint32_t* row = s.row(y);
        for (int x = saved.box.x1; x < saved.box.x2; ++x, ++old) {
            // Only a difference within pixel_mask counts as a change. An old 0x80FFFFFF that
            // compositing left as 0xFFFFFFFF is put back, while a new 0xFF102030 is stored as
            // 0x00102030.
            row[x] = ((row[x] ^ *old) & pixel_mask) ? row[x] & pixel_mask : *old;
        }
    }
}

void draw_glyphs(const GdiLock& lock, DcObject& dc, FontFace& face, TextLayout& layout, int left,
                 int baseline) {
    pixman_glyph_cache_t* cache = face.glyph_cache();
    // While the cache is frozen pixman evicts nothing, so the glyph pointers gathered below stay
    // valid until the thaw, which must come after the compositing.
    pixman_glyph_cache_freeze(cache);
    size_t n = 0;
    for (size_t i = 0; i < layout.glyphs.size(); ++i) {
        const void* glyph = face.pixman_glyph(layout.indices[i]);
        if (glyph) {
            // Moves the glyph from text-relative to device coordinates and closes the gaps left by
            // glyphs without an image. n never passes i, so no unread entry is overwritten.
            // Afterwards glyphs and indices no longer match up; the next lay_out rebuilds both.
            layout.glyphs[n] = pixman_glyph_t{layout.glyphs[i].x + left, baseline, glyph};
            ++n;
        }
    }
    if (n > 0) {
        pixman_box32_t extents;
        pixman_glyph_get_extents(cache, static_cast<int>(n), layout.glyphs.data(), &extents);
        // Blending depends on the pixels already there, hence target_within and not the
        // target_overwriting that the background fill uses. Extents must be known first, as they
        // can differ from the layout's box.
        BitmapObject& target = dc.target_within(extents);
        pixman_image_t* dest = target.image;
        Saved saved = save_pixels(target.surface, extents);
        const auto& boxes = dc.clip_boxes();
        bool clipped = dc.has_clip || dc.has_system_clip;
        if (clipped) {
            pixman_region32_t region;
            // pixman copies the region into the image, so it can be released as soon as it is set.
            pixman_region32_init_rects(&region, boxes.data(), static_cast<int>(boxes.size()));
            pixman_image_set_clip_region32(dest, &region);
            pixman_region32_fini(&region);
        }
        pixman_composite_glyphs_no_mask(
            PIXMAN_OP_OVER, solid_image(lock, pixel_from_colorref(dc.text_color)), dest, 0, 0, 0, 0,
            cache, static_cast<int>(n), layout.glyphs.data());
        if (clipped) {
            // The image belongs to the bitmap and outlives this call; a clip left on it would
            // limit later drawing as well.
            pixman_image_set_clip_region32(dest, nullptr);
        }
        // Must follow the compositing. The saved area ignores the clip, which does no harm:
        // clipped pixels are unchanged and get their old value again.
        settle_top_bytes(target.surface, saved);
    }
    pixman_glyph_cache_thaw(cache);
}

} // namespace
} // namespace tarn::gdi

using namespace tarn::gdi;

// Parameters whose names are commented out have no effect on the font. A request that map_font
// cannot satisfy fails here, so a font made by this call always has a face when it is inserted.
HFONT WINAPI CreateFontW(int cHeight, int /*cWidth*/, int /*cEscapement*/, int /*cOrientation*/,
                         int cWeight, DWORD bItalic, DWORD /*bUnderline*/, DWORD /*bStrikeOut*/,
                         DWORD /*iCharSet*/, DWORD /*iOutPrecision*/, DWORD /*iClipPrecision*/,
                         DWORD /*iQuality*/, DWORD iPitchAndFamily, LPCWSTR pszFaceName) noexcept {
    return boundary(nullptr, [&]() -> HFONT {
        GdiLock lock;
        auto font = std::make_unique<FontObject>(ObjectKind::font, Lifetime::counted);
        font->request.height = cHeight;
        font->request.weight = cWeight;
        font->request.italic = bItalic != 0;
        font->request.pitch_and_family = static_cast<int>(iPitchAndFamily & 0xFF);
        if (pszFaceName) {
            // Stops at the terminator or after LF_FACESIZE units, whichever comes first. A null
            // name leaves the request's face name as it was constructed.
            for (int i = 0; i < LF_FACESIZE && pszFaceName[i]; ++i) {
                font->request.face_name += pszFaceName[i];
            }
        }
        font->face = map_font(lock, font->request);
        if (!font->face) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return nullptr;
        }
        return static_cast<HFONT>(insert_object(lock, std::move(font)));
    });
}

BOOL WINAPI GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        GdiLock lock;
        DcObject* dc = find<DcObject>(hdc);
        if (!dc) {
            return FALSE;
        }
        FontObject* font = current_font(lock, *dc);
        if (!lptm || !font || !font->face) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        const FontMetrics& m = font->face->metrics();
        *lptm = TEXTMETRICW{};
        lptm->tmAscent = m.ascent;
        lptm->tmDescent = m.descent;
        // The same sum that GetTextExtentPoint32W reports as the height, so line spacing and
        // measured text agree.
        lptm->tmHeight = m.ascent + m.descent;
        lptm->tmInternalLeading = m.internal_leading;
        lptm->tmExternalLeading = m.external_leading;
        lptm->tmAveCharWidth = m.average_width;
        lptm->tmMaxCharWidth = m.maximum_width;
        lptm->tmWeight = m.weight;
        lptm->tmDigitizedAspectX = 96;
        lptm->tmDigitizedAspectY = 96;
        lptm->tmFirstChar = 0x20;
        lptm->tmLastChar = 0xFFFC;
        lptm->tmDefaultChar = 0x1F;
        lptm->tmBreakChar = 0x20;
        lptm->tmItalic = m.italic ? 1 : 0;
        // The flag's sense is the reverse of its name: in Windows, TMPF_FIXED_PITCH is set for
        // fonts of variable pitch.
        lptm->tmPitchAndFamily = static_cast<BYTE>((m.fixed_pitch ? 0 : TMPF_FIXED_PITCH) |
                                                   TMPF_VECTOR | TMPF_TRUETYPE | m.family);
        lptm->tmCharSet = ANSI_CHARSET;
        return TRUE;
    });
}

BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        GdiLock lock;
        DcObject* dc = find<DcObject>(hdc);
        if (!dc) {
            return FALSE;
        }
        FontObject* font = current_font(lock, *dc);
        // A null string is accepted when c is 0; the result is then width 0 with the full line
        // height.
        if (!psizl || c < 0 || (c > 0 && !lpString) || !font || !font->face) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // One layout is shared by the text calls, so its contents hold only while the lock is held
        // and until the next lay_out.
        TextLayout& layout = gdi_state(lock).text.layout;
        lay_out(*font->face, lpString, c, false, layout);
        const FontMetrics& m = font->face->metrics();
        *psizl = SIZE{layout.width, m.ascent + m.descent};
        return TRUE;
    });
}

// Lays the string out first, because alignment, the background box and the new current position
// all need its width. The background is filled before the glyphs are blended over it.
BOOL WINAPI TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        GdiLock lock;
        DcObject* dc = find<DcObject>(hdc);
        if (!dc) {
            return FALSE;
        }
        FontObject* font = current_font(lock, *dc);
        if (c < 0 || (c > 0 && !lpString) || !font || !font->face) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        FontFace& face = *font->face;
        const FontMetrics& m = face.metrics();
        TextLayout& layout = gdi_state(lock).text.layout;
        lay_out(face, lpString, c, true, layout);
        // Glyphs are blended with the bits, so whatever is queued lands first.
        flush_bitmap(dc->bits());

        bool update_cp = dc->text_align & TA_UPDATECP;
        // With TA_UPDATECP the position kept in the DC replaces the caller's x and y altogether.
        if (update_cp) {
            x = dc->position.x;
            y = dc->position.y;
        }
        x = device_coordinate(x);
        y = device_coordinate(y);
        int left = x;
        // The alignment values share bits, TA_CENTER containing TA_RIGHT, so the field is masked
        // and compared whole. For x = 100 and a width of 40, left is 60 for right alignment and 80
        // for centred.
        switch (dc->text_align & TA_CENTER) {
        case TA_RIGHT:
            left = x - layout.width;
            break;
        case TA_CENTER:
            left = x - layout.width / 2;
            break;
        default:
            break;
        }
        // By default y is the top of the line. With y = 50, ascent 12 and descent 4, the baseline
        // is 62; TA_BASELINE gives 50 and TA_BOTTOM 46.
        int baseline = y + m.ascent;
        switch (dc->text_align & TA_BASELINE) {
        case TA_BASELINE:
            baseline = y;
            break;
        case TA_BOTTOM:
            baseline = y - m.descent;
            break;
        default:
            break;
        }
        if (update_cp) {
            // The position moves to the far end of the text, so the next string continues from
            // there; centred text leaves it alone.
            if ((dc->text_align & TA_CENTER) == TA_LEFT) {
                dc->position.x = x + layout.width;
            } else if ((dc->text_align & TA_CENTER) == TA_RIGHT) {
                dc->position.x = x - layout.width;
            }
        }
        // The box follows the layout width and the font's ascent and descent, not the ink, so
        // spaces get a background too.
        if (dc->bk_mode == OPAQUE && layout.width > 0) {
            pixman_box32_t box{left, baseline - m.ascent, left + layout.width,
                               baseline + m.descent};
            uint32_t pixel = pixel_from_colorref(dc->bk_color);
            const Surface& surface = dc->target_overwriting(box).surface;
            for (const auto& clip : dc->clip_boxes()) {
                pixman_box32_t part;
                if (intersect(box, clip, part)) {
                    fill_box(surface, part, pixel);
                }
            }
        }
        // Empty or blank text has no glyphs to blend, yet the background and position above have
        // been dealt with.
        if (!layout.glyphs.empty()) {
            draw_glyphs(lock, *dc, face, layout, left, baseline);
        }
        return TRUE;
    });
}
