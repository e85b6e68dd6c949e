// Bad calls and the X errors they give: error code, major opcode, resource
// id or value and serial, delivered at the call for requests with a reply
// and by XSync for the others; Xlib's default handler's message and exit
// status. The same test runs on the system's Xlib (against the X server)
// and on Tarn.
#include "support/x_display.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// An id no client was given: every X server refuses it as any resource.
constexpr XID unknown_id = 0x1234567;

// The handler is a plain function pointer and can carry no state, so it shares this list with the
// tests. The reference lets callers clear the list between checks.
std::vector<XErrorEvent>& errors() {
    static std::vector<XErrorEvent> list;
    return list;
}

// Copies the event into the list and returns, so the program carries on after an error, where
// Xlib's default handler would exit.
int record(Display* /*display*/, XErrorEvent* event) {
    errors().push_back(*event);
    return 0;
}

// Gives each test live resources next to ids whose resource is already gone, with `record` as the
// error handler. Every test starts with an empty error list.
class XErrorsTest : public XDisplayTest {
protected:
    void SetUp() override {
        XDisplayTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before the display is used.
        if (HasFatalFailure()) {
            return;
        }
        // Installed before the first request below, so that an error in the setup itself is
        // recorded too.
        previous = XSetErrorHandler(record);
        const Window root = RootWindow(display, screen);
        const unsigned depth = static_cast<unsigned>(DefaultDepth(display, screen));
        window = XCreateSimpleWindow(display, root, 0, 0, 20, 20, 0, 0, 0);
        destroyed = XCreateSimpleWindow(display, root, 0, 0, 20, 20, 0, 0, 0);
        pixmap = XCreatePixmap(display, root, 8, 8, depth);
        freed = XCreatePixmap(display, root, 8, 8, depth);
        bitmap = XCreatePixmap(display, root, 4, 4, 1);
        gc = XCreateGC(display, window, 0, nullptr);
        // The two ids stay in their members after the resources are gone. Rows that need a dead
        // window or pixmap pass these, unlike `unknown_id`, which never named anything.
        XDestroyWindow(display, destroyed);
        XFreePixmap(display, freed);
        // None of the requests above has a reply, so their errors may still be on the way. The
        // round trip brings them in before the list is checked; a leftover error would otherwise
        // be counted against the first bad call.
        XSync(display, False);
        ASSERT_TRUE(errors().empty());
    }
    void TearDown() override {
        XFreeGC(display, gc);
        // Runs while `record` is still installed, so an error of the last requests goes into the
        // list and not to the handler restored next, which may end the program.
        XSync(display, False);
        XSetErrorHandler(previous);
        // The list outlives the fixture, and the next SetUp asserts that it is empty.
        errors().clear();
        XDisplayTest::TearDown();
    }

    XErrorHandler previous = nullptr;
    Window window = 0, destroyed = 0;
    // `bitmap` has depth 1 while `window` has the screen's depth; copying between the two is what
    // gives BadMatch.
    Pixmap pixmap = 0, freed = 0, bitmap = 0;
    GC gc = nullptr;
};

enum class Reply { none, awaited }; // a request with a reply reports at the call
// BadMatch carries no id or value either, so the XCopyArea row from a bitmap also goes unchecked.
enum class Resource { compared, not_compared };

// One row of the table. `call` must make its bad request first and cause exactly one error,
// because the test takes the serial just before the call and then expects a single entry.
struct Case {
    std::string name;
    std::function<void(XErrorsTest&)> call;
    Reply reply;
    // `major` is the opcode of the protocol request, not of the Xlib function: XMoveWindow and
    // XResizeWindow both expect 12, XSetClipMask and XSetFont both 56.
    int code, major;
    std::function<XID(XErrorsTest&)> resource; // the id, or the bad value
    Resource check_resource = Resource::compared;
};

// The X server names the offending value of a ChangeGC as 0, Tarn names it;
// those rows compare code, opcode and serial only.
class ErrorTableTest : public XErrorsTest {
public:
    using XErrorsTest::bitmap;
    using XErrorsTest::destroyed;
    using XErrorsTest::display;
    using XErrorsTest::freed;
    using XErrorsTest::gc;
    using XErrorsTest::pixmap;
    using XErrorsTest::window;
};

