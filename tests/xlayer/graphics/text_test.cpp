// Fonts from X names, their metrics and ids, text widths, and text drawn on
// its baseline.
#include "graphics_fixture.h"

#include "fonts/font_cell.h"
#include "fonts/font_name.h"
#include "fonts/font_registry.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

namespace tarn::test {
namespace {

// Checks fonts from both ends: the numbers in the loaded font structure and the pixels its text
// leaves on a pixmap. Each test starts with the "fixed" font freshly loaded into `fixed`, and
// setup stops if that load fails. Metric tests load fonts by name and compare them with the
// platform font registered under the same id, or with the cell the name asks for. Drawing tests
// put a font's id into a GC with XSetFont, draw, then read the pixmap back. The last tests use up
// the process's GDI objects to reach the paths where loading or measuring gets no device context.
class TextTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        fixed = XLoadQueryFont(display, "fixed");
        ASSERT_NE(fixed, nullptr);
    }
    XFontStruct* fixed = nullptr;
};

TEST_F(TextTest, IdsCountUpAndFailuresTakeNone) {
    XFontStruct* a = XLoadQueryFont(display, "helvetica");
    XFontStruct* b = XLoadQueryFont(display, "helvetica");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Ids are consecutive only because nothing else loads a font between the two calls; a load
    // added in between would break this.
    EXPECT_EQ(b->fid, a->fid + 1);
    EXPECT_NE(a, b); // no cache by name
    EXPECT_EQ(XFreeFont(display, a), 1);
    EXPECT_EQ(XFreeFont(display, b), 1);
    EXPECT_EQ(XFreeFont(display, nullptr), 0);
}

TEST_F(TextTest, FixedFacesHaveOneWidth) {
    EXPECT_EQ(fixed->min_bounds.width, fixed->max_bounds.width);
    EXPECT_GT(fixed->min_bounds.width, 0);
    EXPECT_EQ(fixed->min_char_or_byte2, 32u);
    EXPECT_EQ(fixed->max_char_or_byte2, 255u);
    // In Xlib a null `per_char` means that every character has the metrics of `max_bounds`, so the
    // bounds alone describe this font.
    EXPECT_EQ(fixed->per_char, nullptr);
    EXPECT_EQ(fixed->max_bounds.ascent, fixed->ascent);
    // Ascent and descent make the cell asked for by the 13-pixel name.
    XFontStruct* thirteen = XLoadQueryFont(display, "-misc-fixed-medium-r-normal--13-*");
    ASSERT_NE(thirteen, nullptr);
    EXPECT_GE(thirteen->ascent + thirteen->descent, 13);
    XFontStruct* larger = XLoadQueryFont(display, "-misc-fixed-medium-r-normal--26-*");
    ASSERT_NE(larger, nullptr);
    EXPECT_GT(larger->ascent + larger->descent, thirteen->ascent + thirteen->descent);
    EXPECT_GT(larger->max_bounds.width, thirteen->max_bounds.width);
    // A null name is accepted and gives a font as wide as "fixed" rather than a failure.
    XFontStruct* null_name = XLoadQueryFont(display, nullptr);
    ASSERT_NE(null_name, nullptr);
    EXPECT_EQ(null_name->max_bounds.width, fixed->max_bounds.width);
}

// The font's own metrics, read from the platform font registered for it.
TEXTMETRICW platform_metrics(const XFontStruct* font, SIZE* m) {
    TEXTMETRICW metrics{};
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ before = SelectObject(dc, xlayer::font_registry(layer_state()).at(font->fid).font);
    EXPECT_TRUE(GetTextMetricsW(dc, &metrics));
    EXPECT_TRUE(GetTextExtentPoint32W(dc, u"M", 1, m));
    // The font has to leave the DC before the DC goes, and before the caller frees it: GDI does
    // not delete a font that is still selected.
    SelectObject(dc, before);
    DeleteDC(dc);
    return metrics;
}

