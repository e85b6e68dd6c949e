// The public headers as C and C++ programs see them.
#include "xlayer_fixture.h"

#include <X11/keysym.h>

// Returns 1 only if every check in the C program held, and 0 if one failed or the display did not
// open.
extern "C" int tarn_c_program(void);

namespace tarn::test {
namespace {

TEST(HeadersTest, CProgramBuildsAndRunsOnTarn) {
    EXPECT_EQ(tarn_c_program(), 1);
}

TEST(HeadersTest, WidthsAreTarnsNotTheCompilers) {
    // With a 32-bit long, the 4-byte sizes expected below would hold even for members declared as
    // plain long.
    static_assert(sizeof(long) == 8, "the check below means something only where long is 64-bit");
    EXPECT_EQ(sizeof(XID), 4u);
    EXPECT_EQ(sizeof(XEvent), 96u);
    EXPECT_EQ(sizeof(XClientMessageEvent::data.l[0]), 4u);
    EXPECT_EQ(sizeof(XColor::pixel), 4u);
    EXPECT_EQ(sizeof(XGCValues::foreground), 4u);
    EXPECT_EQ(sizeof(XImage::red_mask), 4u);
    EXPECT_EQ(AllPlanes, 0xFFFFFFFFu);
}

} // namespace
} // namespace tarn::test
