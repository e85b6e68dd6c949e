// Tarn's layer state: everything the layer keeps between calls, in one
// object that only a holder of the layer lock can reach.
//
// Each folder keeps its state in a part of its own type (the GC table, the
// pen and brush caches, the atom tables, ...); the display folder, which
// the others use, cannot name their types, so the object holds its parts by
// type and makes each on first use. A part lives either as long as the
// display (display_part: destroyed when the display closes, so nothing the
// display made survives it, and a new cache joins by being a part) or as
// long as the process (process_part: atoms, key meanings, child processes,
// counters that go on across displays).
//
// The object is never destroyed: parts hold GDI handles that must not be
// released after the subset's own state has gone at process exit.
#pragma once

#include "display/display.h"
#include "display/drawables.h"
#include "display/lock.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace tarn::xlayer {

// Parts by type: a slot per part type, numbered on the type's first use in
// the process, so that finding a part is one index.
class StateParts {
public:
    StateParts() = default;
    StateParts(const StateParts&) = delete;
    StateParts& operator=(const StateParts&) = delete;

    // Destroys the parts in the reverse order of their making.
    ~StateParts() {
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
            slots_[*it].reset();
        }
    }

    template <typename Part>
    Part& get() {
        const size_t slot = slot_of<Part>();
        if (slot >= slots_.size()) {
            slots_.resize(slot + 1);
        }
        if (!slots_[slot]) {
            slots_[slot] = std::make_unique<Holder<Part>>();
            made_.push_back(slot);
        }
        return static_cast<Holder<Part>*>(slots_[slot].get())->part;
    }

private:
    struct AnyPart {
        virtual ~AnyPart() = default;
    };
    template <typename Part>
    struct Holder final : AnyPart {
        Part part;
    };

    static size_t next_slot() {
        static std::atomic<size_t> count{0};
        return count.fetch_add(1, std::memory_order_relaxed);
    }

    template <typename Part>
    static size_t slot_of() {
        static const size_t slot = next_slot();
        return slot;
    }

    std::vector<std::unique_ptr<AnyPart>> slots_;
    std::vector<size_t> made_;
};

// What exists from XOpenDisplay to XCloseDisplay. Members are destroyed in
// reverse: the parts of the other folders first, then the drawable table,
// then the display record and its queue.
struct DisplayState {
    std::unique_ptr<Display> display;
    DrawableTable drawables;
    StateParts parts;
};

class LayerState {
public:
    // The open display, or null.
    Display* display() const { return open_->display.get(); }
    DrawableTable& drawables() { return open_->drawables; }

    // A part that lives as long as the display.
    template <typename Part>
    Part& display_part() {
        return open_->parts.get<Part>();
    }

    // A part that lives as long as the process.
    template <typename Part>
    Part& process_part() {
        return kept_.get<Part>();
    }

    // Makes a new display record current; the caller checked that none is
    // open. The empty state that will follow it is made here, so closing
    // needs no memory.
    Display* open_display(std::unique_ptr<Display> display) {
        if (next_ == nullptr) {
            next_ = std::make_unique<DisplayState>();
        }
        open_->display = std::move(display);
        return open_->display.get();
    }

    // Destroys everything the display owned, parts included; the fresh,
    // empty display state made at the open takes its place before the old
    // one goes. Without a display opened, nothing changes.
    void close_display() noexcept {
        if (next_ == nullptr) {
            return;
        }
        std::unique_ptr<DisplayState> closed = std::exchange(open_, std::move(next_));
        closed.reset();
    }

private:
    std::unique_ptr<DisplayState> open_ = std::make_unique<DisplayState>();
    std::unique_ptr<DisplayState> next_;
    StateParts kept_;
};

// The layer state, for the holder of the layer lock. A function that is
// handed the LayerState& may rely on the lock being held; it must not keep
// the reference beyond the lock's scope.
LayerState& layer_state(const LayerLock& lock);

// The drawable with id `id`, or null. The record of a freed pixmap or a
// destroyed window stays (without a surface) until the display closes.
inline DrawableRecord* find_drawable(LayerState& state, XID id) {
    return state.drawables().find(id);
}

// The drawable with id `id` while it exists, with its surface: the root, a
// window not destroyed or a pixmap not freed; else null. Every call that
// reads or writes a drawable's pixels finds it here.
inline DrawableRecord* find_live_drawable(LayerState& state, XID id) {
    DrawableRecord* record = state.drawables().find(id);
    return record != nullptr && record->has_surface() ? record : nullptr;
}

// The window with id `id` while it exists: the root or a window not
// destroyed; else null (pixmaps included).
inline DrawableRecord* find_live_window(LayerState& state, XID id) {
    DrawableRecord* record = state.drawables().find(id);
    if (record == nullptr) {
        return nullptr;
    }
    return record->is_root || (record->is_window && record->hwnd != nullptr) ? record : nullptr;
}

} // namespace tarn::xlayer