TEST_F(TextTest, BoundsComeFromThePlatformFontOrTheNamedCell) {
    // Widths are the platform font's; ascent and descent those of the cell
    // the name asks for, else the platform font's.
    for (const char* name : {"fixed", "helvetica", "-adobe-helvetica-bold-o-normal--17-*",
                             "-adobe-courier-medium-i-normal--20-*", "9x15"}) {
        XFontStruct* font = XLoadQueryFont(display, name);
        ASSERT_NE(font, nullptr) << name;
        SIZE m{};
        TEXTMETRICW metrics = platform_metrics(font, &m);
        std::optional<xlayer::FontCell> cell = xlayer::requested_cell(name);
        // A name that asks for a cell counts as fixed pitch whatever face it parses to; without a
        // cell the parsed face decides which widths are expected below.
        bool fixed_pitch =
            cell || xlayer::parse_font_name(name).face == xlayer::FontFace::fixed_pitch;
        int ascent = cell ? cell->ascent : metrics.tmAscent;
        int descent = cell ? cell->descent : metrics.tmDescent;
        EXPECT_EQ(font->ascent, ascent) << name;
        EXPECT_EQ(font->descent, descent) << name;
        if (!cell) {
            EXPECT_EQ(font->ascent + font->descent, metrics.tmHeight) << name; // the cell
        }
        // Fixed pitch expects the advance of "M" in both bounds. Otherwise the minimum is the
        // platform's average width, not its narrowest glyph, so single characters may be narrower
        // than `min_bounds`.
        EXPECT_EQ(font->min_bounds.width, fixed_pitch ? m.cx : metrics.tmAveCharWidth) << name;
        EXPECT_EQ(font->max_bounds.width, fixed_pitch ? m.cx : metrics.tmMaxCharWidth) << name;
        for (const XCharStruct* bounds : {&font->min_bounds, &font->max_bounds}) {
            EXPECT_EQ(bounds->ascent, ascent) << name;
            EXPECT_EQ(bounds->descent, descent) << name;
            EXPECT_EQ(bounds->lbearing, 0) << name;
            EXPECT_EQ(bounds->rbearing, 0) << name;
            EXPECT_EQ(bounds->attributes, 0) << name;
        }
        EXPECT_EQ(font->direction, 0u) << name;
        EXPECT_EQ(font->all_chars_exist, 0) << name;
        EXPECT_EQ(font->n_properties, 0) << name;
        EXPECT_EQ(font->properties, nullptr) << name;
        XFreeFont(display, font);
    }
}

TEST_F(TextTest, NamedCellsAreTheCellsAndTheTextStaysInThem) {
    struct Named {
        const char* name;
        int width, ascent, descent;
    };
    for (const Named& n :
         {Named{"fixed", 6, 11, 2}, Named{"-misc-fixed-medium-r-normal--13-*", 7, 11, 2},
          Named{"6x13", 6, 11, 2}, Named{"10x20", 10, 16, 4}}) {
        XFontStruct* font = XLoadQueryFont(display, n.name);
        ASSERT_NE(font, nullptr) << n.name;
        EXPECT_EQ(font->ascent, n.ascent) << n.name;
        EXPECT_EQ(font->descent, n.descent) << n.name;
        // The platform size is chosen so that its advance is the cell's
        // (within a pixel), and XTextWidth is what is drawn.
        EXPECT_NEAR(font->max_bounds.width, n.width, 1) << n.name;
        // Wide capitals, descenders, a tall bar and an underscore push the ink towards all four
        // sides of the cell.
        const char* text = "Wg|Mj_";
        int width = XTextWidth(font, text, 6);
        EXPECT_EQ(width, 6 * font->max_bounds.width) << n.name;
        // The pixmap is larger than the text's box, so ink outside the cell is seen and not cut
        // off. For "10x20" the baseline of 25 allows rows 25 - 16 - 1 = 8 to 25 + 4 = 29, well
        // within the 40 rows.
        constexpr int w = 100, h = 40, baseline = 25;
        Pixmap target = pixmap(w, h);
        GC g = gc(0xFFFFFF);
        XSetFont(display, g, font->fid);
        XDrawString(display, target, g, 10, baseline, text, 6);
        PixelSet ink = drawn(target, w, h);
        ASSERT_FALSE(ink.empty()) << n.name;
        // The platform's glyphs keep to the cell within a pixel (a
        // descender or an overhanging stroke may reach one further).
        for (const auto& [x, y] : ink) {
            EXPECT_GE(x, 10 - 1) << n.name;
            EXPECT_LT(x, 10 + width + 1) << n.name;
            EXPECT_GE(y, baseline - n.ascent - 1) << n.name;
            EXPECT_LT(y, baseline + n.descent + 1) << n.name;
        }
        XFreeFont(display, font);
    }
}

