#include "display/dc_pool.h"

#include "display/layer_state.h"
#include "display/window_dc.h"

#include <cstdint>
#include <vector>

namespace tarn::xlayer {

namespace {

struct PooledDc {
    HDC dc = nullptr;
    HGDIOBJ original_bitmap = nullptr; // what the DC selected when made
    DrawableRecord* owner = nullptr;   // whose DIB section it selects
};

// Counts uses of pooled DCs, under the layer lock.
uint64_t use_clock = 0;

// A part of the display's state: closing the display, which has released
// every surface, deletes the DCs.
struct DcPool {
    DcPool() = default;
    DcPool(const DcPool&) = delete;
    DcPool& operator=(const DcPool&) = delete;
    ~DcPool() {
        for (PooledDc& p : dcs) {
            if (p.owner != nullptr) {
                SelectObject(p.dc, p.original_bitmap);
                p.owner->hdc = nullptr;
            }
            DeleteDC(p.dc);
        }
    }

    std::vector<PooledDc> dcs;
};

DcPool& pool(LayerState& state) {
    return state.display_part<DcPool>();
}

PooledDc* slot_of(DcPool& p, HDC dc) {
    for (PooledDc& slot : p.dcs) {
        if (slot.dc == dc) {
            return &slot;
        }
    }
    return nullptr;
}

// Gives the slot back with nothing of its owner selected: the DIB section
// out, stock pen and brush in (cached ones may be deleted while it waits).
void detach(PooledDc& slot) {
    SelectObject(slot.dc, slot.original_bitmap);
    SelectObject(slot.dc, GetStockObject(BLACK_PEN));
    SelectObject(slot.dc, GetStockObject(WHITE_BRUSH));
    slot.owner->hdc = nullptr;
    slot.owner->dc_state = DcState{};
    slot.owner = nullptr;
}

// A free slot, else the one unused longest, taken from its owner.
PooledDc* free_slot(DcPool& p) {
    PooledDc* oldest = nullptr;
    for (PooledDc& slot : p.dcs) {
        if (slot.owner == nullptr) {
            return &slot;
        }
        if (oldest == nullptr || slot.owner->dc_use < oldest->owner->dc_use) {
            oldest = &slot;
        }
    }
    if (oldest != nullptr) {
        detach(*oldest);
    }
    return oldest;
}

} // namespace

bool open_dc_pool(LayerState& state) {
    DcPool& p = pool(state);
    p.dcs.reserve(dc_pool_size); // before any DC, which a failed push would leak
    while (p.dcs.size() < dc_pool_size) {
        HDC dc = CreateCompatibleDC(nullptr);
        if (dc == nullptr) {
            break;
        }
        p.dcs.push_back(PooledDc{dc, GetCurrentObject(dc, OBJ_BITMAP), nullptr});
    }
    return !p.dcs.empty();
}

HDC surface_dc(LayerState& state, DrawableRecord& record) {
    if (draws_through_window_dc(record)) {
        return window_dc(record);
    }
    if (record.dib == nullptr) {
        return nullptr;
    }
    if (record.hdc != nullptr) {
        record.dc_use = ++use_clock;
        return record.hdc;
    }
    PooledDc* slot = free_slot(pool(state));
    if (slot == nullptr || SelectObject(slot->dc, record.dib) == nullptr) {
        return nullptr;
    }
    slot->owner = &record;
    record.dc_use = ++use_clock;
    record.hdc = slot->dc;
    record.dc_state = DcState{};
    return record.hdc;
}

void release_surface_dc(LayerState& state, DrawableRecord& record) {
    if (record.hdc == nullptr || record.dib == nullptr) {
        return; // a window's DC is its own (window_dc.h)
    }
    if (PooledDc* slot = slot_of(pool(state), record.hdc); slot && slot->owner == &record) {
        detach(*slot);
    }
    record.hdc = nullptr;
}

size_t pooled_dc_count(LayerState& state) {
    return pool(state).dcs.size();
}

} // namespace tarn::xlayer
