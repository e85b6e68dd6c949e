// A cache of GDI objects by value: pens by colour, width and
// style, brushes by colour, clip regions by mask and origin.
//
// Entries are never replaced or evicted; once the cache holds `capacity`
// objects, new ones are refused and their caller deletes them after use.
#pragma once

#include <windows.h>

#include <cstddef>
#include <map>

namespace tarn::xlayer {

template <class Key, class Handle>
class GdiObjectCache {
public:
    explicit GdiObjectCache(size_t capacity) : capacity_(capacity) {}
    GdiObjectCache(const GdiObjectCache&) = delete;
    GdiObjectCache& operator=(const GdiObjectCache&) = delete;
    // Deletes every object it still holds (see clear).
    ~GdiObjectCache() { clear(); }

    // The cached object for `key`, or null.
    Handle find(const Key& key) const {
        auto found = entries_.find(key);
        return found == entries_.end() ? nullptr : found->second;
    }

    // Takes `object` into the cache; false (ownership stays with the caller)
    // when the cache is full or already holds the key.
    bool insert(const Key& key, Handle object) {
        if (!object || entries_.size() >= capacity_) {
            return false;
        }
        return entries_.emplace(key, object).second;
    }

    // Deletes the objects of the keys in [first, last].
    void erase_range(const Key& first, const Key& last) {
        auto from = entries_.lower_bound(first);
        auto to = entries_.upper_bound(last);
        for (auto it = from; it != to; ++it) {
            DeleteObject(it->second);
        }
        entries_.erase(from, to);
    }

    // Deletes every cached object. No object may be selected into a device
    // context any more.
    void clear() {
        for (auto& [key, object] : entries_) {
            DeleteObject(object);
        }
        entries_.clear();
    }

    size_t size() const { return entries_.size(); }
    size_t capacity() const { return capacity_; }

private:
    size_t capacity_;
    std::map<Key, Handle> entries_;
};

} // namespace tarn::xlayer
