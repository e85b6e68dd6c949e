// What X font names ask of the platform.
#include "fonts/font_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace tarn::xlayer;

namespace {

constexpr FontFace fixed = FontFace::fixed_pitch;
// Also expected for names with no known family word, even "serif italic", so it means not fixed
// pitch rather than sans serif.
constexpr FontFace swiss = FontFace::proportional;

// One row of the table. The name may be null, which must give the same request as "fixed".
struct Case {
    const char* name;
    // Filled from nested braces, so the values follow the member order of FontRequest: height,
    // face, weight, italic.
    FontRequest expected;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << (c.name ? c.name : "(null)");
}

// Each row runs as its own test, named by its index, so a row inserted in the middle renumbers
// those after it.
class FontNameTest : public ::testing::TestWithParam<Case> {};

TEST_P(FontNameTest, ReadsSizeFaceWeightAndSlant) {
    const Case& c = GetParam();
    FontRequest r = parse_font_name(c.name);
    // Heights are negative pixel sizes, and -13 is the fallback when the field is missing, empty,
    // zero or too large. In "-a-b-c-d-e-f--5" the seventh dash is followed at once by another, so
    // the size is empty and the 5 is not read.
    EXPECT_EQ(r.height, c.expected.height);
    EXPECT_EQ(r.face, c.expected.face);
    // Only two weights come out: "demibold" counts as bold and gives 700, "medium" gives 400.
    EXPECT_EQ(r.weight, c.expected.weight);
    // A lone "i" field or the words "italic" and "oblique" set this, but a lone "o" field does
    // not.
    EXPECT_EQ(r.italic, c.expected.italic);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Names, FontNameTest,
    ::testing::Values(
        //   name                                               height face  weight italic
        Case{"-misc-fixed-medium-r-normal--13-*",               {-13, fixed, 400, false}},
        Case{"fixed",                                           {-13, fixed, 400, false}},
        Case{"helvetica",                                       {-13, swiss, 400, false}},
        Case{nullptr,                                           {-13, fixed, 400, false}},
        Case{"-adobe-helvetica-bold-o-normal--17-120-100-100-p-88-iso8859-1",
                                                                {-17, swiss, 700, false}},
        Case{"-adobe-courier-medium-i-normal--0-0-75-75-m-0-iso8859-1",
                                                                {-13, fixed, 400, true}},
        Case{"MonoSpace",                                       {-13, fixed, 400, false}},
        Case{"Courier New",                                     {-13, fixed, 400, false}},
        Case{"COURIER NEW",                                     {-13, fixed, 400, false}},
        Case{"sans",                                            {-13, swiss, 400, false}},
        Case{"-b&h-lucida-demibold-r-normal--20-*",             {-20, swiss, 700, false}},
        Case{"serif italic",                                    {-13, swiss, 400, true}},
        Case{"DejaVu Sans Oblique",                             {-13, swiss, 400, true}},
        // Wildcards: only the pixel-size field and the words count.
        Case{"-*-*-medium-r-*-*-14-*-*-*-*-*-iso8859-1",        {-14, swiss, 400, false}},
        Case{"-*-courier-bold-o-*-*-*-120-*-*-*-*-*-*",         {-13, fixed, 700, false}},
        Case{"*fixed*",                                         {-13, fixed, 400, false}},
        // The pixel size is field 7 and read as a leading number.
        Case{"-a-b-c-d-e-f-24abc",                              {-24, swiss, 400, false}},
        Case{"-a-b-c-d-e-f- 9",                                 {-9, swiss, 400, false}},
        Case{"-a-b-c-d-e-f--5",                                 {-13, swiss, 400, false}},
        Case{"-a-b-c-d-e-f-*",                                  {-13, swiss, 400, false}},
        Case{"-a-b-c-d-e-f",                                    {-13, swiss, 400, false}},
        Case{"-a-b-c-d-e-f-2147483647",                         {-2147483647, swiss, 400, false}},
        // Beyond 32 bits the field is no number at all.
        Case{"-a-b-c-d-e-f-2147483648",                         {-13, swiss, 400, false}},
        Case{"-a-b-c-d-e-f-99999999999999999999999",            {-13, swiss, 400, false}},
        // Bytes above 0x7F are neither letters nor dashes.
        Case{"\xc3\x89-\xff-FIXED-\x80-\xa0-\xfe-\xd0""16",     {-13, fixed, 400, false}},
        Case{"\xff\xfe-a-b-c-d-e-f-18-\x80",                    {-18, swiss, 400, false}},
        Case{"BOLD\xc3\x9f-I-",                                 {-13, swiss, 700, true}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });
// clang-format on

TEST(FontName, FacesAndFamilies) {
    // The u16string makes this compare characters, where bare pointers would compare addresses.
    EXPECT_EQ(std::u16string(face_name(fixed)), u"Consolas");
    EXPECT_EQ(std::u16string(face_name(swiss)), u"Tahoma");
    // The low bits hold the pitch and the high four the family: 0x31 is FF_MODERN (0x30) with
    // FIXED_PITCH (1), and 0x22 is FF_SWISS (0x20) with VARIABLE_PITCH (2).
    EXPECT_EQ(pitch_and_family(fixed), 0x31u);
    EXPECT_EQ(pitch_and_family(swiss), 0x22u);
}

} // namespace
