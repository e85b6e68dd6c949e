// Keys as a user's input arrives: SendInput, the pump, the window
// procedure, then XLookupString and XLookupKeysym. As in X, `state` is the
// state before the event and a release types the same text as its press.
#include "xlayer_fixture.h"

#include "events/event_queue.h"
#include "events/key_text.h"

#include <X11/keysym.h>

#include <string>

namespace tarn::test {
namespace {

// One step of input, handed to key() in the order listed. `vk` alone does not always name the key:
// VK_RETURN is the main Enter with flags 0 and the keypad's Enter with KEYEVENTF_EXTENDEDKEY.
struct Key {
    WORD vk;
    bool up;
    DWORD flags = 0;
};

struct Seen {
    int type;
    KeySym keysym;
    std::string text;
    unsigned state;
    bool operator==(const Seen&) const = default;
};

// GoogleTest calls this when a comparison fails. std::hex stays in force on the stream, so the
// state is in hexadecimal too: {press 0x41 "A" state 0x1}.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << "{" << (s.type == KeyPress ? "press" : "release") << " 0x" << std::hex << s.keysym
        << " \"" << s.text << "\" state 0x" << s.state << "}";
}

// A row of the table. The name becomes part of the test's name, so it has to be unique and made of
// letters, digits and underscores.
struct KeyCase {
    const char* name;
    std::vector<Key> input;
    std::vector<Seen> expected;
};

class Keys : public XLayerTest, public testing::WithParamInterface<KeyCase> {};

constexpr long key_masks = KeyPressMask | KeyReleaseMask;

std::vector<Key> down_up(WORD vk, DWORD flags = 0) {
    return {{vk, false, flags}, {vk, true, flags}};
}

// Sends the whole input before it reads an event, so each event has to carry the state of its own
// keystroke and not the state at the time of reading. The lists are compared whole: a missing,
// extra or misplaced event fails as well as a wrong one.
TEST_P(Keys, BecomeKeyEventsWithKeysymAndText) {
    const KeyCase& c = GetParam();
    const Window w = shown_window(10, 10, 100, 80, key_masks);
    XRaiseWindow(display, w);
    XSync(display, True);
    for (const Key& k : c.input) {
        key(k.vk, k.up, k.flags);
    }
    std::vector<Seen> seen;
    for (XEvent& e : events()) {
        // XEvent is a union, so the type is checked before the xkey fields are read; any other
        // event ends the test here.
        ASSERT_TRUE(e.type == KeyPress || e.type == KeyRelease) << e.type;
        EXPECT_EQ(e.xkey.window, w);
        EXPECT_EQ(e.xkey.root, 1u);
        EXPECT_EQ(e.xkey.same_screen, True);
        char buffer[7] = {}; // the longest text a key types here is one byte
        // A value no row expects: if the lookup failed to write the keysym, the comparison would
        // show it.
        KeySym keysym = 12345;
        const int n = XLookupString(&e.xkey, buffer, sizeof buffer, &keysym, nullptr);
        // The length has to come from n, since XLookupString adds no terminating NUL. Shift types
        // nothing, so n is 0 and the text is empty.
        seen.push_back({e.type, keysym, std::string(buffer, size_t(n)), e.xkey.state});
    }
    EXPECT_EQ(seen, c.expected);
}

std::vector<Key> concat(std::initializer_list<std::vector<Key>> parts) {
    std::vector<Key> all;
    for (const auto& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

// The state lags one event behind: in shift_a the press of Shift has 0 and its release still has
// ShiftMask. In caps_lock_with_shift_a Lock and Shift cancel out, so the letter is XK_a with both
// bits set. A key the input never releases, such as those of altgr_combination, has no release in
// the expected list either. An empty expected list means that no key of the row may queue
// anything.
INSTANTIATE_TEST_SUITE_P(
    Table, Keys,
    testing::Values(
        KeyCase{"escape",
                down_up(VK_ESCAPE),
                {{KeyPress, XK_Escape, "\x1b", 0}, {KeyRelease, XK_Escape, "\x1b", 0}}},
        KeyCase{"shift_a",
                {{VK_SHIFT, false}, {'A', false}, {'A', true}, {VK_SHIFT, true}},
                {{KeyPress, XK_Shift_L, "", 0},
                 {KeyPress, XK_A, "A", ShiftMask},
                 {KeyRelease, XK_A, "A", ShiftMask},
                 {KeyRelease, XK_Shift_L, "", ShiftMask}}},
        KeyCase{"caps_lock_with_shift_a",
                concat({down_up(VK_CAPITAL),
                        {{VK_SHIFT, false}, {'A', false}, {'A', true}, {VK_SHIFT, true}}}),
                {{KeyPress, XK_Caps_Lock, "", 0},
                 {KeyRelease, XK_Caps_Lock, "", LockMask},
                 {KeyPress, XK_Shift_L, "", LockMask},
                 {KeyPress, XK_a, "a", ShiftMask | LockMask},
                 {KeyRelease, XK_a, "a", ShiftMask | LockMask},
                 {KeyRelease, XK_Shift_L, "", ShiftMask | LockMask}}},
        KeyCase{"held_key_repeats_its_press",
                {{'Q', false}, {'Q', false}, {'Q', false}, {'Q', true}},
                {{KeyPress, XK_q, "q", 0},
                 {KeyPress, XK_q, "q", 0},
                 {KeyPress, XK_q, "q", 0},
                 {KeyRelease, XK_q, "q", 0}}},
        KeyCase{"alt_combination_is_a_key_event",
                {{VK_MENU, false}, {'X', false}, {'X', true}, {VK_MENU, true}},
                {{KeyPress, XK_Alt_L, "", 0},
                 {KeyPress, XK_x, "x", Mod1Mask},
                 {KeyRelease, XK_x, "x", Mod1Mask},
                 {KeyRelease, XK_Alt_L, "", Mod1Mask}}},
        KeyCase{"alt_f4_and_f10_reach_the_application",
                concat({{{VK_MENU, false}}, down_up(VK_F4), {{VK_MENU, true}}, down_up(VK_F10)}),
                {{KeyPress, XK_Alt_L, "", 0},
                 {KeyPress, XK_F4, "", Mod1Mask},
                 {KeyRelease, XK_F4, "", Mod1Mask},
                 {KeyRelease, XK_Alt_L, "", Mod1Mask},
                 {KeyPress, XK_F10, "", 0},
                 {KeyRelease, XK_F10, "", 0}}},
        // AltGr arrives as Ctrl+Alt; the US layout types nothing with it.
        KeyCase{"altgr_combination",
                {{VK_CONTROL, false}, {VK_MENU, false}, {'E', false}},
                {{KeyPress, XK_Control_L, "", 0},
                 {KeyPress, XK_Alt_L, "", ControlMask},
                 {KeyPress, XK_e, "", ControlMask | Mod1Mask}}},
        KeyCase{"ctrl_letter_types_a_control_character",
                {{VK_CONTROL, false}, {'C', false}},
                {{KeyPress, XK_Control_L, "", 0}, {KeyPress, XK_c, "\x03", ControlMask}}},
        KeyCase{"shift_tab_and_punctuation",
                {{VK_SHIFT, false}, {VK_TAB, false}, {VK_OEM_PLUS, false}, {VK_OEM_7, false}},
                {{KeyPress, XK_Shift_L, "", 0},
                 {KeyPress, XK_ISO_Left_Tab, "", ShiftMask}, // X types nothing with it
                 {KeyPress, XK_plus, "+", ShiftMask},
                 {KeyPress, XK_quotedbl, "\"", ShiftMask}}},
        // Delete types DEL, as in X, though Windows types nothing with it.
        KeyCase{"delete_types_its_control_character",
                down_up(VK_DELETE, KEYEVENTF_EXTENDEDKEY),
                {{KeyPress, XK_Delete, "\x7f", 0}, {KeyRelease, XK_Delete, "\x7f", 0}}},
        KeyCase{"enter_and_keypad_enter",
                {{VK_RETURN, false}, {VK_RETURN, false, KEYEVENTF_EXTENDEDKEY}},
                {{KeyPress, XK_Return, "\r", 0}, {KeyPress, XK_KP_Enter, "\r", 0}}},
        KeyCase{"keypad_and_function_keys",
                {{VK_NUMPAD7, false}, {VK_SUBTRACT, false}, {VK_F1, false}, {VK_F24, false}},
                {{KeyPress, XK_KP_7, "7", 0},
                 {KeyPress, XK_KP_Subtract, "-", 0},
                 {KeyPress, XK_F1, "", 0},
                 {KeyPress, XK_F24, "", 0}}},
        KeyCase{"keys_without_keysym_make_no_events",
                concat({down_up(VK_LWIN, KEYEVENTF_EXTENDEDKEY), down_up(VK_NUMLOCK),
                        down_up(VK_PAUSE), down_up(VK_APPS, KEYEVENTF_EXTENDEDKEY)}),
                {}}),
    [](const auto& info) { return std::string(info.param.name); });

using KeyMasks = XLayerTest;

// As in X, a window receives the key events it selected and no others.
TEST_F(KeyMasks, OnlySelectedKeyEventsAreQueued) {
    for (long mask : {0L, long(KeyPressMask), long(KeyReleaseMask), long(ExposureMask)}) {
        SCOPED_TRACE(mask);
        const Window w = shown_window(10, 10, 50, 50, mask);
        XRaiseWindow(display, w);
        // With ExposureMask, showing the window can queue an Expose, which would spoil the
        // comparison with the empty list unless it is dropped first.
        XSync(display, True);
        tap('K');
        std::vector<int> expected;
        if (mask & KeyPressMask) {
            expected.push_back(KeyPress);
        }
        if (mask & KeyReleaseMask) {
            expected.push_back(KeyRelease);
        }
        EXPECT_EQ(types(events()), expected);
        XDestroyWindow(display, w);
    }
}

// A key event's position is where the pointer was when the key was typed,
// in the window and on the screen, however far it moved before the event
// was read.
TEST_F(KeyMasks, KeyEventsCarryTheVirtualKeyAndThePointerAsTheKeyWasTyped) {
    const Window w = shown_window(200, 100, 80, 60, KeyPressMask | KeyReleaseMask);
    XRaiseWindow(display, w);
    POINT origin{0, 0};
    // The window's frame can lie between the position asked for and the client area, so the client
    // origin is looked up and not taken to be (200, 100).
    ClientToScreen(hwnd_of(w), &origin);
    SetCursorPos(origin.x + 7, origin.y + 9);
    XSync(display, True);
    key('M', false);
    SetCursorPos(origin.x + 150, origin.y - 40); // outside, before the release
    key('M', true);
    SetCursorPos(origin.x + 30, origin.y + 20); // before anything is read
    const auto seen = events();
    ASSERT_EQ(seen.size(), 2u);
    // The release at (150, -40) lies right of the 80 pixel wide window and above it, so negative
    // coordinates have to come through signed. The last position, (30, 20), must show in neither
    // event.
    const struct { int x, y; } expected[] = {{7, 9}, {150, -40}};
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].xkey.keycode, unsigned('M'));
        EXPECT_EQ(seen[i].xkey.x, expected[i].x);
        EXPECT_EQ(seen[i].xkey.y, expected[i].y);
        EXPECT_EQ(seen[i].xkey.x_root, origin.x + expected[i].x);
        EXPECT_EQ(seen[i].xkey.y_root, origin.y + expected[i].y);
    }
}