TEST_F(ErrorTableTest, EachBadCallGivesTheErrorOfTheXServer) {
    using T = XErrorsTest;
    // Written by the XCreateGC row and needed after the loop, so it lives outside the table. It
    // stays null where the refused call returns no GC.
    GC refused_gc = nullptr;
    // Wraps a constant as a `resource` function that ignores the fixture: `id(7)` yields 7, the
    // refused depth of the XCreatePixmap row.
    auto id = [](XID value) { return [value](T&) { return value; }; };
    // The rows go through `t` and not through their own argument, because the fixture's ids are
    // protected in XErrorsTest and cannot be reached through a plain reference to it.
    auto& t = *this;
    // All rows share one set of resources and run in order, so a row must leave `window`,
    // `pixmap`, `bitmap` and `gc` alive for those after it. The refused calls do: a resize to
    // width 0 changes nothing.
    const std::vector<Case> cases = {
        {"XMapWindow of a destroyed window", [&](T&) { XMapWindow(t.display, t.destroyed); },
         Reply::none, BadWindow, 8, [&](T&) { return t.destroyed; }},
        {"XDestroyWindow of an unknown id", [&](T&) { XDestroyWindow(t.display, unknown_id); },
         Reply::none, BadWindow, 4, id(unknown_id)},
        {"XUnmapWindow of an unknown id", [&](T&) { XUnmapWindow(t.display, unknown_id); },
         Reply::none, BadWindow, 10, id(unknown_id)},
        {"XSelectInput of a destroyed window",
         [&](T&) { XSelectInput(t.display, t.destroyed, ExposureMask); }, Reply::none, BadWindow, 2,
         [&](T&) { return t.destroyed; }},
        {"XMoveWindow of an unknown id", [&](T&) { XMoveWindow(t.display, unknown_id, 1, 1); },
         Reply::none, BadWindow, 12, id(unknown_id)},
        {"XResizeWindow to a width of 0", [&](T&) { XResizeWindow(t.display, t.window, 0, 5); },
         Reply::none, BadValue, 12, id(0)},
        {"XStoreName of an unknown id", [&](T&) { XStoreName(t.display, unknown_id, "x"); },
         Reply::none, BadWindow, 18, id(unknown_id)},
        {"XCreateSimpleWindow in an unknown parent",
         [&](T&) { XCreateSimpleWindow(t.display, unknown_id, 0, 0, 5, 5, 0, 0, 0); }, Reply::none,
         BadWindow, 1, id(unknown_id)},
        {"XClearArea of a pixmap", [&](T&) { XClearArea(t.display, t.pixmap, 0, 0, 1, 1, False); },
         Reply::none, BadWindow, 61, [&](T&) { return t.pixmap; }},
        {"XCopyArea from a bitmap into a window",
         [&](T&) { XCopyArea(t.display, t.bitmap, t.window, t.gc, 0, 0, 2, 2, 0, 0); }, Reply::none,
         BadMatch, 62, id(0), Resource::not_compared},
        {"XFillRectangle on a freed pixmap",
         [&](T&) { XFillRectangle(t.display, t.freed, t.gc, 0, 0, 2, 2); }, Reply::none,
         BadDrawable, 70, [&](T&) { return t.freed; }},
        {"XDrawLine on an unknown id",
         [&](T&) { XDrawLine(t.display, unknown_id, t.gc, 0, 0, 2, 2); }, Reply::none, BadDrawable,
         66, id(unknown_id)},
        {"XFillArc on a destroyed window",
         [&](T&) { XFillArc(t.display, t.destroyed, t.gc, 0, 0, 5, 5, 0, 360 * 64); }, Reply::none,
         BadDrawable, 71, [&](T&) { return t.destroyed; }},
        {"XDrawString on a freed pixmap",
         [&](T&) { XDrawString(t.display, t.freed, t.gc, 1, 5, "x", 1); }, Reply::none, BadDrawable,
         74, [&](T&) { return t.freed; }},
        {"XCopyArea from a freed pixmap",
         [&](T&) { XCopyArea(t.display, t.freed, t.pixmap, t.gc, 0, 0, 2, 2, 0, 0); }, Reply::none,
         BadDrawable, 62, [&](T&) { return t.freed; }},
        {"XCreateGC on an unknown id",
         [&](T&) { refused_gc = XCreateGC(t.display, unknown_id, 0, nullptr); }, Reply::none,
         BadDrawable, 55, id(unknown_id)},
        {"XFreePixmap twice", [&](T&) { XFreePixmap(t.display, t.freed); }, Reply::none, BadPixmap,
         54, [&](T&) { return t.freed; }},
        {"XCreatePixmap of depth 7", [&](T&) { XCreatePixmap(t.display, t.window, 4, 4, 7); },
         Reply::none, BadValue, 53, id(7)},
        {"XCreatePixmap of width 0", [&](T&) { XCreatePixmap(t.display, t.window, 0, 4, 1); },
         Reply::none, BadValue, 53, id(0)},
        {"XSetClipMask to a window", [&](T&) { XSetClipMask(t.display, t.gc, t.window); },
         Reply::none, BadPixmap, 56, id(0), Resource::not_compared},
        {"XSetFont to an unknown font", [&](T&) { XSetFont(t.display, t.gc, unknown_id); },
         Reply::none, BadFont, 56, id(0), Resource::not_compared},
        {"XGetGeometry of a freed pixmap",
         [&](T&) {
             Window root;
             int x, y;
             unsigned w, h, b, d;
             // On failure only the status means anything; the output variables are never set
             // beforehand and must not be read.
             EXPECT_EQ(XGetGeometry(t.display, t.freed, &root, &x, &y, &w, &h, &b, &d), 0);
         },
         Reply::awaited, BadDrawable, 14, [&](T&) { return t.freed; }},
        {"XGetWindowAttributes of a destroyed window",
         [&](T&) {
             XWindowAttributes a;
             EXPECT_EQ(XGetWindowAttributes(t.display, t.destroyed, &a), 0);
         },
         Reply::awaited, BadWindow, 3, [&](T&) { return t.destroyed; }},
        {"XGetImage of an unknown id",
         [&](T&) {
             EXPECT_EQ(XGetImage(t.display, unknown_id, 0, 0, 1, 1, AllPlanes, ZPixmap), nullptr);
         },
         Reply::awaited, BadDrawable, 73, id(unknown_id)},
        {"XGetAtomName of an atom never made",
         [&](T&) { EXPECT_EQ(XGetAtomName(t.display, 99999), nullptr); }, Reply::awaited, BadAtom,
         17, id(99999)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors().clear();
        // Has to be read before the call: it is the number the next request will get. If it is 42,
        // the bad request is 42 and the error must name 42, not the XSync that follows.
        const unsigned long serial = NextRequest(display);
        c.call(*this);
        if (c.reply == Reply::awaited) {
            EXPECT_EQ(errors().size(), 1u) << "a request with a reply reports at the call";
        }
        // Brings in the error of a request without a reply. For an awaited row it shows that no
        // second error follows the one already reported.
        XSync(display, False);
        // Fatal, because `front()` below needs an entry.
        ASSERT_EQ(errors().size(), 1u);
        const XErrorEvent& e = errors().front();
        // Type 0 marks an error; real events have higher types.
        EXPECT_EQ(e.type, 0);
        EXPECT_EQ(e.display, display);
        EXPECT_EQ(int(e.error_code), c.code);
        EXPECT_EQ(int(e.request_code), c.major);
        // Core requests have no minor opcode; only extensions use it.
        EXPECT_EQ(int(e.minor_code), 0);
        EXPECT_EQ(e.serial, serial);
        if (c.check_resource == Resource::compared) {
            EXPECT_EQ(e.resourceid, c.resource(*this));
        }
    }
    // The system's Xlib makes its GC before the server refuses it; freeing it
    // is refused again.
    if (refused_gc != nullptr) {
        XFreeGC(display, refused_gc);
        XSync(display, False);
    }
    errors().clear();
}

TEST_F(XErrorsTest, ErrorTextsAreXsAndCutToTheBuffer) {
    struct Row {
        int code;
        const char* text;
    };
    const Row rows[] = {
        {BadRequest, "BadRequest (invalid request code or no such operation)"},
        {BadValue, "BadValue (integer parameter out of range for operation)"},
        {BadWindow, "BadWindow (invalid Window parameter)"},
        {BadPixmap, "BadPixmap (invalid Pixmap parameter)"},
        {BadAtom, "BadAtom (invalid Atom parameter)"},
        {BadFont, "BadFont (invalid Font parameter)"},
        {BadMatch, "BadMatch (invalid parameter attributes)"},
        {BadDrawable, "BadDrawable (invalid Pixmap or Window parameter)"},
        {BadAlloc, "BadAlloc (insufficient resources for operation)"},
        {BadGC, "BadGC (invalid GC parameter)"},
        {BadImplementation, "BadImplementation (server does not implement operation)"},
        {200, "200"}, // no such error
    };
    for (const Row& row : rows) {
        char buffer[128];
        // Without this fill, a zero already in the buffer could hide a missing terminator.
        std::memset(buffer, 'x', sizeof buffer);
        XGetErrorText(display, row.code, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, row.text);
    }
    // "BadAtom" takes 7 characters and the terminator the eighth, so the text is cut just before "
    // (invalid Atom parameter)".
    char small[8];
    XGetErrorText(display, BadAtom, small, sizeof small);
    EXPECT_STREQ(small, "BadAtom");
}

TEST_F(XErrorsTest, TheHandlerFirstReplacedIsTheDefaultOneAndNullRestoresIt) {
    XErrorHandler mine = XSetErrorHandler(nullptr); // `record`, set by the fixture
    EXPECT_EQ(mine, &record);
    // Returns whatever the null above put in place, which must be a real function. It also leaves
    // `record` installed for the rest of the fixture.
    XErrorHandler default_handler = XSetErrorHandler(record);
    EXPECT_NE(default_handler, nullptr);
    EXPECT_NE(default_handler, &record);
}

// Without a handler of the program's, an error ends the program through
// Xlib's default handler: its message on stderr, exit status 1. Each case
// runs in a child process with a connection of its own.
void fail_with_the_default_handler(const std::function<void(Display*, Window)>& bad_call) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        // A status of its own, so that a missing display is not taken for the 1 of the default
        // handler or the 0 of a call that gave no error.
        std::exit(3);
    }
    XSetErrorHandler(nullptr);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, DefaultScreen(display)),
                                              0, 0, 20, 20, 0, 0, 0);
    XSync(display, False);
    bad_call(display, window);
    // Requests without a reply fail here; XGetAtomName waits for its reply and has already ended
    // the process inside `bad_call`.
    XSync(display, False);
    // Reached only if no error came, and then the expected exit status of 1 does not match.
    std::exit(0);
}

