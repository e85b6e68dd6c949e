// The layer's tables: key meanings by serial, drawable ids, keysym names.
#include "xlayer_fixture.h"

#include "display/drawables.h"
#include "events/key_text.h"

#include <X11/keysym.h>

#include <string>
#include <thread>

namespace tarn::test {
namespace {

xlayer::KeyMeaning press(KeySym keysym, const char* text) {
    return {keysym, std::string(text)};
}

// Serials go in one at a time, far past the capacity, so old entries must drop as new ones arrive.
// With capacity 1000 and newest serial 200000, 199001 is 999 behind and still found, while 199000
// is 1000 behind and gone.
TEST(KeyTextTable, KeepsAWindowOfRecentSerials) {
    xlayer::KeyTextTable table(1000);
    for (uint32_t s = 1; s <= 200000; ++s) {
        // The serial doubles as the keysym, so a lookup that returned a neighbour's entry would
        // fail the keysym check below.
        table.record(s, press(s, "t"));
    }
    EXPECT_LE(table.size(), 1000u);
    EXPECT_EQ(table.find(1), nullptr);
    EXPECT_EQ(table.find(200000 - 1000), nullptr);
    ASSERT_NE(table.find(200000 - 999), nullptr);
    EXPECT_EQ(table.find(200000 - 999)->keysym, 200000u - 999);
    ASSERT_NE(table.find(200000), nullptr);
    EXPECT_EQ(*table.find(200000)->text, "t");
}

// The text of one event and the keysym of another never share a key, also
// for serials 2^31 apart, and releases carry no text.
TEST(KeyTextTable, TextAndKeysymOfAnEventStayApart) {
    xlayer::KeyTextTable table;
    table.record(1, press(XK_a, "a"));
    // This serial differs from 1 only in its top bit, so a key that dropped or reused that bit
    // would mix up the two events.
    table.record(1u + (1u << 31), press(XK_b, "b"));
    table.record(2u + (1u << 31), {XK_b, std::nullopt});
    const xlayer::KeyMeaning* later = table.find(1u + (1u << 31));
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->keysym, XK_b);
    EXPECT_EQ(*later->text, "b");
    EXPECT_EQ(table.find(1), nullptr); // long forgotten, not overwritten by a keysym
    EXPECT_FALSE(table.find(2u + (1u << 31))->text.has_value());
}

// Age is the distance modulo 2^32, not a plain comparison: with capacity 10 and newest serial 3,
// 0xFFFFFFFE is 5 behind and stays.
TEST(KeyTextTable, SerialsWrapAround) {
    xlayer::KeyTextTable table(10);
    table.record(0xFFFFFFFEu, press(1, "x"));
    table.record(0xFFFFFFFFu, press(2, "y"));
    table.record(3, press(3, "z"));
    EXPECT_NE(table.find(0xFFFFFFFEu), nullptr);
    EXPECT_NE(table.find(3), nullptr);
    // Now 0xFFFFFFFE is 14 behind and 0xFFFFFFFF is 13, so both go; 3 is 9 behind, the largest
    // distance still kept.
    table.record(12, press(4, "w"));
    EXPECT_EQ(table.find(0xFFFFFFFEu), nullptr);
    EXPECT_EQ(table.find(0xFFFFFFFFu), nullptr);
    EXPECT_NE(table.find(3), nullptr);
}

TEST(DrawableTable, ErasedRecordsGoAndIdsNeverComeBack) {
    xlayer::DrawableTable table;
    EXPECT_EQ(table.add(std::make_unique<xlayer::DrawableRecord>()), 1u);
    EXPECT_EQ(table.add(std::make_unique<xlayer::DrawableRecord>()), 2u);
    // Erasing the newest id is the telling case: numbering by record count would hand out 2 again,
    // and a stale id would then name a new drawable.
    table.erase(2);
    EXPECT_EQ(table.find(2), nullptr);
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(table.add(std::make_unique<xlayer::DrawableRecord>()), 3u);
    table.clear();
    EXPECT_EQ(table.find(1), nullptr);
    EXPECT_EQ(table.add(std::make_unique<xlayer::DrawableRecord>()), 1u);
}

TEST(DrawableTable, CreationFailsRatherThanWrapping) {
    xlayer::DrawableTable table(3);
    for (XID id = 1; id <= 3; ++id) {
        EXPECT_TRUE(table.has_free_id());
        EXPECT_EQ(table.add(std::make_unique<xlayer::DrawableRecord>()), id);
    }
    EXPECT_FALSE(table.has_free_id());
    EXPECT_EQ(table.add(std::make_unique<xlayer::DrawableRecord>()), 0u);
    // Erasing shrinks the table but frees no id: 1 to 3 have all been given out, so add still
    // returns 0 and keeps nothing, leaving records 1 and 3.
    table.erase(2);
    EXPECT_EQ(table.add(std::make_unique<xlayer::DrawableRecord>()), 0u);
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(xlayer::last_drawable_id, 0x1FFFFFFFu);
}

// A row holds two independent checks, keysym to to_string and from to from_result; the XK_F35 row,
// for one, parses an unrelated name.
struct NameCase {
    KeySym keysym;
    const char* to_string; // XKeysymToString; null for none
    const char* from;      // a name given to XStringToKeysym
    KeySym from_result;
};

TEST(KeysymNames, BothWays) {
    // The two directions are not inverses: XK_space is named " " but parsed from "space".
    const NameCase cases[] = {
        {XK_Escape, "Escape", "Escape", XK_Escape},
        {XK_Page_Down, "Page_Down", "Page_Down", XK_Page_Down},
        {XK_Delete, "Delete", "Delete", XK_Delete},
        {XK_BackSpace, "BackSpace", "BackSpace", XK_BackSpace},
        {XK_A, "A", "A", XK_A},
        {XK_space, " ", "space", XK_space},
        {XK_q, "q", "q", XK_q},
        {XK_asciitilde, "~", "~", XK_asciitilde},
        {XK_F1, "F1", "F1", NoSymbol}, // function-key names are not parsed
        {XK_F10, "F10", "f10", NoSymbol},
        {XK_F35, "F35", "escape", NoSymbol}, // names are case-sensitive
        {XK_Shift_L, nullptr, "Shift_L", NoSymbol},
        {XK_KP_Enter, nullptr, "", NoSymbol},
        {0x7F, nullptr, "\xe9", 0xE9},
        {0x1F, nullptr, "Tab", XK_Tab},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.keysym);
        const char* name = XKeysymToString(c.keysym);
        if (c.to_string == nullptr) {
            EXPECT_EQ(name, nullptr);
        } else {
            ASSERT_NE(name, nullptr);
            EXPECT_STREQ(name, c.to_string);
        }
        EXPECT_EQ(XStringToKeysym(c.from), c.from_result) << c.from;
    }
    EXPECT_EQ(XStringToKeysym(nullptr), NoSymbol);
}

TEST(KeysymNames, EachThreadHasItsOwnBuffer) {
    const char* mine = XKeysymToString(XK_Return);
    const char* theirs = nullptr;
    std::thread other([&] {
        theirs = XKeysymToString(XK_Home);
        // The text is checked inside the thread, while its buffer exists; after the join only the
        // pointer value is compared.
        EXPECT_STREQ(theirs, "Home");
    });
    other.join();
    EXPECT_NE(mine, theirs);
    // A buffer shared by both threads would read "Home" by now.
    EXPECT_STREQ(mine, "Return");
}

} // namespace
} // namespace tarn::test
