/*
 * Keeps finished figure pixels in GDI's locked state, found by shape, size and pen. A drawing call
 * asks keeps_figure, then find_figure, and on a miss gathers the whole figure and hands it to
 * keep_figure. The map holds the pixels and the queue their order of arrival, so both must change
 * together.
 */
#include "gdi/shape_cache.h"

#include "gdi/objects.h"
#include "gdi/state.h"

#include <functional>

namespace tarn::gdi {
namespace {

// Boxes up to this size and pens up to this width are kept; a figure's
// pixels then stay within some thousands of spans.
constexpr int kept_box_side = 512;
constexpr int kept_pen_width = 32;
// As many figures as the pieces of a busy window, a few times over.
constexpr size_t kept_figures = 512;

} // namespace

size_t FigureKeyHash::operator()(const FigureKey& k) const {
    size_t h = static_cast<size_t>(k.figure);
    const auto mix = [&h](int64_t v) { h = h * 0x9E3779B97F4A7C15ull + static_cast<size_t>(v); };
    mix(k.width);
    mix(k.height);
    mix(k.start_x);
    mix(k.start_y);
    mix(k.end_x);
    mix(k.end_y);
    mix(k.pen_style);
    mix(k.pen_width);
    mix(k.pen_type | k.pen_cap << 8 | k.pen_join << 16);
    // Multiplying carries bits only upward, so high bits are folded down for tables that pick
    // buckets by the low ones.
    return h ^ (h >> 29);
}

FigureKey::FigureKey(Figure figure_, int width_, int height_, POINT start_, POINT end_,
                     const PenObject& pen)
    : figure(figure_), width(width_), height(height_), start_x(start_.x), start_y(start_.y),
      end_x(end_.x), end_y(end_.y), pen_style(pen.style), pen_width(pen.width),
      pen_type(static_cast<uint8_t>(pen.type)), pen_cap(static_cast<uint8_t>(pen.cap)),
      pen_join(static_cast<uint8_t>(pen.join)) {}

bool keeps_figure(const GdiLock& lock, int width, int height, const PenObject& pen) {
    return gdi_state(lock).figures.keeping && width <= kept_box_side && height <= kept_box_side &&
           pen.width <= kept_pen_width;
}

void set_figure_keeping(bool keep) {
    GdiLock lock;
    KeptFigures& figures = gdi_state(lock).figures;
    // A fresh KeptFigures has keeping true, so `keep` must be stored after this.
    figures = KeptFigures{};
    figures.keeping = keep;
}

// A hit does not renew the figure's place in the queue. Hold the lock while using the pointer,
// since dropping the entry ends it.
const FigurePixels* find_figure(const GdiLock& lock, const FigureKey& key) {
    KeptFigures& all = gdi_state(lock).figures;
    const auto it = all.kept.find(key);
    return it == all.kept.end() ? nullptr : &it->second;
}

// Call only after find_figure misses: a key already kept would be queued twice.
const FigurePixels& keep_figure(const GdiLock& lock, const FigureKey& key, FigurePixels pixels) {
    KeptFigures& all = gdi_state(lock).figures;
    if (all.order.size() >= kept_figures) {
        // Erase before popping, as the key is read from the queue's front.
        all.kept.erase(all.order.front());
        all.order.pop_front();
    }
    all.order.push_back(key);
    return all.kept.insert_or_assign(key, std::move(pixels)).first->second;
}

} // namespace tarn::gdi
