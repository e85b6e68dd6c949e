// A picture in a screen's own pixels, made once from a source's RGB rows and
// put on a drawable as often as wanted.
//
// Each row goes from the source straight into the image's row in the
// screen's layout, so no RGB copy of the whole part is ever held; keeping
// the made picture lets a component that paints the same picture again send
// it without making it again.
#pragma once

#include "components/framework/component.h"
#include "components/pictures/media_item.h"
#include "components/pictures/picture_rows.h"
#include "render/box.h"

#include <X11/Xlib.h>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace orrery {

// What a kept picture was made for: the screen whose pixels it holds.
struct ScreenLayout {
    Display* display = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    unsigned long red_mask = 0, green_mask = 0, blue_mask = 0;
    friend bool operator==(const ScreenLayout&, const ScreenLayout&) = default;
};

// The layout of the component's default visual and depth.
ScreenLayout screen_layout(const XComponent& component);

// Gives a part's rows to the receiver; false when there are none.
using RowSource = std::function<bool(PictureRows& rows)>;

class ScreenPicture {
public:
    ScreenPicture() = default;
    ~ScreenPicture();
    ScreenPicture(const ScreenPicture&) = delete;
    ScreenPicture& operator=(const ScreenPicture&) = delete;

    // Frees what it held, then makes the picture of `source`'s rows for the
    // component's screen: a 24-bit true-colour screen gets 0xFFRRGGBB words,
    // other true-colour screens each pixel packed for their own layout (as
    // put_rgb_image, painting.h). False, and empty, on a screen that is not
    // true colour, when the source gives no rows, or when memory cannot be
    // had.
    bool make(const XComponent& component, const RowSource& source);

    // Puts the picture on the component's drawable with its part's pixel
    // (part.left, part.top) at (x + part.left, y + part.top): (x, y) is where
    // the whole requested picture's top-left corner goes. Nothing when empty.
    void put(const XComponent& component, int32_t x, int32_t y) const;

    // Frees the image; empty afterwards.
    void release();

    bool empty() const { return image_ == nullptr; }
    // The part of the requested picture it holds; empty when it holds none.
    const Box& part() const { return part_; }

private:
    XImage* image_ = nullptr; // owns its data
    Box part_;
};

// Pictures kept in a screen's pixels under names, for a component that shows
// many (the grid's thumbnails). Each paint puts what it shows through put();
// end_paint() then frees every picture that paint did not put.
class KeptPictures {
public:
    // Puts `image` (all of it, as put_rgb_image does) with its top-left at
    // (x, y), made in the screen's pixels only when the picture kept under
    // `name` was made from another image (another object, other pixel
    // bytes or size) or for another screen. Nothing for an empty image.
    void put(const XComponent& component, const std::string& name, const RgbImage& image, int32_t x,
             int32_t y);

    // Frees the pictures not put since the last end_paint.
    void end_paint();

    // Frees every picture.
    void clear() { kept_.clear(); }

    size_t size() const { return kept_.size(); }

private:
    struct Kept {
        const RgbImage* image = nullptr;
        const uint8_t* pixels = nullptr;
        int32_t width = 0, height = 0;
        ScreenLayout screen;
        ScreenPicture picture;
        bool put = false;
    };
    std::unordered_map<std::string, Kept> kept_;
};

} // namespace orrery
