/*
 * Reads a colormap into a table once, so that later pixel lookups need no further request to the
 * server. The visual's class decides how the table is indexed, by channel value or by whole pixel,
 * and by_channel_ carries that choice from read() to the call operator, which must index the same
 * way.
 */
#include "app/pixel_colours.h"

#include <X11/X.h>
#include <algorithm>

namespace orrery {

namespace {

int lowest_bit(unsigned long mask) {
    int shift = 0;
    // The zero test ends the loop for an empty mask, which has no set bit to stop at. A mask of
    // 0xF800 gives 11.
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

uint8_t high_byte(unsigned short channel) {
    return static_cast<uint8_t>(channel >> 8);
}

// XQueryColors in pieces, so no single request grows past what every server
// accepts.
void query_colours(Display* display, Colormap colormap, std::vector<XColor>& colours) {
    constexpr size_t piece = 4096;
    for (size_t at = 0; at < colours.size(); at += piece) {
        const size_t count = std::min(piece, colours.size() - at);
        XQueryColors(display, colormap, colours.data() + at, static_cast<int>(count));
    }
}

} // namespace

PixelColours PixelColours::read(Display* display, const Visual* visual, Colormap colormap) {
    PixelColours colours;
    std::vector<XColor> query;
    colours.by_channel_ = visual->c_class == TrueColor || visual->c_class == DirectColor;
    if (colours.by_channel_) {
        for (auto [channel, mask] : {std::pair{&colours.red_, visual->red_mask},
                                     {&colours.green_, visual->green_mask},
                                     {&colours.blue_, visual->blue_mask}}) {
            channel->shift = lowest_bit(mask);
            // Moved down to bit 0, the mask is also the channel's largest value: 0xF800 becomes
            // 31.
            channel->mask = mask >> channel->shift;
        }
        // The widest channel sets the table's size. With masks of 31, 63 and 31 there are 64
        // entries, and std::min below holds the narrower channels at 31 in entries 32 to 63, so
        // their bits never spill into a neighbouring channel.
        const unsigned long entries =
            std::max({colours.red_.mask, colours.green_.mask, colours.blue_.mask}) + 1;
        query.resize(entries);
        for (unsigned long i = 0; i < entries; ++i) {
            query[i].pixel = std::min(i, colours.red_.mask) << colours.red_.shift |
                             std::min(i, colours.green_.mask) << colours.green_.shift |
                             std::min(i, colours.blue_.mask) << colours.blue_.shift;
        }
    } else {
        query.resize(static_cast<size_t>(std::max(visual->map_entries, 1)));
        for (size_t i = 0; i < query.size(); ++i) {
            query[i].pixel = i;
        }
    }
    query_colours(display, colormap, query);
    colours.table_.resize(query.size());
    for (size_t i = 0; i < query.size(); ++i) {
        colours.table_[i] = {high_byte(query[i].red), high_byte(query[i].green),
                             high_byte(query[i].blue)};
    }
    return colours;
}

Rgb PixelColours::operator()(unsigned long pixel) const {
    if (!by_channel_) {
        return pixel < table_.size() ? table_[pixel] : Rgb{};
    }
    // No bounds check is needed here: the masked index is at most the channel's mask, and the
    // table has one entry more than the largest mask.
    auto entry = [&](const Channel& channel) -> const Rgb& {
        return table_[(pixel >> channel.shift) & channel.mask];
    };
    return {entry(red_).red, entry(green_).green, entry(blue_).blue};
}

} // namespace orrery
