#include "gdi/handle_table.h"
#include "gdi/settings.h"

#include <vector>

namespace tarn::gdi {
namespace {

// Handle value layout: kind in bits 56..63, generation in bits 32..55,
// slot + 1 in bits 0..31. A kind of 0 never occurs, so no handle is null.
constexpr int kind_shift = 56;
constexpr int generation_shift = 32;
constexpr uint64_t generation_mask = 0xFFFFFF;
constexpr uint64_t max_slots = 1u << 24;

struct Slot {
    uint32_t generation = 1;
    std::unique_ptr<GdiObject> object;
};

struct Table {
    std::vector<Slot> slots;
    std::vector<uint32_t> free_slots;
};

Table& table() {
    static Table* instance = new Table; // lives until the process ends
    return *instance;
}

int counted_objects = 0; // guarded by the GDI lock

struct Decoded {
    ObjectKind kind;
    uint32_t generation;
    uint32_t slot;
};

HGDIOBJ encode(ObjectKind kind, uint32_t generation, uint32_t slot) {
    uint64_t value = (static_cast<uint64_t>(kind) << kind_shift) |
                     ((generation & generation_mask) << generation_shift) | (slot + 1ull);
    return reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(value));
}

bool decode(HGDIOBJ handle, Decoded& out) {
    uint64_t value = reinterpret_cast<uintptr_t>(handle);
    uint64_t slot_plus_one = value & 0xFFFFFFFFull;
    if (slot_plus_one == 0) {
        return false;
    }
    out.kind = static_cast<ObjectKind>(value >> kind_shift);
    out.generation = static_cast<uint32_t>((value >> generation_shift) & generation_mask);
    out.slot = static_cast<uint32_t>(slot_plus_one - 1);
    return true;
}

GdiObject* lookup(HGDIOBJ handle) {
    Decoded d{};
    if (!decode(handle, d)) {
        return nullptr;
    }
    auto& slots = table().slots;
    if (d.slot >= slots.size()) {
        return nullptr;
    }
    Slot& slot = slots[d.slot];
    if (!slot.object || (slot.generation & generation_mask) != d.generation ||
        slot.object->kind != d.kind) {
        return nullptr;
    }
    return slot.object.get();
}

} // namespace

GdiObject::GdiObject(ObjectKind kind_, Lifetime lifetime_) : kind(kind_), lifetime(lifetime_) {
    if (lifetime == Lifetime::counted) {
        ++counted_objects;
    }
}

GdiObject::~GdiObject() {
    if (lifetime == Lifetime::counted) {
        --counted_objects;
    }
}

std::mutex& gdi_mutex() {
    static std::mutex* instance = new std::mutex;
    return *instance;
}

HGDIOBJ insert_object(std::unique_ptr<GdiObject> object) {
    // The object under construction is counted already.
    if (object->lifetime == Lifetime::counted && counted_objects > object_quota()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Table& t = table();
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
    }
    Slot& slot = t.slots[index];
    HGDIOBJ handle = encode(object->kind, slot.generation, index);
    object->handle = handle;
    slot.object = std::move(object);
    return handle;
}

GdiObject* find_object(HGDIOBJ handle, ObjectKind kind) {
    GdiObject* object = lookup(handle);
    if (!object || object->kind != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return object;
}

GdiObject* find_any_object(HGDIOBJ handle) {
    GdiObject* object = lookup(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return object;
}

void erase_object(HGDIOBJ handle) {
    Decoded d{};
    Table& t = table();
    if (!decode(handle, d) || d.slot >= t.slots.size() || !t.slots[d.slot].object) {
        return;
    }
    Slot& slot = t.slots[d.slot];
    slot.object.reset();
    slot.generation = (slot.generation + 1) & generation_mask;
    if (slot.generation == 0) {
        slot.generation = 1;
    }
    t.free_slots.push_back(d.slot);
}

int counted_object_count() {
    return counted_objects;
}

} // namespace tarn::gdi