// XLookupKeysym gives the key's unshifted keysym at index 0 and its shifted
// one at index 1, whatever the modifiers of the event; a key Shift does not
// change has its keysym at both, and there is no further index.
TEST_F(KeyMasks, LookupKeysymGivesEachLevelWhateverTheModifiers) {
    // Both VK_RETURN rows give events with the keycode VK_RETURN but different keysyms, so the
    // keycode alone can't decide the answer. VK_NUMPAD1 has XK_KP_End at index 0 and the digit at
    // index 1, while the table above expects XLookupString to give the digit's keysym for
    // VK_NUMPAD7 with state 0.
    const struct {
        WORD vk;
        DWORD flags;
        KeySym unshifted, shifted;
    } cases[] = {
        {'A', 0, XK_a, XK_A},
        {'7', 0, XK_7, XK_ampersand},
        {VK_TAB, 0, XK_Tab, XK_ISO_Left_Tab},
        {VK_OEM_MINUS, 0, XK_minus, XK_underscore},
        {VK_RETURN, 0, XK_Return, XK_Return},
        {VK_RETURN, KEYEVENTF_EXTENDEDKEY, XK_KP_Enter, XK_KP_Enter},
        {VK_F5, 0, XK_F5, XK_F5},
        {VK_NUMPAD1, 0, XK_KP_End, XK_KP_1},
        {VK_MENU, 0, XK_Alt_L, XK_Meta_L},
        {VK_PRIOR, 0, XK_Prior, XK_Prior},
    };
    const Window w = shown_window(10, 10, 60, 40, KeyPressMask);
    XRaiseWindow(display, w);
    for (bool shift : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "vk 0x" << std::hex << c.vk << " shift " << shift);
            XSync(display, True);
            if (shift) {
                key(VK_SHIFT, false);
            }
            key(c.vk, false, c.flags);
            key(c.vk, true, c.flags);
            if (shift) {
                key(VK_SHIFT, true);
            }
            std::vector<XEvent> presses;
            for (XEvent& e : events()) {
                // In the second round the press of Shift is in the list too; only the key under
                // test is kept.
                if (e.xkey.keycode == c.vk) {
                    presses.push_back(e);
                }
            }
            ASSERT_EQ(presses.size(), 1u);
            EXPECT_EQ(XLookupKeysym(&presses[0].xkey, 0), c.unshifted);
            EXPECT_EQ(XLookupKeysym(&presses[0].xkey, 1), c.shifted);
            EXPECT_EQ(XLookupKeysym(&presses[0].xkey, 2), NoSymbol);
            EXPECT_EQ(XLookupKeysym(&presses[0].xkey, -1), NoSymbol);
        }
    }
}

