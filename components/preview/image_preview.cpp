#include "components/preview/image_preview.h"

#include "components/framework/painting.h"
#include "components/framework/theme.h"
#include "components/pictures/image_source.h"
#include "components/pictures/picture_part.h"
#include "components/preview/preview_fit.h"

#include <algorithm>
#include <optional>

namespace orrery {

namespace {

constexpr int32_t area_inset_x = 16;
constexpr int32_t area_inset_top = 40;
constexpr int32_t area_margin_height = 84;        // top inset plus caption band
constexpr int32_t title_baseline = 28;            // below the top
constexpr int32_t caption_baseline = 16;          // above the bottom
constexpr Rgb default_placeholder{200, 200, 200}; // as the grid's pending tiles

// The drawable's extent, or nothing when it cannot be had.
std::optional<Box> drawable_bounds(Display* display, Drawable drawable) {
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (XGetGeometry(display, drawable, &root, &x, &y, &width, &height, &border, &depth) == 0) {
        return std::nullopt;
    }
    return Box{0, 0, int64_t{width}, int64_t{height}};
}

} // namespace

bool XImagePreview::PictureKey::same(const PictureKey& o) const {
    return item.name == o.item.name && item.path == o.item.path && item.width == o.item.width &&
           item.height == o.item.height && item.index == o.item.index && file == o.file &&
           decoded == o.decoded && background == o.background && request.width == o.request.width &&
           request.height == o.request.height && request.part == o.request.part && x == o.x &&
           y == o.y && screen == o.screen;
}

XImagePreview::PictureKey XImagePreview::picture_key(PictureKey made_from, PictureRequest request,
                                                     int32_t x, int32_t y) const {
    // Only what lands on the drawable is made and sent: at high zoom the
    // picture is many times the window.
    if (const std::optional<Box> drawable = drawable_bounds(display, window)) {
        request.part =
            Box{drawable->left - x, drawable->top - y, drawable->right - x, drawable->bottom - y};
    }
    made_from.request = request;
    made_from.x = x;
    made_from.y = y;
    made_from.screen = screen_layout(*this);
    return made_from;
}

bool XImagePreview::put_kept(const PictureKey& key) {
    if (picture_.empty() || !picture_key_ || !picture_key_->same(key)) {
        return false;
    }
    picture_.put(*this, key.x, key.y);
    return true;
}

void XImagePreview::make_and_put(const PictureKey& key, const RowMaker& rows) {
    picture_key_.reset();
    if (!picture_.make(*this, [&](PictureRows& into) { return rows(key.request, into); })) {
        return;
    }
    picture_key_ = key;
    picture_.put(*this, key.x, key.y);
}

void XImagePreview::drop_picture() {
    picture_.release();
    picture_key_.reset();
}

std::optional<PreviewRequest> XImagePreview::decoder_request(const PicturePlacement& p) const {
    if (decoder == nullptr || item.path.empty()) {
        return std::nullopt;
    }
    const Rgb background = theme_color(ThemeSlot::bg, white_background);
    switch (p.fit) {
    case PictureFit::fitted:
        return PreviewRequest{item, std::max(p.width, 1), background};
    case PictureFit::column:
        return PreviewRequest{item, 1, background};
    case PictureFit::oversized:
        break;
    }
    return std::nullopt;
}

bool XImagePreview::take_finished() {
    if (decoder == nullptr) {
        return false;
    }
    std::optional<PreviewPicture> finished = decoder->take_finished();
    if (!finished) {
        return false;
    }
    const std::optional<PreviewRequest> wanted = decoder_request(placement());
    if (!wanted || !same_request(*wanted, finished->request)) {
        return false; // the selection or zoom changed since it was asked for
    }
    shown_ = std::move(finished);
    ++shown_number_;
    return true;
}

void XImagePreview::paint_decoded(const PicturePlacement& p, int32_t area_x, int32_t area_y) {
    const std::optional<PreviewRequest> wanted = decoder_request(p);
    if (!wanted) {
        drop_picture();
        return;
    }
    auto draw = [&](const RgbImage& picture, const PicturePlacement& at) {
        // The picture was made at the request's width: its rows are cut
        // from it with the image source's row maps.
        PictureKey made_from;
        made_from.item = item;
        made_from.decoded = shown_number_;
        made_from.background = wanted->background;
        auto rows = [&](const PictureRequest& request, PictureRows& into) {
            return cut_rows(picture, request, into);
        };
        PictureKey key;
        if (at.fit == PictureFit::column) {
            key = picture_key(made_from, PictureRequest{.width = 1}, area_x, area_y);
        } else if (at.width == 0 && at.height > 0 && picture.height != at.height) {
            // As the synchronous path: a width rounded to 0 draws only a
            // picture that already has the target height.
            drop_picture();
            return;
        } else {
            key = picture_key(
                made_from,
                PictureRequest{.width = std::max(at.width, 1), .height = std::max(at.height, 0)},
                area_x + at.x, area_y + at.y);
        }
        if (!put_kept(key)) {
            make_and_put(key, rows);
        }
    };
    if (shown_ && same_request(shown_->request, *wanted)) {
        shown_placement_ = p;
        draw(shown_->image, p);
        return;
    }
    decoder->want(*wanted);
    if (shown_ && shown_->request.item.path == item.path) {
        draw(shown_->image, shown_placement_); // what it had, until the new scale comes
        return;
    }
    // A placeholder square where the picture will go, within the image area.
    drop_picture();
    const int64_t area_w = bounds.width() - 2 * area_inset_x;
    const int64_t area_h = bounds.height() - area_margin_height;
    const int64_t w = p.fit == PictureFit::column ? 1 : p.width;
    const int64_t h = p.fit == PictureFit::column ? 1 : p.height;
    const int64_t left = std::max<int64_t>(p.x, 0);
    const int64_t top = std::max<int64_t>(p.y, 0);
    const int64_t right = std::min<int64_t>(int64_t{p.x} + w, area_w);
    const int64_t bottom = std::min<int64_t>(int64_t{p.y} + h, area_h);
    if (right <= left || bottom <= top) {
        return;
    }
    XSetForeground(display, gc,
                   component_pixel(*this, theme_color(ThemeSlot::border, default_placeholder)));
    XFillRectangle(display, window, gc, static_cast<int32_t>(area_x + left),
                   static_cast<int32_t>(area_y + top), static_cast<unsigned>(right - left),
                   static_cast<unsigned>(bottom - top));
}

PicturePlacement XImagePreview::placement() const {
    return place_picture(static_cast<int32_t>(bounds.width()) - 2 * area_inset_x,
                         static_cast<int32_t>(bounds.height()) - area_margin_height, item.width,
                         item.height, zoom);
}

bool XImagePreview::picture_covers(const Box& area) const {
    if (!visible || !item.path.empty() || area.width() <= 0 || area.height() <= 0) {
        return false;
    }
    const PicturePlacement p = placement();
    if (p.fit != PictureFit::fitted || p.width < 1 || p.height < 1) {
        return false;
    }
    // As paint draws it: width x height at the area origin plus the offsets.
    const int64_t x = bounds.left + area_inset_x + int64_t{p.x};
    const int64_t y = bounds.top + area_inset_top + int64_t{p.y};
    return x <= area.left && y <= area.top && x + p.width >= area.right &&
           y + p.height >= area.bottom;
}

void XImagePreview::paint() {
    if (!visible) {
        drop_picture();
        return;
    }
    paint_panel(*this, bounds);
    const auto left = static_cast<int32_t>(bounds.left);
    const auto top = static_cast<int32_t>(bounds.top);
    const auto bottom = static_cast<int32_t>(bounds.bottom);
    draw_label(*this, left + area_inset_x, top + title_baseline, "Image preview",
               theme_color(ThemeSlot::fg));

    const int32_t area_x = left + area_inset_x;
    const int32_t area_y = top + area_inset_top;
    const PicturePlacement placement = this->placement();
    if (decoder != nullptr && !item.path.empty()) {
        paint_decoded(placement, area_x, area_y);
        draw_label(*this, left + area_inset_x, bottom - caption_baseline,
                   preview_caption(item, zoom), theme_color(ThemeSlot::muted));
        return;
    }
    // Transparent parts of a picture file lie on the page colour.
    const Rgb background = theme_color(ThemeSlot::bg, white_background);
    PictureKey made_from;
    made_from.item = item;
    made_from.file = file_stamp(item);
    made_from.background = background;
    std::optional<PictureKey> key;
    switch (placement.fit) {
    case PictureFit::fitted:
        // The source's own height can differ from the rounded target by its
        // truncation (or entirely, for a file whose aspect is not the item's
        // nominal one): its rows are resampled to the target height.
        key = picture_key(made_from,
                          PictureRequest{.width = std::max(placement.width, 1),
                                         .height = std::max(placement.height, 0)},
                          area_x + placement.x, area_y + placement.y);
        break;
    case PictureFit::column:
        key = picture_key(made_from, PictureRequest{.width = 1}, area_x, area_y);
        break;
    case PictureFit::oversized:
        break;
    }
    if (!key) {
        drop_picture();
    } else if (!put_kept(*key)) {
        const PictureSource picture(item, background);
        // A width rounded to 0 is made at width 1 and resampled to no
        // columns, which leaves nothing to draw, unless it already has the
        // target height and is drawn as it is.
        if (placement.fit == PictureFit::fitted && placement.width == 0 && placement.height > 0 &&
            picture.height_at(1) != placement.height) {
            drop_picture();
        } else {
            make_and_put(*key, [&](const PictureRequest& request, PictureRows& into) {
                return picture.rows(request, into);
            });
        }
    }

    draw_label(*this, left + area_inset_x, bottom - caption_baseline, preview_caption(item, zoom),
               theme_color(ThemeSlot::muted));
}

} // namespace orrery