// Builds a regular expression for the whole of stderr, so callers escape the parentheses in
// `error` and `request`. `resource_line` is a full line with its newline, or empty. The serial
// numbers vary and match any digits.
std::string message(const std::string& error, const std::string& request,
                    const std::string& resource_line) {
    return "^X Error of failed request:  " + error +
           "\n  Major opcode of failed request:  " + request + "\n" + resource_line +
           "  Serial number of failed request:  [0-9]+\n"
           "  Current serial number in output stream:  [0-9]+\n$";
}

TEST(DefaultErrorHandlerTest, PrintsXlibsMessageAndExitsWithOne) {
    // The child runs the test binary afresh up to this point instead of continuing from a fork, so
    // it inherits no X connection.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        fail_with_the_default_handler([](Display* d, Window) { XMapWindow(d, unknown_id); }),
        ::testing::ExitedWithCode(1),
        message("BadWindow \\(invalid Window parameter\\)", "8 \\(X_MapWindow\\)",
                "  Resource id in failed request:  0x1234567\n"));
    // The wording of the line follows the error code: "Resource id" for BadWindow, "Value" for
    // BadValue, here the depth 7 as 0x7.
    EXPECT_EXIT(
        fail_with_the_default_handler([](Display* d, Window w) { XCreatePixmap(d, w, 4, 4, 7); }),
        ::testing::ExitedWithCode(1),
        message("BadValue \\(integer parameter out of range for operation\\)",
                "53 \\(X_CreatePixmap\\)", "  Value in failed request:  0x7\n"));
    // The atom is printed in hexadecimal: 99999 is 0x1869f.
    EXPECT_EXIT(fail_with_the_default_handler([](Display* d, Window) { XGetAtomName(d, 99999); }),
                ::testing::ExitedWithCode(1),
                message("BadAtom \\(invalid Atom parameter\\)", "17 \\(X_GetAtomName\\)",
                        "  Atom id in failed request:  0x1869f\n"));
    // BadMatch has no resource line, so the serial number must come directly after the opcode; an
    // extra line would break the match.
    EXPECT_EXIT(fail_with_the_default_handler([](Display* d, Window w) {
                    Pixmap bitmap = XCreatePixmap(d, w, 4, 4, 1);
                    XCopyArea(d, bitmap, w, DefaultGC(d, DefaultScreen(d)), 0, 0, 2, 2, 0, 0);
                }),
                ::testing::ExitedWithCode(1),
                message("BadMatch \\(invalid parameter attributes\\)", "62 \\(X_CopyArea\\)", ""));
}

} // namespace
