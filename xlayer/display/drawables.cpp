#include "display/drawables.h"

namespace tarn::xlayer {

DrawableRecord* DrawableTable::find(XID id) const {
    const auto it = records_.find(id);
    return it == records_.end() ? nullptr : it->second.get();
}

XID DrawableTable::add(std::unique_ptr<DrawableRecord> record) {
    if (!record || !has_free_id()) {
        return 0;
    }
    const XID id = next_id_++;
    records_.emplace(id, std::move(record));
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
