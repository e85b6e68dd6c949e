// Reading what key events mean, and keysym names.
#include "display/layer_state.h"
#include "display/lock.h"
#include "events/key_text.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

using namespace tarn::xlayer;

namespace {

struct NamedKeysym {
    KeySym keysym;
    const char* name;
};

constexpr NamedKeysym key_names[] = {
    {XK_BackSpace, "BackSpace"},
    {XK_Tab, "Tab"},
    {XK_Return, "Return"},
    {XK_Escape, "Escape"},
    {XK_Home, "Home"},
    {XK_Left, "Left"},
    {XK_Up, "Up"},
    {XK_Right, "Right"},
    {XK_Down, "Down"},
    {XK_Page_Up, "Page_Up"},
    {XK_Page_Down, "Page_Down"},
    {XK_End, "End"},
    {XK_Insert, "Insert"},
    {XK_Delete, "Delete"},
};

const KeyMeaning* meaning_of(LayerState& state, const XKeyEvent* event) {
    return event == nullptr ? nullptr : key_text_table(state).find(event->serial);
}

} // namespace

extern "C" {

int XLookupString(XKeyEvent* event_struct, char* buffer_return, int bytes_buffer,
                  KeySym* keysym_return, XComposeStatus* /*status_in_out*/) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    const KeyMeaning* meaning = meaning_of(state, event_struct);
    if (keysym_return != nullptr) {
        *keysym_return = meaning != nullptr ? meaning->keysym : NoSymbol;
    }
    if (meaning == nullptr || !meaning->text || buffer_return == nullptr || bytes_buffer <= 0) {
        return 0;
    }
    const size_t n = std::min(static_cast<size_t>(bytes_buffer), meaning->text->size());
    std::memcpy(buffer_return, meaning->text->data(), n);
    return static_cast<int>(n);
}

KeySym XLookupKeysym(XKeyEvent* key_event, int /*index*/) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    const KeyMeaning* meaning = meaning_of(state, key_event);
    return meaning != nullptr ? meaning->keysym : NoSymbol;
}

char* XKeysymToString(KeySym keysym) {
    // Valid until the next call on the same thread.
    thread_local char name[16];
    if (keysym >= 0x20 && keysym <= 0x7E) {
        name[0] = static_cast<char>(keysym);
        name[1] = '\0';
        return name;
    }
    for (const NamedKeysym& k : key_names) {
        if (k.keysym == keysym) {
            std::strcpy(name, k.name);
            return name;
        }
    }
    if (keysym >= XK_F1 && keysym <= XK_F35) {
        std::snprintf(name, sizeof name, "F%u", static_cast<unsigned>(keysym - 0xFFBD));
        return name;
    }
    return nullptr;
}

KeySym XStringToKeysym(const char* string) {
    if (string == nullptr || string[0] == '\0') {
        return NoSymbol;
    }
    if (string[1] == '\0') {
        return static_cast<unsigned char>(string[0]);
    }
    static const std::map<std::string, KeySym> by_name = [] {
        std::map<std::string, KeySym> names{{"space", XK_space}};
        for (const NamedKeysym& k : key_names) {
            names.emplace(k.name, k.keysym);
        }
        return names;
    }();
    const auto it = by_name.find(string);
    return it == by_name.end() ? NoSymbol : it->second;
}

} // extern "C"