TEST_F(TextTest, WidthsMeasureUtf8AsUtf16) {
    int one = XTextWidth(fixed, "e", 1);
    EXPECT_EQ(one, fixed->max_bounds.width);
    // The two bytes are the UTF-8 form of U+00E9, a single UTF-16 unit, so the length argument
    // counts bytes while the width counts characters.
    EXPECT_EQ(XTextWidth(fixed, "\xc3\xa9", 2), one); // one glyph, not two
    EXPECT_EQ(XTextWidth(fixed, "abc", 3), 3 * one);
    EXPECT_EQ(XTextWidth(fixed, "ab\0cd", 5), 2 * one); // a NUL ends the text
    EXPECT_EQ(XTextWidth(fixed, "abc", 0), 0);
    EXPECT_EQ(XTextWidth(fixed, "abc", -3), 0);
    EXPECT_EQ(XTextWidth(fixed, nullptr, 3), 0);
    EXPECT_EQ(XTextWidth(nullptr, "abc", 3), 0);
}

// Only fonts the layer loaded are measured: a structure it did not make
// (here a copy) is never read, and measures nothing.
TEST_F(TextTest, UnregisteredFontsMeasureNothing) {
    XFontStruct copy = *fixed;
    // The copy now differs from the loaded font in both address and id, so neither leads back to
    // the registered one. Its other fields still hold usable widths, so reading them would give a
    // result other than 0.
    copy.fid = 0xFFFFFF;
    EXPECT_EQ(XTextWidth(&copy, "abcd", 4), 0);
    copy.max_bounds.width = 1000;
    // The count runs far past the one-character string, and 1000 * INT_MAX does not fit an int;
    // the answer has to be 0 before the text is walked or a width multiplied.
    EXPECT_EQ(XTextWidth(&copy, "a", INT_MAX), 0);
    EXPECT_GT(XTextWidth(fixed, "a", 1), 0);
}

TEST_F(TextTest, TextSitsOnItsBaseline) {
    Pixmap target = pixmap(60, 40);
    GC g = gc(0xFFFFFF);
    XSetFont(display, g, fixed->fid);
    EXPECT_EQ(XDrawString(display, target, g, 5, 20, "HH", 2), 1);
    PixelSet ink = drawn(target, 60, 40);
    ASSERT_FALSE(ink.empty());
    // The starting values lie outside the 60 x 40 pixmap, so the first ink pixel replaces all
    // three.
    int top = 99, bottom = -1, left = 99;
    for (const auto& [x, y] : ink) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        left = std::min(left, x);
    }
    EXPECT_EQ(bottom, 19); // capitals stand on row 20's upper edge
    EXPECT_GE(top, 20 - fixed->ascent);
    EXPECT_GE(left, 5);
}

// X fills the text's box with the GC's background for image strings; this layer draws only the
// glyphs, so both calls must leave the same pixels on the blue pixmaps.
TEST_F(TextTest, ImageStringsLeaveTheBackgroundAlone) {
    Pixmap plain = pixmap(60, 40, 0x0000FF), image = pixmap(60, 40, 0x0000FF);
    GC g = gc(0xFFFFFF);
    XSetBackground(display, g, 0xFF0000);
    XSetFont(display, g, fixed->fid);
    XDrawString(display, plain, g, 5, 20, "Tarn", 4);
    XDrawImageString(display, image, g, 5, 20, "Tarn", 4);
    EXPECT_EQ(read(plain, 0, 0, 60, 40), read(image, 0, 0, 60, 40));
    EXPECT_EQ(drawn(image, 60, 40, 0x0000FF).size(), drawn(plain, 60, 40, 0x0000FF).size());
    // Equal pixmaps alone would also pass if both calls filled the box, so the GC's red background
    // must not appear at all.
    for (uint32_t p : read(image, 0, 0, 60, 40)) {
        ASSERT_NE(p, 0xFF0000u);
    }
}

