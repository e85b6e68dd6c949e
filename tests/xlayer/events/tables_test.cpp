// The layer's tables: key meanings by serial, drawable ids, keysym names.
#include "xlayer_fixture.h"

#include "display/drawables.h"
#include "events/key_text.h"
#include "events/keysyms.h"

#include <X11/keysym.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace tarn::test {
namespace {

xlayer::KeyMeaning press(KeySym keysym, const char* text) {
    return {keysym, {keysym, keysym}, std::string(text)};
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
    EXPECT_EQ(table.find(200000)->text, "t");
}

// The text of one event and the keysym of another never share a key, also
// for serials 2^31 apart.
TEST(KeyTextTable, TextAndKeysymOfAnEventStayApart) {
    xlayer::KeyTextTable table;
    table.record(1, press(XK_a, "a"));
    table.record(1u + (1u << 31), press(XK_b, "b"));
    table.record(2u + (1u << 31), {XK_c, {XK_c, XK_C}, ""});
    const xlayer::KeyMeaning* later = table.find(1u + (1u << 31));
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->keysym, XK_b);
    EXPECT_EQ(later->text, "b");
    EXPECT_EQ(table.find(1), nullptr); // long forgotten, not overwritten by a keysym
    EXPECT_EQ(table.find(2u + (1u << 31))->levels.shifted, XK_C);
    EXPECT_TRUE(table.find(2u + (1u << 31))->text.empty());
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
        {0x11, 0xFFE3, 0xFFE3}, {0x12, 0xFFE9, 0xFFE7}, {0x14, 0xFFE5, 0xFFE5},
        {0x1B, 0xFF1B, 0xFF1B}, {0x20, 0x20, 0x20},     {0x21, 0xFF55, 0xFF55},
        {0x22, 0xFF56, 0xFF56}, {0x23, 0xFF57, 0xFF57}, {0x24, 0xFF50, 0xFF50},
        {0x25, 0xFF51, 0xFF51}, {0x26, 0xFF52, 0xFF52}, {0x27, 0xFF53, 0xFF53},
        {0x28, 0xFF54, 0xFF54}, {0x2D, 0xFF63, 0xFF63}, {0x2E, 0xFFFF, 0xFFFF},
        {0x6A, 0xFFAA, 0xFFAA}, {0x6B, 0xFFAB, 0xFFAB}, {0x6D, 0xFFAD, 0xFFAD},
        {0x6E, 0xFFAE, 0xFFAE}, {0x6F, 0xFFAF, 0xFFAF}, {0xBA, 0x3B, 0x3A},
        {0xBB, 0x3D, 0x2B},     {0xBC, 0x2C, 0x3C},     {0xBD, 0x2D, 0x5F},
        {0xBE, 0x2E, 0x3E},     {0xBF, 0x2F, 0x3F},     {0xC0, 0x60, 0x7E},
        {0xDB, 0x5B, 0x7B},     {0xDC, 0x5C, 0x7C},     {0xDD, 0x5D, 0x7D},
        {0xDE, 0x27, 0x22},     {0x30, 0x30, 0x29},     {0x31, 0x31, 0x21},
        {0x32, 0x32, 0x40},     {0x33, 0x33, 0x23},     {0x34, 0x34, 0x24},
        {0x35, 0x35, 0x25},     {0x36, 0x36, 0x5E},     {0x37, 0x37, 0x26},
        {0x38, 0x38, 0x2A},     {0x39, 0x39, 0x28},
    };
    struct Range {
        unsigned first, last;
        KeySym offset;
    };
    const Range ranges[] = {{0x60, 0x69, 0xFF50}, {0x70, 0x87, 0xFF4E}};

    const auto expected = [&](unsigned vk, const xlayer::KeyContext& k) -> KeySym {
        if (vk == 0x0D) {
            return k.extended ? 0xFF8D : 0xFF0D;
        }
        if (vk == 0x11 && k.extended) {
            return 0xFFE4; // the right Control
        }
        if (vk == 0x12 && k.extended) {
            return k.shifted ? 0xFFE8 : 0xFFEA; // the right Alt, Meta with Shift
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

// Names as X spells them: a keysym with several names has the first one,
// every name is found, and Unicode and hex forms are read.
TEST(KeysymNames, BothWays) {
    const NameCase cases[] = {
        {XK_Escape, "Escape", "Escape", XK_Escape},
        {XK_Page_Up, "Prior", "Page_Up", XK_Prior}, // one keysym, two names
        {XK_Page_Down, "Next", "Next", XK_Page_Down},
        {XK_space, "space", " ", NoSymbol}, // a character is not its own name
        {XK_exclam, "exclam", "!", NoSymbol},
        {XK_apostrophe, "apostrophe", "quoteright", XK_apostrophe},
        {XK_A, "A", "A", XK_A},
        {XK_q, "q", "q", XK_q},
        {XK_F1, "F1", "F1", XK_F1},
        {XK_F35, "F35", "f10", NoSymbol}, // names are case-sensitive
        {XK_Shift_L, "Shift_L", "Shift_L", XK_Shift_L},
        {XK_KP_Enter, "KP_Enter", "KP_Enter", XK_KP_Enter},
        {XK_KP_1, "KP_1", "KP_End", XK_KP_End},
        {XK_ISO_Left_Tab, "ISO_Left_Tab", "ISO_Level3_Shift", XK_ISO_Level3_Shift},
        {0x10020AC, "U20AC", "U20AC", 0x10020AC},
        {0x1000100, "U0100", "U0041", XK_A}, // below U+0100 a character is Latin-1
        {0x10000FF, nullptr, "U110000", NoSymbol},
        {0xFF00, nullptr, "0xff55", XK_Prior},
        {0x7F, nullptr, "0x", NoSymbol},
        {0x1F, nullptr, "", NoSymbol},
        {0x12345678, nullptr, "0x20000000", NoSymbol}, // beyond the largest keysym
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

// Every keysym the public header defines is known both ways: read here
// from the header itself, apart from the table the build makes of it.
TEST(KeysymNames, KnowEveryKeysymTheHeaderDefines) {
    std::ifstream header(std::string(ORRERY_SOURCE_DIR) + "/xlayer/include/X11/keysym.h");
    ASSERT_TRUE(header);
    std::map<KeySym, std::string> first_name;
    int defined = 0;
    for (std::string line; std::getline(header, line);) {
        // #define XK_name 0xvalue
        std::istringstream words(line);
        std::string directive, macro, value;
        words >> directive >> macro >> value;
        if (directive != "#define" || macro.rfind("XK_", 0) != 0 || value.rfind("0x", 0) != 0) {
            continue;
        }
        ++defined;
        const std::string name = macro.substr(3);
        const KeySym keysym = std::stoul(value, nullptr, 16);
        first_name.emplace(keysym, name);
        EXPECT_EQ(XStringToKeysym(name.c_str()), keysym) << name;
    }
    EXPECT_GT(defined, 200); // the header was read
    for (const auto& [value, name] : first_name) {
        const char* got = XKeysymToString(value);
        ASSERT_NE(got, nullptr) << name;
        EXPECT_EQ(got, name);
    }
}

// As with Xlib, a name stays as it was after later calls, on any thread,
// so that a program may print several in one call.
TEST(KeysymNames, NamesStayValidAfterLaterCalls) {
    const char* mine = XKeysymToString(XK_Return);
    const char* euro = XKeysymToString(0x10020AC);
    const char* theirs = nullptr;
    std::thread other([&] {
        theirs = XKeysymToString(XK_Home);
        EXPECT_STREQ(XKeysymToString(0x10020AD), "U20AD");
    });
    other.join();
    XKeysymToString(XK_Escape);
    EXPECT_STREQ(mine, "Return");
    EXPECT_STREQ(theirs, "Home");
    EXPECT_STREQ(euro, "U20AC");
    EXPECT_EQ(XKeysymToString(0x10020AC), euro); // one name per keysym
}

} // namespace
} // namespace tarn::test
