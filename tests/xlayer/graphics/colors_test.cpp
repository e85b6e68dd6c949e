// Colour calls through the public interface: what they write, and what
// they leave as the caller set it.
#include "graphics_fixture.h"

namespace tarn::test {
namespace {

using ColorTest = GraphicsTest;

// The pixel is built from the top byte of each channel: 0x12, 0xFF and 0x00 give 0x12FF00, so a
// blue of 0x00FF adds nothing. Red must stay 0x1234 and not become 0x1212.
TEST_F(ColorTest, AllocKeepsHighBytesAndLeavesChannelsAndFlags) {
    XColor c{};
    c.red = 0x1234;
    c.green = 0xFFFF;
    c.blue = 0x00FF;
    c.flags = DoRed | DoBlue;
    EXPECT_EQ(XAllocColor(display, DefaultColormap(display, 0), &c), 1);
    EXPECT_EQ(c.pixel, 0x12FF00u);
    EXPECT_EQ(c.red, 0x1234);
    EXPECT_EQ(c.flags, DoRed | DoBlue);
    EXPECT_EQ(XAllocColor(display, 0, nullptr), 0);
}

// A byte fills both halves of its 16-bit channel, so 0xA5 reads back as 0xA5A5. All three channels
// are written even though the flags name only green, and the flags stay as set.
TEST_F(ColorTest, QueriesRepeatEachByte) {
    XColor c{};
    c.pixel = 0xFFA500;
    c.flags = DoGreen;
    EXPECT_EQ(XQueryColor(display, 0, &c), 1);
    EXPECT_EQ(c.red, 0xFFFF);
    EXPECT_EQ(c.green, 0xA5A5);
    EXPECT_EQ(c.blue, 0);
    EXPECT_EQ(c.flags, DoGreen);
    XColor many[3]{};
    many[0].pixel = 0x010203;
    many[1].pixel = 0x808080;
    many[2].pixel = 0xFFFFFF;
    EXPECT_EQ(XQueryColors(display, 0, many, 3), 1);
    EXPECT_EQ(many[0].blue, 0x0303);
    EXPECT_EQ(many[1].red, 0x8080);
    EXPECT_EQ(many[2].green, 0xFFFF);
    EXPECT_EQ(XQueryColors(display, 0, nullptr, 2), 0);
    EXPECT_EQ(XQueryColor(display, 0, nullptr), 0);
}

TEST_F(ColorTest, NamedColoursFillBothResults) {
    XColor screen{}, exact{};
    screen.flags = exact.flags = DoBlue;
    EXPECT_EQ(XAllocNamedColor(display, 0, "orange", &screen, &exact), 1);
    EXPECT_EQ(screen.pixel, 0xFFA500u);
    EXPECT_EQ(exact.green, 0xA5A5);
    EXPECT_EQ(screen.flags, DoBlue);
    // Either result may be null; the other is still filled.
    XColor only{};
    EXPECT_EQ(XAllocNamedColor(display, 0, "grey", nullptr, &only), 1);
    EXPECT_EQ(only.pixel, 0x808080u);
    for (const char* unknown :
         {"Gray", "dark gray", "#808080", static_cast<const char*>(nullptr)}) {
        XColor a{}, b{};
        // The nonzero seeds prove that a failed lookup clears the results, since zeros could not
        // otherwise appear. "Gray" fails here although "grey" is accepted above.
        a.pixel = b.pixel = 7;
        a.red = 9;
        EXPECT_EQ(XAllocNamedColor(display, 0, unknown, &a, &b), 0);
        EXPECT_EQ(a.pixel, 0u);
        EXPECT_EQ(a.red, 0);
        EXPECT_EQ(b.pixel, 0u);
    }
}

} // namespace
} // namespace tarn::test
