// Checked handles for GDI objects.
//
// A handle's value encodes the object's kind, its slot in the table and the
// slot's generation, so a stale, null or wrong-kind handle is recognised
// from its value alone and is never dereferenced. Callers hold the GDI lock.
#pragma once

#include "gdi/lock.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace tarn::gdi {

enum class ObjectKind : uint8_t { dc = 1, bitmap, pen, brush, font, region };

// How an object counts towards GetGuiResources and whether DeleteObject may
// free it.
enum class Lifetime : uint8_t {
    counted,  // made by a Create* call; counted and deletable
    stock,    // from GetStockObject; never counted, never freed
    internal, // held by the subset itself (surface DCs); never counted
};

struct GdiObject {
    GdiObject(ObjectKind kind, Lifetime lifetime);
    virtual ~GdiObject();
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    const ObjectKind kind;
    const Lifetime lifetime;
    HGDIOBJ handle = nullptr; // set when the object enters the table
    uint32_t selections = 0;  // number of device contexts it is selected into
};

// Takes ownership and returns the new handle; null (ERROR_NOT_ENOUGH_MEMORY)
// when the table is full or a counted object would exceed the process's quota.
HGDIOBJ insert_object(const GdiLock& lock, std::unique_ptr<GdiObject> object);

// The live object behind `handle` if it is of `kind`; otherwise null with
// ERROR_INVALID_HANDLE.
inline GdiObject* find_object(HGDIOBJ handle, ObjectKind kind);
// The live object behind `handle` of any kind, or null with ERROR_INVALID_HANDLE.
inline GdiObject* find_any_object(HGDIOBJ handle);

// Destroys the object and makes its handle stale. `handle` is one that
// find_object or find_any_object has just accepted.
void erase_object(const GdiLock& lock, HGDIOBJ handle);

// Objects with Lifetime::counted that are in the table now.
int counted_object_count(const GdiLock& lock);

template <class T>
T* find(HGDIOBJ handle) {
    return static_cast<T*>(find_object(handle, T::kind_tag));
}

// Every GDI call looks up one or two handles, so the check is inline: a
// handle is live when its slot holds exactly its value, which encodes kind,
// slot and generation (see handle_table.cpp).
namespace handles {

struct Slot {
    uintptr_t handle = 0; // the live handle's value; 0 while the slot is free
    GdiObject* object = nullptr;
};

// The table's slots as the lookups see them; changed only under the GDI lock.
struct SlotView {
    const Slot* slots = nullptr;
    uint32_t count = 0;
};
extern constinit SlotView view;

constexpr int kind_shift = 56;

// Sets ERROR_INVALID_HANDLE and returns null.
GdiObject* invalid_handle();

inline GdiObject* live_object(uintptr_t value) {
    // A null handle wraps to the largest index, which no table reaches.
    uint32_t index = static_cast<uint32_t>(value) - 1;
    if (index < view.count && view.slots[index].handle == value) {
        return view.slots[index].object;
    }
    return nullptr;
}

} // namespace handles

// The objects behind the handles, part of GDI's state (gdi/state.h). The
// lookups above read its slots through handles::view, which insert_object
// keeps pointing at them.
struct HandleTable {
    std::vector<handles::Slot> slots;
    std::vector<uint32_t> generations; // of each slot's next or current handle
    std::vector<uint32_t> free_slots;
    int counted_objects = 0; // those with Lifetime::counted
};

inline GdiObject* find_object(HGDIOBJ handle, ObjectKind kind) {
    uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    GdiObject* object = nullptr;
    if ((value >> handles::kind_shift) == static_cast<uintptr_t>(kind)) {
        object = handles::live_object(value);
    }
    return object ? object : handles::invalid_handle();
}

inline GdiObject* find_any_object(HGDIOBJ handle) {
    GdiObject* object = handles::live_object(reinterpret_cast<uintptr_t>(handle));
    return object ? object : handles::invalid_handle();
}

} // namespace tarn::gdi
