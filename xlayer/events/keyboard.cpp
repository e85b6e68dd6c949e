// Reading what key events mean, and keysym names.
#include "display/boundary.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "events/key_text.h"
#include "events/keysym_names.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>

using namespace tarn::xlayer;

namespace {

const KeyMeaning* meaning_of(LayerState& state, const XKeyEvent* event) {
    return event == nullptr ? nullptr : key_text_table(state).find(event->serial);
}

} // namespace

extern "C" {

// The keysym the key reported with its modifiers, and the text it types
// with them; a release gives the same text as its press would.
int XLookupString(XKeyEvent* event_struct, char* buffer_return, int bytes_buffer,
                  KeySym* keysym_return, XComposeStatus* /*status_in_out*/) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        const KeyMeaning* meaning = meaning_of(state, event_struct);
        if (keysym_return != nullptr) {
            *keysym_return = meaning != nullptr ? meaning->keysym : NoSymbol;
        }
        if (meaning == nullptr || buffer_return == nullptr || bytes_buffer <= 0) {
            return 0;
        }
        const size_t n = std::min(static_cast<size_t>(bytes_buffer), meaning->text.size());
        std::memcpy(buffer_return, meaning->text.data(), n);
        return static_cast<int>(n);
    });
}

// Index 0 is the key's unshifted keysym and 1 its shifted one, whatever
// the modifiers of the event; the keyboard map has no further levels.
KeySym XLookupKeysym(XKeyEvent* key_event, int index) noexcept {
    return boundary(NoSymbol, [&]() -> KeySym {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        const KeyMeaning* meaning = meaning_of(state, key_event);
        if (meaning == nullptr) {
            return NoSymbol;
        }
        switch (index) {
        case 0:
            return meaning->levels.unshifted;
        case 1:
            return meaning->levels.shifted;
        default:
            return NoSymbol;
        }
    });
}

// Names stay valid for the process, as Xlib's do; the caller must not
// write to them.
char* XKeysymToString(KeySym keysym) noexcept {
    return boundary(nullptr, [&]() -> char* { return const_cast<char*>(keysym_name(keysym)); });
}

KeySym XStringToKeysym(const char* string) noexcept {
    return boundary(NoSymbol, [&]() -> KeySym { return keysym_named(string); });
}

} // extern "C"
