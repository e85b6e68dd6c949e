/*
 * Keeps the table that turns 64-bit handle values into the GDI objects it owns. insert_object
 * takes a slot, builds a handle from kind, generation and slot, and takes ownership; erase_object
 * undoes this and moves the slot to its next generation, so an old handle no longer equals the one
 * stored there. Lookups go through handles::view, which must follow the slot array whenever it
 * grows.
 */
#include "gdi/handle_table.h"
#include "gdi/settings.h"
#include "gdi/state.h"

#include <vector>

namespace tarn::gdi {

namespace handles {
constinit SlotView view;
} // namespace handles

namespace {

// Handle value layout: kind in bits 56..63, generation in bits 32..55,
// slot + 1 in bits 0..31. A kind of 0 never occurs, so no handle is null.
constexpr int generation_shift = 32;
constexpr uint64_t generation_mask = 0xFFFFFF;
constexpr uint64_t max_slots = 1u << 24;
static_assert(sizeof(uintptr_t) == 8, "handles hold 64 bits");

// Slot 0 in generation 1 has 1 in both its low 32 bits and its generation field.
uintptr_t encode(ObjectKind kind, uint32_t generation, uint32_t slot) {
    uint64_t value = (static_cast<uint64_t>(kind) << handles::kind_shift) |
                     ((generation & generation_mask) << generation_shift) | (slot + 1ull);
    return static_cast<uintptr_t>(value);
}

} // namespace

GdiObject* handles::invalid_handle() {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

GdiObject::GdiObject(ObjectKind kind_, Lifetime lifetime_) : kind(kind_), lifetime(lifetime_) {}

GdiObject::~GdiObject() = default;

HGDIOBJ insert_object(const GdiLock& lock, std::unique_ptr<GdiObject> object) {
    HandleTable& t = gdi_state(lock).handles;
    // The quota counts the object being inserted.
    const bool counted = object->lifetime == Lifetime::counted;
    // On failure here or below, `object` is still owned by the parameter and is destroyed on
    // return.
    if (counted && t.counted_objects + 1 > object_quota()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    uint32_t index;
    if (!t.free_slots.empty()) {
        index = t.free_slots.back();
        t.free_slots.pop_back();
    } else {
        if (t.slots.size() >= max_slots) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
        t.generations.push_back(1);
        // Growing the vector may move its storage, so the view is published again; reusing a free
        // slot moves nothing.
        handles::view = handles::SlotView{t.slots.data(), static_cast<uint32_t>(t.slots.size())};
    }
    uintptr_t value = encode(object->kind, t.generations[index], index);
    object->handle = reinterpret_cast<HGDIOBJ>(value);
    t.slots[index] = handles::Slot{value, object.release()};
    if (counted) {
        ++t.counted_objects;
    }
    return reinterpret_cast<HGDIOBJ>(value);
}

void erase_object(const GdiLock& lock, HGDIOBJ handle) {
    GdiObject* object = handles::live_object(reinterpret_cast<uintptr_t>(handle));
    // A handle that is not live is ignored, so erasing twice does not disturb the count.
    if (!object) {
        return;
    }
    HandleTable& t = gdi_state(lock).handles;
    if (object->lifetime == Lifetime::counted) {
        --t.counted_objects;
    }
    uint32_t index = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)) - 1;
    // The handle goes stale before the object goes, so that nothing its
    // destructor does can find it.
    t.slots[index] = handles::Slot{};
    delete object;
    uint32_t& generation = t.generations[index];
    // Generations run from 1 to 0xFFFFFF and then start again at 1.
    generation = (generation + 1) & generation_mask;
    if (generation == 0) {
        generation = 1;
    }
    // Freed last, so an insertion made by the destructor can't take this slot before its
    // generation has changed.
    t.free_slots.push_back(index);
}

int counted_object_count(const GdiLock& lock) {
    return gdi_state(lock).handles.counted_objects;
}

} // namespace tarn::gdi
