#include "events/atoms.h"

#include "display/drawables.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "display/x_errors.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace tarn::xlayer {

namespace {

struct AtomTables {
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

Atom XInternAtom(Display* /*display*/, const char* atom_name, Bool only_if_exists) {
    return intern_atom(atom_name, only_if_exists == False);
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
char* XGetAtomName(Display* /*display*/, Atom atom) {
    char* name = atom_name(atom);
    deliver_x_errors();
    return name;
}

Status XSetWMProtocols(Display* /*display*/, Window w, Atom* protocols, int count) {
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
}

} // extern "C"
