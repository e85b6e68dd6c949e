#include "graphics/gdi/gc_table.h"

#include "display/layer_state.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace tarn::xlayer {

namespace {

// Handles are this base plus a count in steps of 16, non-canonical on
// 64-bit processors: reading through one faults.
constexpr uintptr_t handle_base = uintptr_t{0x7A7A} << 48;
constexpr uintptr_t handle_step = 16;

// The next handle, for the life of the process.
struct GcHandles {
    uintptr_t next = handle_base + handle_step;
};

// The GCs of the open display, a part of its state: closing the display
// destroys them.
struct GcTable {
    std::unordered_map<uintptr_t, std::unique_ptr<_XGC>> records;
    // The GC found last: programs draw with one GC many times in a row.
    uintptr_t last_handle = 0;
    _XGC* last_record = nullptr;
};

GcTable& table_of(LayerState& state) {
    return state.display_part<GcTable>();
}

auto& records(LayerState& state) {
    return table_of(state).records;
}

uintptr_t handle_of(GC gc) {
    return reinterpret_cast<uintptr_t>(gc);
}

} // namespace

_XGC* find_gc(LayerState& state, GC gc) {
    if (gc == nullptr) {
        return nullptr;
    }
    GcTable& table = table_of(state);
    const uintptr_t handle = handle_of(gc);
    if (handle == table.last_handle) {
        return table.last_record;
    }
    const auto it = table.records.find(handle);
    if (it == table.records.end()) {
        return nullptr;
    }
    table.last_handle = handle;
    table.last_record = it->second.get();
    return table.last_record;
}

GC add_gc(LayerState& state) {
    auto record = std::make_unique<_XGC>();
    uintptr_t& next = state.process_part<GcHandles>().next;
    const uintptr_t handle = next;
    records(state).emplace(handle, std::move(record));
    next += handle_step;
    return reinterpret_cast<GC>(handle);
}

bool remove_gc(LayerState& state, GC gc) {
    GcTable& table = table_of(state);
    if (handle_of(gc) == table.last_handle) {
        table.last_handle = 0;
        table.last_record = nullptr;
    }
    return gc != nullptr && table.records.erase(handle_of(gc)) != 0;
}

GContext gc_id(GC gc) {
    // Ids of their own range of X's 29 bits, away from the drawables'.
    constexpr XID first_gc_id = 0x18000000;
    const uintptr_t handle = handle_of(gc);
    if (gc == nullptr || handle < handle_base) {
        return 0;
    }
    return first_gc_id | static_cast<XID>(((handle - handle_base) / handle_step) & 0x07FFFFFF);
}

size_t gc_count(LayerState& state) {
    return records(state).size();
}

} // namespace tarn::xlayer