// The US layout types no text longer than one byte, so the two-byte text
// is recorded for a queued key event directly.
TEST_F(KeyMasks, LookupCutsTextToTheBufferAndAddsNoNul) {
    XEvent e{};
    e.xkey.type = KeyPress;
    const uint32_t serial = xlayer::enqueue_event(layer_state(), e);
    // The meaning of a key is recorded under the serial enqueue_event returned, which ties it to
    // this event. The checks below expect 0xE9 both from XLookupString and at index 0 of
    // XLookupKeysym.
    xlayer::key_text_table(layer_state())
        .record(serial, {0xE9, {0xE9, 0xC9}, std::string("\xc3\xa9")});
    XEvent queued;
    XNextEvent(display, &queued);
    // Filled with 'x' so that a byte written beyond the text, such as a NUL, would show.
    char buffer[4] = {'x', 'x', 'x', 'x'};
    KeySym keysym = 0;
    // Room for one byte gives the first of the two and the count 1: what was written, not what the
    // whole text needs.
    EXPECT_EQ(XLookupString(&queued.xkey, buffer, 1, &keysym, nullptr), 1);
    EXPECT_EQ(buffer[0], '\xc3');
    EXPECT_EQ(buffer[1], 'x');
    EXPECT_EQ(keysym, 0xE9u);
    EXPECT_EQ(XLookupString(&queued.xkey, buffer, 4, nullptr, nullptr), 2);
    EXPECT_EQ(std::string(buffer, 2), "\xc3\xa9");
    EXPECT_EQ(buffer[2], 'x');
    keysym = 0;
    // Without a buffer no text is counted, yet the keysym is still written; it is reset first so
    // that the earlier 0xE9 can't pass for a new answer.
    EXPECT_EQ(XLookupString(&queued.xkey, nullptr, 4, &keysym, nullptr), 0);
    EXPECT_EQ(keysym, 0xE9u);
    EXPECT_EQ(XLookupString(&queued.xkey, buffer, 0, &keysym, nullptr), 0);
    EXPECT_EQ(XLookupString(&queued.xkey, buffer, -1, &keysym, nullptr), 0);
    // What key events meant outlives the display.
    XCloseDisplay(display);
    // The fixture's member gets the new connection, since the old pointer is dead once closed.
    display = XOpenDisplay(nullptr);
    EXPECT_EQ(XLookupString(&queued.xkey, buffer, 4, &keysym, nullptr), 2);
    EXPECT_EQ(XLookupKeysym(&queued.xkey, 0), 0xE9u);
    // Events that are not key events, and no event at all, mean nothing.
    XEvent other{};
    // No key was recorded under this serial. `keysym` still holds 0xE9 from the lookups above, so
    // the 0 expected below shows that a lookup that finds nothing clears it.
    other.xkey.serial = serial + 1000;
    EXPECT_EQ(XLookupString(&other.xkey, buffer, 4, &keysym, nullptr), 0);
    EXPECT_EQ(keysym, 0u);
    EXPECT_EQ(XLookupString(nullptr, buffer, 4, &keysym, nullptr), 0);
    EXPECT_EQ(XLookupKeysym(nullptr, 0), 0u);
}

} // namespace
} // namespace tarn::test
