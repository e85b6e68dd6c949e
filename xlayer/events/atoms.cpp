#include "events/atoms.h"
#include "display/boundary.h"

#include "display/drawables.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "display/x_errors.h"

#include <X11/Xatom.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace tarn::xlayer {

namespace {

// The names of atoms 1 to XA_LAST_PREDEFINED, in the protocol's order.
constexpr std::array<const char*, XA_LAST_PREDEFINED> predefined_names = {
    "PRIMARY",
    "SECONDARY",
    "ARC",
    "ATOM",
    "BITMAP",
    "CARDINAL",
    "COLORMAP",
    "CURSOR",
    "CUT_BUFFER0",
    "CUT_BUFFER1",
    "CUT_BUFFER2",
    "CUT_BUFFER3",
    "CUT_BUFFER4",
    "CUT_BUFFER5",
    "CUT_BUFFER6",
    "CUT_BUFFER7",
    "DRAWABLE",
    "FONT",
    "INTEGER",
    "PIXMAP",
    "POINT",
    "RECTANGLE",
    "RESOURCE_MANAGER",
    "RGB_COLOR_MAP",
    "RGB_BEST_MAP",
    "RGB_BLUE_MAP",
    "RGB_DEFAULT_MAP",
    "RGB_GRAY_MAP",
    "RGB_GREEN_MAP",
    "RGB_RED_MAP",
    "STRING",
    "VISUALID",
    "WINDOW",
    "WM_COMMAND",
    "WM_HINTS",
    "WM_CLIENT_MACHINE",
    "WM_ICON_NAME",
    "WM_ICON_SIZE",
    "WM_NAME",
    "WM_NORMAL_HINTS",
    "WM_SIZE_HINTS",
    "WM_ZOOM_HINTS",
    "MIN_SPACE",
    "NORM_SPACE",
    "MAX_SPACE",
    "END_SPACE",
    "SUPERSCRIPT_X",
    "SUPERSCRIPT_Y",
    "SUBSCRIPT_X",
    "SUBSCRIPT_Y",
    "UNDERLINE_POSITION",
    "UNDERLINE_THICKNESS",
    "STRIKEOUT_ASCENT",
    "STRIKEOUT_DESCENT",
    "ITALIC_ANGLE",
    "X_HEIGHT",
    "QUAD_WIDTH",
    "WEIGHT",
    "POINT_SIZE",
    "RESOLUTION",
    "COPYRIGHT",
    "NOTICE",
    "FONT_NAME",
    "FAMILY_NAME",
    "FULL_NAME",
    "CAP_HEIGHT",
    "WM_CLASS",
    "WM_TRANSIENT_FOR",
};
static_assert(XA_LAST_PREDEFINED < first_atom);

struct AtomTables {
    AtomTables() {
        for (size_t i = 0; i < predefined_names.size(); ++i) {
            const Atom atom = static_cast<Atom>(i + 1);
            by_name.emplace(predefined_names[i], atom);
            by_atom.emplace(atom, predefined_names[i]);
        }
    }
    std::map<std::string, Atom> by_name;
    std::map<Atom, std::string> by_atom;
    Atom next = first_atom;
};

// Atoms are kept for the process, across displays.
AtomTables& tables(LayerState& state) {
    return state.process_part<AtomTables>();
}

} // namespace

Atom intern_atom(const char* name, bool create) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    AtomTables& t = tables(state);
    const std::string key = name != nullptr ? name : "";
    if (const auto it = t.by_name.find(key); it != t.by_name.end()) {
        return it->second;
    }
    // A null name is only ever looked up: the caller named nothing.
    if (!create || name == nullptr || t.next == 0) {
        return None;
    }
    const Atom atom = t.next++;
    t.by_name.emplace(key, atom);
    t.by_atom.emplace(atom, key);
    return atom;
}

} // namespace tarn::xlayer

using namespace tarn::xlayer;

extern "C" {

Atom XInternAtom(Display* /*display*/, const char* atom_name, Bool only_if_exists) noexcept {
    return boundary(None,
                    [&]() -> Atom { return intern_atom(atom_name, only_if_exists == False); });
}

} // extern "C"

namespace {

char* atom_name(Atom atom) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    const XRequest request(state, request::get_atom_name);
    const auto it = tables(state).by_atom.find(atom);
    if (it == tables(state).by_atom.end()) {
        request.fail(BadAtom, atom);
        return nullptr;
    }
    const std::string& name = it->second;
    char* copy = static_cast<char*>(std::malloc(name.size() + 1));
    if (copy != nullptr) {
        std::memcpy(copy, name.c_str(), name.size() + 1);
    }
    return copy;
}

} // namespace

extern "C" {

// A request with a reply: its error reaches the handler before it returns.
char* XGetAtomName(Display* /*display*/, Atom atom) noexcept {
    return boundary(nullptr, [&]() -> char* {
        char* name = atom_name(atom);
        deliver_x_errors();
        return name;
    });
}

Status XSetWMProtocols(Display* /*display*/, Window w, Atom* protocols, int count) noexcept {
    return boundary(0, [&]() -> Status {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        const XRequest request(state, request::change_property);
        DrawableRecord* r = find_live_window(state, w);
        if (r == nullptr) {
            request.fail(BadWindow, w);
            return 1;
        }
        if (protocols == nullptr || count <= 0) {
            return 1;
        }
        // The whole list: the close box asks with WM_DELETE_WINDOW whenever the
        // window takes part in that protocol, wherever it stands in the list.
        r->wm_protocols.assign(protocols, protocols + count);
        return 1;
    });
}

} // extern "C"