TEST_F(TextTest, ATwoByteCharacterIsOneGlyph) {
    Pixmap target = pixmap(60, 40);
    GC g = gc(0xFFFFFF);
    XSetFont(display, g, fixed->fid);
    XDrawString(display, target, g, 5, 20, "\xc3\x89", 2); // E with acute
    PixelSet ink = drawn(target, 60, 40);
    ASSERT_FALSE(ink.empty());
    for (const auto& [x, y] : ink) {
        // A second glyph would start one advance further on, at 5 + width, so any ink from there
        // on means the bytes were drawn separately.
        EXPECT_LT(x, 5 + fixed->max_bounds.width) << x; // one cell wide
    }
}

// The GC keeps the id of the freed font, and text drawn with it must match that of a GC that was
// never given a font.
TEST_F(TextTest, AFreedFontIsNoLongerSelected) {
    Pixmap big = pixmap(80, 60), freed = pixmap(80, 60), none = pixmap(80, 60);
    XFontStruct* large = XLoadQueryFont(display, "-misc-fixed-medium-r-normal--30-*");
    ASSERT_NE(large, nullptr);
    GC g = gc(0xFFFFFF);
    XSetFont(display, g, large->fid);
    XDrawString(display, big, g, 2, 40, "M", 1);
    XFreeFont(display, large);
    XDrawString(display, freed, g, 2, 40, "M", 1);
    XDrawString(display, none, gc(0xFFFFFF), 2, 40, "M", 1);
    EXPECT_EQ(read(freed, 0, 0, 80, 60), read(none, 0, 0, 80, 60));
    // Shows that the large font does draw differently; without this the comparison above could
    // pass with XSetFont having no effect.
    EXPECT_NE(read(big, 0, 0, 80, 60), read(none, 0, 0, 80, 60));
}

// Takes GDI objects until the process's quota is used up, leaving `spare`.
class QuotaHog {
public:
    explicit QuotaHog(int spare) {
        // CreatePen returns null once no handle is left, which ends the loop. The quota is per
        // process, so every other GDI creation in the test fails too while the hog lives, apart
        // from the spare handles.
        while (HPEN pen = CreatePen(PS_SOLID, 1, 0)) {
            pens_.push_back(pen);
        }
        for (int i = 0; i < spare && !pens_.empty(); ++i) {
            DeleteObject(pens_.back());
            pens_.pop_back();
        }
    }
    ~QuotaHog() {
        for (HPEN pen : pens_) {
            DeleteObject(pen);
        }
    }
    // A copy would delete the same pens a second time.
    QuotaHog(const QuotaHog&) = delete;
    QuotaHog& operator=(const QuotaHog&) = delete;

private:
    std::vector<HPEN> pens_;
};

TEST_F(TextTest, ALoadWhoseMetricsCannotBeReadFailsWithoutTakingAnId) {
    Font before = fixed->fid;
    {
        // The inner scope returns the handles before the next load, which needs both a font and a
        // DC. That load must get `before` + 1, showing that the failed one used up no id.
        QuotaHog hog(1); // room for the font, none for the measuring DC
        EXPECT_EQ(XLoadQueryFont(display, "fixed"), nullptr);
    }
    XFontStruct* next = XLoadQueryFont(display, "fixed");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->fid, before + 1);
}

TEST_F(TextTest, WidthsWithoutAMeasuringDcAreEstimated) {
    // Measured before the hog exists, while a DC can still be had. The font has one width, so the
    // estimate of 4 times `max_bounds.width` must equal the measured value.
    int measured = XTextWidth(fixed, "abcd", 4);
    QuotaHog hog(0);
    EXPECT_EQ(XTextWidth(fixed, "abcd", 4), 4 * fixed->max_bounds.width);
    EXPECT_EQ(measured, 4 * fixed->max_bounds.width);
}

} // namespace
} // namespace tarn::test
