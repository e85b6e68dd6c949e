// Font mapping, metrics, extents and TextOutW.
#include "canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <limits>

#include <cstdio>
#include <cstdlib>
#include <string>

using tarn::test::Canvas;
using tarn::test::RowOrder;

// Counts glyph renderings, to see the glyph cache at work.
extern "C" FT_Error __real_FT_Render_Glyph(FT_GlyphSlot slot, FT_Render_Mode mode);
namespace {
// Grows for the whole run and is not reset, so a test takes its value before drawing and checks
// the difference.
int renders = 0;
}
// The __wrap_ and __real_ names belong to the linker's --wrap option: calls to FT_Render_Glyph
// land here, and __real_FT_Render_Glyph reaches FreeType's own function. Both need C linkage,
// since the linker matches the plain symbol names.
extern "C" FT_Error __wrap_FT_Render_Glyph(FT_GlyphSlot slot, FT_Render_Mode mode) {
    ++renders;
    return __real_FT_Render_Glyph(slot, mode);
}

namespace {

constexpr uint32_t white = 0xFFFFFF;

// A negative height asks for a character height, a positive one for a cell height and 0 for the
// default. The width of 0 leaves the glyph widths to the font. The caller owns the handle and
// deletes it once it is no longer selected into a DC.
HFONT make_font(int height, int weight, DWORD pitch_and_family, const char16_t* face,
                bool italic = false) {
    return CreateFontW(height, 0, 0, 0, weight, italic, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, pitch_and_family,
                       face);
}

HFONT fixed_font(int height = -13) {
    return make_font(height, FW_NORMAL, FIXED_PITCH | FF_MODERN, u"Consolas");
}

HFONT proportional_font(int height = -13, int weight = FW_NORMAL) {
    return make_font(height, weight, VARIABLE_PITCH | FF_SWISS, u"Tahoma");
}

// Measures with the font selected into the DC at that moment, so call it before the old font goes
// back. If the call fails, the test is marked failed and the zeroed size gives 0.
int text_width(HDC dc, const char16_t* text) {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32W(
        dc, text, static_cast<int>(std::char_traits<char16_t>::length(text)), &size));
    return size.cx;
}

// The bounding box of the pixels that differ from `background`.
struct Ink {
    // The edges start inside out, so the first differing pixel sets all four. Right and bottom are
    // inclusive: a single pixel at (3, 4) gives 3, 4, 3, 4. With no ink, right stays -1 and pixels
    // 0.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1, pixels = 0;
};

Ink ink(Canvas& canvas, uint32_t background = white) {
    Ink box;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.at(x, y) != background) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
                ++box.pixels;
            }
        }
    }
    return box;
}

} // namespace

TEST(Fonts, FixedPitchFaceHasEqualWidths) {
    HFONT font = fixed_font();
    ASSERT_NE(font, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(dc, &tm));
    EXPECT_EQ(text_width(dc, u"M"), tm.tmAveCharWidth);
    EXPECT_EQ(text_width(dc, u"i"), tm.tmAveCharWidth);
    // Four times the single width also shows that no kerning or rounding creeps in between the
    // characters.
    EXPECT_EQ(text_width(dc, u"MiMi"), 4 * tm.tmAveCharWidth);
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "clear means fixed pitch";
    // The high four bits hold the font family and the low four the pitch flags, hence the mask.
    EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, FF_MODERN);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 13)
        << "a negative height is the character height";
    // The old font goes back first, because a font must not be deleted while a DC still has it
    // selected.
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
}

TEST(Fonts, ProportionalFaceWeightsAndHeights) {
    HDC dc = CreateCompatibleDC(nullptr);
    struct Case {
        int height, weight;
    };
    int normal_m = 0;
    // The order matters: the first case stores normal_m, and the bold case after it compares
    // against that at the same height of -13.
    for (Case c : {Case{-13, FW_NORMAL}, Case{-13, FW_BOLD}, Case{10, FW_NORMAL},
                   Case{13, FW_NORMAL}, Case{20, FW_NORMAL}, Case{0, 0}}) {
        HFONT font = proportional_font(c.height, c.weight);
        ASSERT_NE(font, nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICW tm{};
        ASSERT_TRUE(GetTextMetricsW(dc, &tm));
        SCOPED_TRACE(::testing::Message() << c.height << " " << c.weight);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        EXPECT_NE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "set means variable pitch";
        EXPECT_LT(text_width(dc, u"i"), text_width(dc, u"M"));
        EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
        EXPECT_GT(tm.tmAveCharWidth, 0);
        if (c.height < 0) {
            EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.height);
        } else {
            // A positive height is the cell height (0: the default 16-pixel
            // cell); the largest size whose cell fits is chosen.
            const int cell = c.height > 0 ? c.height : 16;
            // For a height of 20 the cell must come out as 19 or 20, and for 0 as 15 or 16.
            EXPECT_LE(tm.tmHeight, cell);
            EXPECT_GE(tm.tmHeight, cell - 1);
        }
        if (c.weight == FW_NORMAL && c.height == -13) {
            normal_m = text_width(dc, u"MMMM");
            EXPECT_LT(tm.tmWeight, FW_SEMIBOLD);
        }
        if (c.weight == FW_BOLD) {
            EXPECT_GE(tm.tmWeight, FW_SEMIBOLD);
            EXPECT_GT(text_width(dc, u"MMMM"), normal_m);
        }
        SIZE size{};
        // An empty string has no width but still reports the full line height of the selected
        // font.
        GetTextExtentPoint32W(dc, u"", 0, &size);
        EXPECT_EQ(size.cx, 0);
        EXPECT_EQ(size.cy, tm.tmHeight);
        SelectObject(dc, old);
        DeleteObject(font);
    }
    DeleteDC(dc);
}

