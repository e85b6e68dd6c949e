// The layer's tables: key meanings by serial, drawable ids, keysym names.
#include "xlayer_fixture.h"

#include "display/drawables.h"
#include "events/key_text.h"
#include "events/keysyms.h"

#include <X11/keysym.h>

#include <string>
#include <thread>

namespace tarn::test {
namespace {

xlayer::KeyMeaning press(KeySym keysym, const char* text) {
    return {keysym, std::string(text)};
}

TEST(KeyTextTable, KeepsAWindowOfRecentSerials) {
    xlayer::KeyTextTable table(1000);
    for (uint32_t s = 1; s <= 200000; ++s) {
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
    table.record(1u + (1u << 31), press(XK_b, "b"));
    table.record(2u + (1u << 31), {XK_b, std::nullopt});
    const xlayer::KeyMeaning* later = table.find(1u + (1u << 31));
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->keysym, XK_b);
    EXPECT_EQ(*later->text, "b");
    EXPECT_EQ(table.find(1), nullptr); // long forgotten, not overwritten by a keysym
    EXPECT_FALSE(table.find(2u + (1u << 31))->text.has_value());
}

TEST(KeyTextTable, SerialsWrapAround) {
    xlayer::KeyTextTable table(10);
    table.record(0xFFFFFFFEu, press(1, "x"));
    table.record(0xFFFFFFFFu, press(2, "y"));
    table.record(3, press(3, "z"));
    EXPECT_NE(table.find(0xFFFFFFFEu), nullptr);
    EXPECT_NE(table.find(3), nullptr);
    table.record(12, press(4, "w"));
    EXPECT_EQ(table.find(0xFFFFFFFEu), nullptr);
    EXPECT_EQ(table.find(0xFFFFFFFFu), nullptr);
    EXPECT_NE(table.find(3), nullptr);
}

TEST(DrawableTable, ErasedRecordsGoAndIdsNeverComeBack) {
    xlayer::DrawableTable table;
    EXPECT_EQ(table.add(std::make_unique<xlayer::DrawableRecord>()), 1u);
    EXPECT_EQ(table.add(std::make_unique<xlayer::DrawableRecord>()), 2u);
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
    table.erase(2);
    EXPECT_EQ(table.add(std::make_unique<xlayer::DrawableRecord>()), 0u);
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(xlayer::last_drawable_id, 0x1FFFFFFFu);
}

// The keysym of every virtual key in every state, against the table of
// keysyms written out as the layer promises it: fixed keys, keys whose
// keysym Shift changes, and ranges that add an offset.
TEST(KeysymTable, EveryVirtualKeyInEveryState) {
    struct Fixed {
        unsigned vk;
        KeySym plain, shifted;
    };
    const Fixed fixed[] = {
        {0x08, 0xFF08, 0xFF08}, {0x09, 0xFF09, 0xFE20}, {0x10, 0xFFE1, 0xFFE1},
        {0x11, 0xFFE3, 0xFFE3}, {0x12, 0xFFE9, 0xFFE9}, {0x14, 0xFFE5, 0xFFE5},
        {0x1B, 0xFF1B, 0xFF1B}, {0x20, 0x20, 0x20},     {0x21, 0xFF55, 0xFF55},
        {0x22, 0xFF56, 0xFF56}, {0x23, 0xFF57, 0xFF57}, {0x24, 0xFF50, 0xFF50},
        {0x25, 0xFF51, 0xFF51}, {0x26, 0xFF52, 0xFF52}, {0x27, 0xFF53, 0xFF53},
        {0x28, 0xFF54, 0xFF54}, {0x2D, 0xFF63, 0xFF63}, {0x2E, 0xFFFF, 0xFFFF},
        {0x6A, 0xFFAA, 0xFFAA}, {0x6B, 0xFFAB, 0xFFAB}, {0x6D, 0xFFAD, 0xFFAD},
        {0x6E, 0xFFAE, 0xFFAE}, {0x6F, 0xFFAF, 0xFFAF}, {0xBA, 0x3B, 0x3A},
        {0xBB, 0x3D, 0x2B},     {0xBC, 0x2C, 0x3C},     {0xBD, 0x2D, 0x5F},
        {0xBE, 0x2E, 0x3E},     {0xBF, 0x2F, 0x3F},     {0xC0, 0x60, 0x7E},
        {0xDB, 0x5B, 0x7B},     {0xDC, 0x5C, 0x7C},     {0xDD, 0x5D, 0x7D},
        {0xDE, 0x27, 0x22},
    };
    struct Range {
        unsigned first, last;
        KeySym offset;
    };
    const Range ranges[] = {{0x30, 0x39, 0}, {0x60, 0x69, 0xFF50}, {0x70, 0x87, 0xFF4E}};

    const auto expected = [&](unsigned vk, const xlayer::KeyContext& k) -> KeySym {
        if (vk == 0x0D) {
            return k.extended ? 0xFF8D : 0xFF0D;
        }
        if (vk >= 0x41 && vk <= 0x5A) {
            return k.shifted != k.caps_lock ? vk : vk + 0x20;
        }
        for (const Fixed& f : fixed) {
            if (f.vk == vk) {
                return k.shifted ? f.shifted : f.plain;
            }
        }
        for (const Range& r : ranges) {
            if (vk >= r.first && vk <= r.last) {
                return vk + r.offset;
            }
        }
        return NoSymbol;
    };
    int translated = 0;
    for (unsigned vk = 0; vk < 256; ++vk) {
        for (int bits = 0; bits < 8; ++bits) {
            const xlayer::KeyContext k{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
            SCOPED_TRACE(testing::Message()
                         << "vk 0x" << std::hex << vk << " extended " << k.extended << " shifted "
                         << k.shifted << " caps " << k.caps_lock);
            const KeySym keysym = xlayer::keysym_for_key(vk, k);
            EXPECT_EQ(keysym, expected(vk, k));
            translated += bits == 0 && keysym != NoSymbol ? 1 : 0;
        }
    }
    EXPECT_EQ(translated, 35 + 26 + 10 + 10 + 24);
}

struct NameCase {
    KeySym keysym;
    const char* to_string; // XKeysymToString; null for none
    const char* from;      // a name given to XStringToKeysym
    KeySym from_result;
};

TEST(KeysymNames, BothWays) {
    const NameCase cases[] = {
        {XK_Escape, "Escape", "Escape", XK_Escape},
        {XK_Page_Down, "Page_Down", "Page_Down", XK_Page_Down},
        {XK_Delete, "Delete", "Delete", XK_Delete},
        {XK_BackSpace, "BackSpace", "BackSpace", XK_BackSpace},
        {XK_Tab, "Tab", "Tab", XK_Tab},
        {XK_Return, "Return", "Return", XK_Return},
        {XK_Home, "Home", "Home", XK_Home},
        {XK_Left, "Left", "Left", XK_Left},
        {XK_Up, "Up", "Up", XK_Up},
        {XK_Right, "Right", "Right", XK_Right},
        {XK_Down, "Down", "Down", XK_Down},
        {XK_Page_Up, "Page_Up", "Page_Up", XK_Page_Up},
        {XK_End, "End", "End", XK_End},
        {XK_Insert, "Insert", "Insert", XK_Insert},
        {XK_F1 - 1, nullptr, "Prior", NoSymbol}, // only the names above are known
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
        EXPECT_STREQ(theirs, "Home");
    });
    other.join();
    EXPECT_NE(mine, theirs);
    EXPECT_STREQ(mine, "Return");
}

} // namespace
} // namespace tarn::test
