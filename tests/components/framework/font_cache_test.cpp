#include <gtest/gtest.h>

#include "components/framework/font_cache.h"
#include "support/x_call_counts.h"
#include "support/x_display.h"

#include <cstdlib>
#include <string>

using namespace orrery;

namespace {

class FontCacheTest : public XDisplayTest {
protected:
    void SetUp() override {
        XDisplayTest::SetUp();
        x_calls::reset();
    }
    void TearDown() override {
        // The cache does not own its fonts; the test does.
        for (XFontStruct* font : loaded) {
            XFreeFont(display, font);
        }
        XDisplayTest::TearDown();
    }
    XFontStruct* load(const std::string& name) {
        XFontStruct* font = cache.load(display, name);
        if (font != nullptr && (loaded.empty() || loaded.back() != font)) {
            loaded.push_back(font);
        }
        return font;
    }
    FontCache cache;
    std::vector<XFontStruct*> loaded;
};

TEST_F(FontCacheTest, SecondRequestIsAHitOnlyForTheSameBytes) {
    struct Case {
        const char* first;
        const char* second;
        int loads;
        bool found;
        bool same_record;
    };
    // An X server has no font of this name, so both requests reach it; Tarn
    // maps every name onto a platform font, so there it is cached as any.
    const char* unknown = "orrery-no-such-font";
    XFontStruct* probe = XLoadQueryFont(display, unknown);
    const bool unknown_loads = probe != nullptr;
    if (probe != nullptr) {
        XFreeFont(display, probe);
    }
    const Case cases[] = {
        {"fixed", "fixed", 1, true, true},
        {"fixed", "Fixed", 2, true, false}, // no case folding
        {"-misc-fixed-medium-r-normal--13-*", "-misc-fixed-medium-r-normal--13-*", 1, true, true},
        {unknown, unknown, unknown_loads ? 1 : 2, unknown_loads, unknown_loads}, // failures retried
        {"", "", 0, false, false},                                               // never loaded
    };
    for (const Case& c : cases) {
        cache = FontCache();
        x_calls::reset();
        XFontStruct* first = load(c.first);
        XFontStruct* second = load(c.second);
        EXPECT_EQ(x_calls::load_query_font, c.loads) << c.first << " / " << c.second;
        EXPECT_EQ(first != nullptr && second != nullptr, c.found) << c.first << " / " << c.second;
        EXPECT_EQ(first != nullptr && first == second, c.same_record)
            << c.first << " / " << c.second;
    }
}

TEST_F(FontCacheTest, FailedLoadLeavesNoTrace) {
    x_calls::fail_load_query_font = true;
    EXPECT_EQ(load("fixed"), nullptr);
    EXPECT_EQ(cache.size(), 0);
    x_calls::fail_load_query_font = false;
    XFontStruct* font = load("fixed");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(load("fixed"), font);
    EXPECT_EQ(x_calls::load_query_font, 2);
    EXPECT_EQ(cache.size(), 1);
}

// Tarn has one connection per process: a second XOpenDisplay returns the
// first, so there is no other connection to keep apart.
#define SKIP_WITHOUT_SECOND_CONNECTION(other)                                                      \
    if ((other) == display) {                                                                      \
        GTEST_SKIP() << "this Xlib has one connection per process";                                \
    }

TEST_F(FontCacheTest, ConnectionsAreSeparateKeys) {
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    SKIP_WITHOUT_SECOND_CONNECTION(other);
    XFontStruct* here = load("fixed");
    XFontStruct* there = cache.load(other, "fixed");
    EXPECT_NE(here, nullptr);
    EXPECT_NE(there, nullptr);
    EXPECT_NE(here, there);
    EXPECT_EQ(cache.load(other, "fixed"), there);
    EXPECT_EQ(x_calls::load_query_font, 2);
    if (there != nullptr) {
        XFreeFont(other, there);
    }
    XCloseDisplay(other);
}

TEST_F(FontCacheTest, ReleasingAConnectionFreesOnlyItsFonts) {
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    SKIP_WITHOUT_SECOND_CONNECTION(other);
    XFontStruct* here = load("fixed");
    cache.load(other, "fixed");
    cache.load(other, "-misc-fixed-medium-r-normal--13-*");
    EXPECT_EQ(cache.size(), 3);
    // Under LeakSanitizer a font left unfreed here would be reported.
    cache.release(other);
    XCloseDisplay(other);
    EXPECT_EQ(cache.size(), 1);
    EXPECT_EQ(load("fixed"), here);
    EXPECT_EQ(x_calls::load_query_font, 3);
}

// The process-wide cache obeys TARN_NO_CACHE, which is decided once per
// process, so each value runs in a fresh one. The exit code carries the
// number of loads and, in bit 4, whether the two results were one record.
struct SwitchCase {
    const char* no_cache;
    const char* name;
    int loads;
    bool same_record;
};

class ProcessFontCache : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(ProcessFontCache, RepeatsReachTheServerOnlyWithCachesDisabled) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const SwitchCase c = GetParam();
    EXPECT_EXIT(
        {
            setenv("TARN_NO_CACHE", c.no_cache, 1);
            Display* display = XOpenDisplay(nullptr);
            if (display == nullptr) {
                std::_Exit(100);
            }
            x_calls::reset();
            XFontStruct* first = load_font(display, c.name);
            XFontStruct* second = load_font(display, c.name);
            const bool same = first != nullptr && first == second;
            std::_Exit(x_calls::load_query_font | (same ? 16 : 0));
        },
        ::testing::ExitedWithCode(c.loads | (c.same_record ? 16 : 0)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Values, ProcessFontCache,
    ::testing::Values(SwitchCase{"on", "fixed", 2, false}, SwitchCase{"1", "fixed", 2, false},
                      SwitchCase{"off", "fixed", 1, true}, SwitchCase{"on", "", 0, false}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) {
        const SwitchCase& c = info.param;
        return std::string("NoCache_") + c.no_cache + (c.name[0] ? "_Fixed" : "_EmptyName");
    });

} // namespace
