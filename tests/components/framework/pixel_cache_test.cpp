/*
 * Asks a PixelCache for colours and counts the allocations that it passes on, so a repeat answered
 * from the table shows as an unchanged count. Entries are separate for each connection, screen and
 * low eight bits of the components; failures are not kept, and a table that has grown past 1536 is
 * emptied whole. The counters in x_calls are global, so the fixture resets them before each test.
 * The switch that turns caching off is tested through its parsing function and then in child
 * processes.
 */
#include <gtest/gtest.h>

#include "components/framework/caches.h"
#include "components/framework/pixel_cache.h"
#include "support/x_call_counts.h"
#include "support/x_display.h"

#include <cstdlib>

using namespace orrery;

namespace {

class PixelCacheTest : public XDisplayTest {
protected:
    void SetUp() override {
        XDisplayTest::SetUp();
        // Reset after the base SetUp, so that nothing done while setting up the display is
        // counted.
        x_calls::reset();
    }
    PixelCache cache;
};

// Distinct colours for the n-th request: walks the RGB cube.
void nth_colour(int n, int& r, int& g, int& b) {
    // Different for every n below 65536: n = 1536 gives red 0 and green 6. Blue is fixed at 7, so
    // a colour with another blue is sure to be new.
    r = n & 255;
    g = (n >> 8) & 255;
    b = 7;
}

TEST_F(PixelCacheTest, RepeatedColourIsOneAllocation) {
    const uint32_t first = cache.allocate(display, screen, 18, 52, 86);
    const uint32_t second = cache.allocate(display, screen, 18, 52, 86);
    EXPECT_EQ(first, second);
    EXPECT_EQ(x_calls::alloc_color, 1);
    EXPECT_EQ(cache.size(), 1);
    // On a true-colour screen the pixel is the packed colour.
    if (DefaultVisual(display, screen)->red_mask == 0xFF0000) {
        EXPECT_EQ(first, 0x123456u);
    }
}

TEST_F(PixelCacheTest, OnlyLowEightBitsOfEachComponentCount) {
    const uint32_t plain = cache.allocate(display, screen, 1, 2, 3);
    // 257, 514 and -253 have the low bytes 1, 2 and 3, so the negative component must be masked as
    // well.
    const uint32_t wide = cache.allocate(display, screen, 256 + 1, 512 + 2, -256 + 3);
    EXPECT_EQ(plain, wide);
    EXPECT_EQ(x_calls::alloc_color, 1);
}

TEST_F(PixelCacheTest, EmptiesItselfOnlyAfterHoldingMoreThan1536) {
    int r, g, b;
    // The size is tested before a new colour is added: the 1537th finds 1536 entries, which is not
    // too many, and goes in. The 1538th finds 1537 and triggers the emptying.
    for (int n = 0; n < 1537; ++n) {
        nth_colour(n, r, g, b);
        cache.allocate(display, screen, r, g, b);
    }
    EXPECT_EQ(cache.size(), 1537);
    EXPECT_EQ(x_calls::alloc_color, 1537);

    // All 1537 are still there: no new allocation.
    for (int n = 0; n < 1537; ++n) {
        nth_colour(n, r, g, b);
        cache.allocate(display, screen, r, g, b);
    }
    EXPECT_EQ(x_calls::alloc_color, 1537);

    // The next new colour empties the table and is its only entry.
    cache.allocate(display, screen, 200, 100, 50);
    EXPECT_EQ(cache.size(), 1);
    EXPECT_EQ(x_calls::alloc_color, 1538);
    cache.allocate(display, screen, 200, 100, 50);
    EXPECT_EQ(x_calls::alloc_color, 1538);
    // The first colour was lost with the rest, so asking for it costs a new allocation and the
    // count goes from 1538 to 1539.
    nth_colour(0, r, g, b);
    cache.allocate(display, screen, r, g, b);
    EXPECT_EQ(x_calls::alloc_color, 1539);
}

TEST_F(PixelCacheTest, ScreensAreSeparateEntries) {
#ifdef ScreenCount
    if (ScreenCount(display) < 2) {
        GTEST_SKIP() << "the X server has one screen";
    }
#else
    GTEST_SKIP() << "this Xlib has one screen";
#endif
    cache.allocate(display, 0, 10, 20, 30);
    cache.allocate(display, 1, 10, 20, 30);
    cache.allocate(display, 1, 10, 20, 30);
    EXPECT_EQ(x_calls::alloc_color, 2);
    EXPECT_EQ(cache.size(), 2);
}

TEST_F(PixelCacheTest, ConnectionsAreSeparateEntries) {
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    // With a single shared connection there would be only one key, and the two entries expected
    // below could not exist.
    if (other == display) {
        GTEST_SKIP() << "this Xlib has one connection per process";
    }
    const uint32_t here = cache.allocate(display, screen, 10, 20, 30);
    const uint32_t there = cache.allocate(other, screen, 10, 20, 30);
    EXPECT_EQ(cache.allocate(other, screen, 10, 20, 30), there);
    EXPECT_EQ(cache.allocate(display, screen, 10, 20, 30), here);
    EXPECT_EQ(x_calls::alloc_color, 2);
    EXPECT_EQ(cache.size(), 2);
    XCloseDisplay(other);
}

TEST_F(PixelCacheTest, FailedAllocationGivesBlackAndIsRetried) {
    // The flag is global like the counters, so it is switched off again before the retry.
    x_calls::fail_alloc_color = true;
    EXPECT_EQ(cache.allocate(display, screen, 250, 250, 250),
              static_cast<uint32_t>(BlackPixel(display, screen)));
    EXPECT_EQ(cache.size(), 0);
    x_calls::fail_alloc_color = false;
    EXPECT_NE(cache.allocate(display, screen, 250, 250, 250),
              static_cast<uint32_t>(BlackPixel(display, screen)));
    // The failed attempt is counted too: one failure and one success make 2.
    EXPECT_EQ(x_calls::alloc_color, 2);
}

// The match is exact, with no trimming and no case folding, and a null pointer stands for an unset
// variable.
TEST(CachesDisabled, OnlyExactOneOrOnDisable) {
    struct Case {
        const char* value;
        bool disabled;
    };
    const Case cases[] = {
        {"1", true},   {"on", true}, {"ON", false}, {"On", false},  {"1 ", false},
        {" 1", false}, {"0", false}, {"", false},   {"yes", false}, {nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(caches_disabled_by(c.value), c.disabled) << (c.value ? c.value : "(unset)");
    }
}

// The switch is decided once per process, so each value runs in a fresh one.
class ProcessCacheSwitch : public ::testing::TestWithParam<std::pair<const char*, int>> {};

TEST_P(ProcessCacheSwitch, DecidesWhetherRepeatsReachTheServer) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto [value, expected_calls] = GetParam();
    // The child asks for one colour twice and returns the number of allocations as its exit
    // status: 2 with caching off, 1 with it on.
    EXPECT_EXIT(
        {
            setenv("TARN_NO_CACHE", value, 1);
            Display* display = XOpenDisplay(nullptr);
            if (display == nullptr) {
                // A status that is neither 1 nor 2, so a child without a display fails the test
                // instead of passing for a count.
                std::_Exit(100);
            }
            x_calls::reset();
            alloc_pixel(display, 0, 33, 66, 99);
            alloc_pixel(display, 0, 33, 66, 99);
            std::_Exit(x_calls::alloc_color);
        },
        ::testing::ExitedWithCode(expected_calls), "");
}

// Cases are named by index because values such as "1 " contain characters that test names may not
// have.
INSTANTIATE_TEST_SUITE_P(Values, ProcessCacheSwitch,
                         ::testing::Values(std::make_pair("1", 2), std::make_pair("on", 2),
                                           std::make_pair("ON", 1), std::make_pair("1 ", 1)),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
