// The character cells X font names ask for.
#include "fonts/font_cell.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tarn::xlayer;

namespace {

struct Case {
    const char* name;
    std::optional<FontCell> cell;
};

TEST(FontCell, NamesOfXsFixedCellsGetThoseCells) {
    for (const Case& c : {
             Case{"fixed", FontCell{6, 11, 2}},
             Case{nullptr, FontCell{6, 11, 2}},
             Case{"FIXED", FontCell{6, 11, 2}},
             Case{"6x13", FontCell{6, 11, 2}},
             Case{"7x13bold", FontCell{7, 11, 2}},
             Case{"9x15", FontCell{9, 12, 3}},
             Case{"12x24", FontCell{12, 22, 2}},
             // A WxH of no known font: its height, a sixth of it below.
             Case{"11x30", FontCell{11, 25, 5}},
             Case{"-misc-fixed-medium-r-normal--13-*", FontCell{7, 11, 2}},
             Case{"-Misc-Fixed-Bold-R-Normal--18-*", FontCell{9, 14, 4}},
             Case{"-misc-fixed-medium-r-normal--20-200-75-75-c-100-iso8859-1", FontCell{10, 16, 4}},
             // The average width field (tenths of a pixel) sets the width.
             Case{"-misc-fixed-medium-r-semicondensed--13-120-75-75-c-60-iso8859-1",
                  FontCell{6, 11, 2}},
             // An open size is the server's default size.
             Case{"-*-fixed-medium-r-*--*-*", FontCell{7, 11, 2}},
             Case{"-misc-fixed-medium-r-normal--30-*", FontCell{15, 25, 5}},
             // Other families and names ask for no cell.
             Case{"helvetica", std::nullopt},
             Case{"-adobe-courier-medium-r-normal--13-*", std::nullopt},
             Case{"*fixed*", std::nullopt},
             Case{"6x", std::nullopt},
             Case{"x13", std::nullopt},
             Case{"6x13 italic", std::nullopt},
             Case{"99999x99999", std::nullopt},
             Case{"-misc-fixed-medium-r-normal--99999-*", FontCell{7, 11, 2}},
         }) {
        EXPECT_EQ(requested_cell(c.name), c.cell) << (c.name ? c.name : "(null)");
    }
}

} // namespace
