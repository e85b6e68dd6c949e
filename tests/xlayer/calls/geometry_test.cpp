// XParseGeometry and XDisplayName: pure string functions whose results X
// defines, compared case by case on both Xlibs.
#include "x_calls_fixture.h"

#include <X11/Xutil.h>

#include <cstdlib>
#include <string>

namespace {

// Checks XParseGeometry and XDisplayName without opening a display. Geometry outputs start out as
// `unset`, a number that no case contains, so an output the parser left alone is told from one it
// set to 0. The display name is looked up while a DisplayVariable holds DISPLAY at the case's
// value, and its destructor puts the old one back.
constexpr int unset = 7777;

struct GeometryCase {
    const char* text;
    int mask;
    int x, y;
    int width, height; // `unset` where the mask has no bit for it
};

// A sign is part of the result: "-0" and "+0" both give 0, but only the first sets XNegative,
// which means an offset from the right edge. Malformed text gives NoValue and leaves all four
// outputs alone, even where its start is well formed, as in "100x200+10+20junk".
const GeometryCase geometry_cases[] = {
    {"100x200", WidthValue | HeightValue, unset, unset, 100, 200},
    {"=100x200", WidthValue | HeightValue, unset, unset, 100, 200},
    {"100X200", WidthValue | HeightValue, unset, unset, 100, 200},
    {"100x200+10+20", AllValues, 10, 20, 100, 200},
    {"100x200-10-20", AllValues | XNegative | YNegative, -10, -20, 100, 200},
    {"+10+20", XValue | YValue, 10, 20, unset, unset},
    {"-0-0", XValue | YValue | XNegative | YNegative, 0, 0, unset, unset},
    {"+0-5", XValue | YValue | YNegative, 0, -5, unset, unset},
    {"=+5+5", XValue | YValue, 5, 5, unset, unset},
    {"100", WidthValue, unset, unset, 100, unset},
    {"x50", HeightValue, unset, unset, unset, 50},
    {"600x600+0+0", AllValues, 0, 0, 600, 600},
    {"", NoValue, unset, unset, unset, unset},
    {"100x", NoValue, unset, unset, unset, unset},
    {"+10", XValue, 10, unset, unset, unset},
    {"-10", XValue | XNegative, -10, unset, unset, unset},
    {"100x200+10", AllValues & ~YValue, 10, unset, 100, 200},
    {"+10+", NoValue, unset, unset, unset, unset},
    {"abc", NoValue, unset, unset, unset, unset},
    {"100x200+10+20junk", NoValue, unset, unset, unset, unset},
    {"100 x200", NoValue, unset, unset, unset, unset},
};

TEST(ParseGeometry, TheStandardGeometryStrings) {
    for (const GeometryCase& c : geometry_cases) {
        SCOPED_TRACE(c.text);
        int x = unset, y = unset;
        unsigned width = unset, height = unset;
        EXPECT_EQ(XParseGeometry(c.text, &x, &y, &width, &height), c.mask);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(int(width), c.width);
        EXPECT_EQ(int(height), c.height);
    }
}

// DISPLAY set to `value` (unset for null) while the object lives.
class DisplayVariable {
public:
    explicit DisplayVariable(const char* value) {
        if (const char* old = std::getenv("DISPLAY")) {
            // Copied, because changing the variable may invalidate the pointer that getenv gave.
            saved_ = old;
            had_ = true;
        }
        value ? setenv("DISPLAY", value, 1) : unsetenv("DISPLAY");
    }
    ~DisplayVariable() { had_ ? setenv("DISPLAY", saved_.c_str(), 1) : unsetenv("DISPLAY"); }

private:
    std::string saved_;
    // Tells a DISPLAY that was empty from one that was not set; saved_ is empty for both.
    bool had_ = false;
};

// An empty name counts as none given, so it falls back to DISPLAY just as null does.
TEST(DisplayName, TheNameGivenElseDisplayElseEmpty) {
    const struct {
        const char* given;
        const char* variable;
        const char* expected;
    } cases[] = {
        {"host:1.0", ":7", "host:1.0"}, {"host:1.0", nullptr, "host:1.0"},
        {nullptr, ":7", ":7"},          {"", ":7", ":7"},
        {nullptr, nullptr, ""},         {"", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.given ? c.given : "(null)") + " with DISPLAY " +
                     (c.variable ? c.variable : "unset"));
        // Must live until the comparison is done, since the name returned may be DISPLAY's own
        // text.
        DisplayVariable variable(c.variable);
        const char* name = XDisplayName(c.given);
        ASSERT_NE(name, nullptr);
        EXPECT_STREQ(name, c.expected);
    }
}

} // namespace
