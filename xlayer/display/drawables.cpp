#include "display/drawables.h"

namespace tarn::xlayer {

DrawableRecord* DrawableTable::find(XID id) const {
    const auto it = records_.find(id);
    return it == records_.end() ? nullptr : it->second.get();
}

XID DrawableTable::add(std::unique_ptr<DrawableRecord>&& record) {
    if (!record || !has_free_id()) {
        return 0;
    }
    // The entry is made before the record moves into it, so a failed
    // allocation leaves the record with the caller.
    const XID id = next_id_;
    auto [entry, inserted] = records_.try_emplace(id);
    (void)inserted; // ids are never handed out twice
    entry->second = std::move(record);
    ++next_id_;
    return id;
}

void DrawableTable::erase(XID id) {
    records_.erase(id);
}

void DrawableTable::clear() {
    records_.clear();
    next_id_ = 1;
}

} // namespace tarn::xlayer
