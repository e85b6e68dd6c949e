// The public headers as C and C++ programs see them.
#include "xlayer_fixture.h"

#include "c_layout.h"

#include <X11/keysym.h>

// C linkage, matching how c_program.c compiles the definition; a C++ mangled name would not link
// to it.
extern "C" int tarn_c_program(void);

namespace tarn::test {
namespace {

TEST(HeadersTest, CProgramBuildsAndRunsOnTarn) {
    EXPECT_EQ(tarn_c_program(), 1);
}

TEST(HeadersTest, WidthsAreTarnsNotTheCompilers) {
    // Where long is 32 bits, a structure member declared as plain long would also measure 4 bytes,
    // and the checks below could not tell it from a 32-bit type.
    static_assert(sizeof(long) == 8, "the check below means something only where long is 64-bit");
    EXPECT_EQ(sizeof(XID), 4u);
    EXPECT_EQ(sizeof(XEvent), 96u);
    EXPECT_EQ(sizeof(XClientMessageEvent::data.l[0]), 4u);
    EXPECT_EQ(sizeof(XColor::pixel), 4u);
    EXPECT_EQ(sizeof(XGCValues::foreground), 4u);
    EXPECT_EQ(sizeof(XImage::red_mask), 4u);
    EXPECT_EQ(AllPlanes, 0xFFFFFFFFu);
}

#define XLIB_SIZE(type, size) {#type, 0, sizeof(type), 0, size},
#define XLIB_MEMBER(type, member, offset, size)                                                    \
    {#type "." #member, offsetof(type, member), sizeof(type::member), offset, size},
// Built from the same list as tarn_c_layout, so row i names the same type or member in both
// tables. C++ can write sizeof(type::member) where the C macro needs a null pointer cast.
const tarn_layout_row cpp_layout[] = {
#include "xlib_layout.def"
};
#undef XLIB_SIZE
#undef XLIB_MEMBER

// Structures are laid out as Xlib lays them out with 32-bit longs, in C
// and in C++.
TEST(HeadersTest, StructuresHaveXlibsLayoutWithThirtyTwoBitLongs) {
    const auto check = [](const char* language, const tarn_layout_row* rows, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            const tarn_layout_row& r = rows[i];
            // Every row fails at the same two lines, so the trace tells which language and member
            // was wrong.
            SCOPED_TRACE(testing::Message() << language << " " << r.name);
            EXPECT_EQ(r.offset, r.xlib_offset);
            EXPECT_EQ(r.size, r.xlib_size);
        }
    };
    ASSERT_EQ(tarn_c_layout_rows, std::size(cpp_layout));
    check("C", tarn_c_layout, tarn_c_layout_rows);
    check("C++", cpp_layout, std::size(cpp_layout));
}

} // namespace
} // namespace tarn::test