TEST(Fonts, WithoutAnyInstalledFontCreateFontFails) {
    // The threadsafe style starts the test program afresh for the child, so it does not inherit
    // font state that earlier tests loaded into this process. The environment change also stays in
    // the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string config = ::testing::TempDir() + "tarn-empty-fonts.conf";
    FILE* file = std::fopen(config.c_str(), "w");
    ASSERT_NE(file, nullptr);
    // This configuration names no font directory, so fontconfig has nothing to offer.
    std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", file);
    std::fclose(file);
    EXPECT_EXIT(
        {
            setenv("FONTCONFIG_FILE", config.c_str(), 1);
            bool failed = fixed_font() == nullptr && proportional_font() == nullptr;
            std::exit(failed ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Either outcome is accepted, a null font or a usable one, but a font that is returned must have
// consistent metrics. The smallest int is included because its negation does not fit in an int.
TEST(Fonts, ExtremeHeightsAreHandled) {
    for (int height :
         {std::numeric_limits<int>::min(), -100000, 100000, std::numeric_limits<int>::max()}) {
        HFONT font = proportional_font(height, FW_NORMAL);
        if (font != nullptr) {
            HDC dc = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(dc, font);
            TEXTMETRICW tm{};
            EXPECT_TRUE(GetTextMetricsW(dc, &tm)) << height;
            EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight) << height;
            SelectObject(dc, old);
            DeleteDC(dc);
            DeleteObject(font);
        }
    }
}

TEST(Text, LandsLeftAlignedOnItsBaseline) {
    Canvas canvas(120, 50, RowOrder::top_down, white);
    HFONT font = proportional_font();
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), RGB(0x20, 0x40, 0x80));
    SetTextAlign(canvas.dc(), TA_BASELINE | TA_LEFT);
    ASSERT_TRUE(TextOutW(canvas.dc(), 10, 30, u"HIH", 3));
    Ink box = ink(canvas);
    // The baseline at y = 30 is the edge below the letters, so their lowest row of pixels is 29.
    EXPECT_EQ(box.bottom, 29) << "letters without descenders sit on the baseline";
    EXPECT_GE(box.left, 10);
    EXPECT_LE(box.left, 12);
    EXPECT_LE(box.right, 10 + text_width(canvas.dc(), u"HIH"));
    TEXTMETRICW tm{};
    GetTextMetricsW(canvas.dc(), &tm);
    EXPECT_GE(box.top, 30 - tm.tmAscent);
    // RGB packs red into the lowest byte, while the canvas pixel has it in the highest of its
    // three, so RGB(0x20, 0x40, 0x80) is read back as 0x204080.
    EXPECT_EQ(canvas.count(0x204080u) > 0, true) << "solid stems in the text colour";
    EXPECT_GT(canvas.count([](uint32_t p) { return p != white && p != 0x204080u; }), 0)
        << "anti-aliased edges";
    EXPECT_TRUE(canvas.top_bytes_clear());
    SelectObject(canvas.dc(), old);
    DeleteObject(font);
}

TEST(Text, AlignmentsPlaceTheTextAroundThePoint) {
    HFONT font = proportional_font();
    struct Case {
        UINT align;
        int x, y;
    };
    const Case cases[] = {{TA_TOP | TA_LEFT, 20, 10},
                          {TA_TOP | TA_RIGHT, 100, 10},
                          {TA_TOP | TA_CENTER, 60, 10},
                          {TA_BOTTOM | TA_LEFT, 20, 40},
                          {TA_BASELINE | TA_RIGHT, 100, 30}};
    for (const Case& c : cases) {
        Canvas canvas(120, 50, RowOrder::top_down, white);
        HGDIOBJ old = SelectObject(canvas.dc(), font);
        SetTextAlign(canvas.dc(), c.align);
        SetBkMode(canvas.dc(), OPAQUE);
        // Green makes the cell stand out from the white canvas, so the ink box measures the whole
        // background and not just the glyphs.
        SetBkColor(canvas.dc(), RGB(0, 0xFF, 0));
        TextOutW(canvas.dc(), c.x, c.y, u"Mag", 3);
        int width = text_width(canvas.dc(), u"Mag");
        TEXTMETRICW tm{};
        GetTextMetricsW(canvas.dc(), &tm);
        // The opaque background box is exactly the text's cell.
        Ink box = ink(canvas);
        // TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM, so the wider
        // value is compared whole and first. Otherwise centred text would count as right-aligned.
        // A width of 25 centred on 60 starts at 60 - 12 = 48.
        int left = (c.align & TA_CENTER) == TA_CENTER ? c.x - width / 2
                   : (c.align & TA_RIGHT)             ? c.x - width
                                                      : c.x;
        int top = (c.align & TA_BASELINE) == TA_BASELINE ? c.y - tm.tmAscent
                  : (c.align & TA_BOTTOM)                ? c.y - tm.tmHeight
                                                         : c.y;
        SCOPED_TRACE(c.align);
        EXPECT_EQ(box.left, left);
        EXPECT_EQ(box.right, left + width - 1);
        EXPECT_EQ(box.top, top);
        EXPECT_EQ(box.bottom, top + tm.tmHeight - 1);
        // A count equal to the area shows that the box has no holes, which its edges alone would
        // not.
        EXPECT_EQ(box.pixels, width * tm.tmHeight);
        EXPECT_GT(canvas.count(0x00FF00u), 0);
        SelectObject(canvas.dc(), old);
    }
    DeleteObject(font);
}

TEST(Text, IgnoresTheRasterOperationAndUpdatesThePositionWhenAsked) {
    Canvas canvas(120, 40, RowOrder::top_down, white);
    HFONT font = fixed_font();
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    SetBkMode(canvas.dc(), TRANSPARENT);
    // R2_NOP makes pen and brush drawing leave the pixels alone, so any ink found below shows that
    // text does not go through this mode.
    SetROP2(canvas.dc(), R2_NOP);
    SetTextAlign(canvas.dc(), TA_UPDATECP | TA_BASELINE);
    MoveToEx(canvas.dc(), 5, 20, nullptr);
    // With TA_UPDATECP the point passed here is ignored: the text starts at the current position
    // (5, 20), which then moves right by the text's width.
    TextOutW(canvas.dc(), 0, 0, u"ab", 2);
    POINT cp{};
    GetCurrentPositionEx(canvas.dc(), &cp);
    EXPECT_EQ(cp.x, 5 + text_width(canvas.dc(), u"ab"));
    EXPECT_EQ(cp.y, 20);
    Ink box = ink(canvas);
    EXPECT_GT(box.pixels, 0);
    EXPECT_GE(box.left, 5);
    SelectObject(canvas.dc(), old);
    DeleteObject(font);
}

TEST(Text, GlyphsAreRenderedOncePerFont) {
    Canvas canvas(200, 40, RowOrder::top_down, white);
    // No other test in this file uses this face and height, so the glyph should not have been
    // rendered before.
    HFONT font = make_font(-17, FW_NORMAL, VARIABLE_PITCH | FF_ROMAN, u"DejaVu Serif");
    ASSERT_NE(font, nullptr);
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    int before = renders;
    TextOutW(canvas.dc(), 0, 20, u"qqqq", 4);
    TextOutW(canvas.dc(), 0, 30, u"qq", 2);
    // Six letters over two calls and two baselines cost one rendering, so the glyph is kept
    // between calls.
    EXPECT_EQ(renders - before, 1);
    SelectObject(canvas.dc(), old);
    DeleteObject(font);
}

TEST(Text, BadArgumentsFail) {
    Canvas canvas(10, 10);
    SIZE size{};
    EXPECT_FALSE(TextOutW(canvas.dc(), 0, 0, nullptr, 3));
    EXPECT_FALSE(GetTextExtentPoint32W(canvas.dc(), u"a", -1, &size));
    EXPECT_FALSE(GetTextExtentPoint32W(nullptr, u"a", 1, &size));
    EXPECT_FALSE(GetTextMetricsW(canvas.dc(), nullptr));
    // A length of zero is valid and draws nothing, unlike the null text with a length of 3 above.
    EXPECT_TRUE(TextOutW(canvas.dc(), 0, 0, u"", 0));
}
