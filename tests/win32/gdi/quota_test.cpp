// The per-process GDI object quota: creation fails past it, stock objects and
// deletion behave as below it.
#include "canvas.h"
#include "gdi/settings.h"
#include "gdi/surface_dc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using tarn::test::Canvas;
using tarn::test::dib_info;
using tarn::test::gdi_objects;

namespace {

// Sets the quota for one test and puts the default back.
struct Quota {
    explicit Quota(int quota) { tarn::gdi::set_object_quota(quota); }
    // This puts back the default rather than the value in force before, so two of these must not
    // be nested: the end of the inner one would also end the outer one's quota.
    ~Quota() { tarn::gdi::set_object_quota(tarn::gdi::default_object_quota); }
};

// Every call that makes a counted object, each making one.
const std::vector<std::pair<std::string, std::function<HGDIOBJ()>>>& creators() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<std::pair<std::string, std::function<HGDIOBJ()>>> calls = {
        {"CreatePen", [] { return CreatePen(PS_SOLID, 1, 0); }},
        {"ExtCreatePen",
         [] {
             LOGBRUSH lb{BS_SOLID, 0, 0};
             return ExtCreatePen(PS_GEOMETRIC, 3, &lb, 0, nullptr);
         }},
        {"CreateSolidBrush", [] { return CreateSolidBrush(0); }},
        {"CreateRectRgn", [] { return CreateRectRgn(0, 0, 1, 1); }},
        {"CreateFontW",
         [] {
             return CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                u"Tahoma");
         }},
        {"CreateDIBSection",
         [] {
             BITMAPINFO info = dib_info(2, 2);
             return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
         }},
        {"CreateCompatibleBitmap",
         [] {
             uint32_t pixel = 0;
             // The DC draws on a local variable, so it has to be deleted before this lambda
             // returns. That also leaves the bitmap as the one object handed to the caller.
             HDC screen = tarn::gdi::create_surface_dc(&pixel, 1, 1);
             HGDIOBJ bitmap = CreateCompatibleBitmap(screen, 2, 2);
             DeleteDC(screen);
             return bitmap;
         }},
        {"CreateCompatibleDC", [] { return CreateCompatibleDC(nullptr); }},
    };
    return calls;
}

// Memory DCs go through DeleteDC and every other kind through DeleteObject, so the test can treat
// all creators alike.
void destroy(HGDIOBJ object) {
    if (GetObjectType(object) == OBJ_MEMDC) {
        DeleteDC(static_cast<HDC>(object));
    } else {
        DeleteObject(object);
    }
}

} // namespace

TEST(GdiQuota, EveryKindOfObjectIsRefusedPastTheQuota) {
    // Stock objects made while the quota is full still work.
    for (const auto& [name, create] : creators()) {
        SCOPED_TRACE(name);
        // The quota is relative to what is alive already: with 5 objects it becomes 7, so two
        // creations fit and the third fails.
        Quota quota(static_cast<int>(gdi_objects()) + 2);
        HGDIOBJ first = create();
        HGDIOBJ second = create();
        ASSERT_TRUE(first && second);
        // Cleared so that the error checked below can only come from the refused creation.
        SetLastError(0);
        EXPECT_EQ(create(), nullptr) << "one past the quota";
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
        destroy(first);
        HGDIOBJ again = create();
        EXPECT_NE(again, nullptr) << "room again after a deletion";
        destroy(again);
        // With this, all that the round made is gone, and the next creator starts from a clean
        // count.
        destroy(second);
    }
}

TEST(GdiQuota, StockObjectsAndDrawingDoNotCount) {
    Canvas canvas(8, 8);
    // Set after the canvas exists, so whatever it holds is in the count and no room is left; the
    // refused brush below proves that.
    Quota quota(static_cast<int>(gdi_objects()));
    EXPECT_EQ(CreateSolidBrush(0), nullptr);
    for (int i : {WHITE_BRUSH, BLACK_BRUSH, NULL_PEN, WHITE_PEN, DEFAULT_GUI_FONT, SYSTEM_FONT}) {
        EXPECT_NE(GetStockObject(i), nullptr) << i;
    }
    SelectObject(canvas.dc(), GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_TRUE(TextOutW(canvas.dc(), 0, 0, u"x", 1));
    EXPECT_TRUE(Ellipse(canvas.dc(), 0, 0, 8, 8));
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
    uint32_t pixels[4] = {};
    HDC surface = tarn::gdi::create_surface_dc(pixels, 2, 2);
    EXPECT_NE(surface, nullptr) << "a window's DC is not the program's object";
    DeleteDC(surface);
}

TEST(GdiQuota, TheEnvironmentSetsTheQuota) {
    // Each case runs in a fresh process, where the variable is read on first use.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* value;
        int quota;
    };
    // Text that is not wholly a number, or is negative, gives 10000, while "0" is a real quota
    // under which the first region is refused.
    const Case cases[] = {{"3", 3}, {"0", 0}, {"many", 10000}, {"-4", 10000}, {"12x", 10000}};
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                setenv("TARN_GDI_QUOTA", c.value, 1);
                int made = static_cast<int>(gdi_objects());
                while (made < 20000 && CreateRectRgn(0, 0, 1, 1)) {
                    // Counting starts from the objects already alive, as they use up quota too.
                    // The bound of 20000 ends the loop if no creation is ever refused, and the
                    // exit code then reports the mismatch.
                    ++made;
                }
                std::_Exit(made == c.quota ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << "TARN_GDI_QUOTA=" << c.value;
    }
}
