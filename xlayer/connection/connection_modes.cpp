// The connection's name and modes: XDisplayName, XInitThreads, XBell,
// XSynchronize and XSetAfterFunction. Tarn carries out each request when it
// is made, so synchronous mode changes nothing a program can see.
#include "display/boundary.h"
#include "display/layer_state.h"
#include "display/lock.h"

#include <X11/Xlib.h>

#include <cstdlib>

using namespace tarn::xlayer;

namespace {

using AfterFunction = int (*)(Display*);

// The after function of the open display; gone with it.
struct AfterFunctionSlot {
    AfterFunction procedure = nullptr;
};

// The after function synchronous mode installs: what XSync would do.
int synchronize(Display* display) {
    return XSync(display, False);
}

AfterFunction replace_after_function(AfterFunction procedure) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    AfterFunctionSlot& slot = state.display_part<AfterFunctionSlot>();
    const AfterFunction previous = slot.procedure;
    slot.procedure = procedure;
    return previous;
}

} // namespace

extern "C" {

char* XDisplayName(const char* string) noexcept {
    return boundary(nullptr, [&]() -> char* {
        if (string != nullptr && *string != '\0') {
            return const_cast<char*>(string);
        }
        static char empty[] = "";
        char* name = std::getenv("DISPLAY");
        return name != nullptr ? name : empty;
    });
}

Status XInitThreads(void) noexcept {
    return boundary(0, [&]() -> Status { return 1; });
}

int XBell(Display* /*display*/, int percent) noexcept {
    return boundary(0, [&]() -> int {
        return percent >= -100 && percent <= 100 ? 1 : 0; // X: BadValue outside
    });
}

int (*XSynchronize(Display* /*display*/, Bool onoff))(Display*) {
    return replace_after_function(onoff ? synchronize : nullptr);
}

int (*XSetAfterFunction(Display* /*display*/, int (*procedure)(Display*)))(Display*) {
    return replace_after_function(procedure);
}

} // extern "C"
