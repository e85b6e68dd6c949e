#include "gdi/raster/span_set.h"

#include <algorithm>

namespace tarn::gdi {

const std::vector<Span>& SpanSet::spans() {
    if (sorted_) {
        return spans_;
    }
    std::sort(spans_.begin(), spans_.end(),
              [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
    size_t out = 0;
    for (size_t i = 0; i < spans_.size(); ++i) {
        if (out > 0 && spans_[out - 1].y == spans_[i].y && spans_[i].x0 <= spans_[out - 1].x1) {
            spans_[out - 1].x1 = std::max(spans_[out - 1].x1, spans_[i].x1);
        } else {
            spans_[out++] = spans_[i];
        }
    }
    spans_.resize(out);
    sorted_ = true;
    return spans_;
}

void SpanSet::subtract(SpanSet& other) {
    const std::vector<Span>& mine = spans();
    const std::vector<Span>& cut = other.spans();
    std::vector<Span> result;
    size_t j = 0;
    for (const Span& s : mine) {
        while (j < cut.size() && (cut[j].y < s.y || (cut[j].y == s.y && cut[j].x1 <= s.x0))) {
            ++j;
        }
        int x = s.x0;
        for (size_t k = j; k < cut.size() && cut[k].y == s.y && cut[k].x0 < s.x1; ++k) {
            if (cut[k].x0 > x) {
                result.push_back(Span{s.y, x, cut[k].x0});
            }
            x = std::max(x, cut[k].x1);
        }
        if (x < s.x1) {
            result.push_back(Span{s.y, x, s.x1});
        }
    }
    spans_ = std::move(result);
}

} // namespace tarn::gdi
