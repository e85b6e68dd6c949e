// Judges two frames of ico's window, read back through the host: each must
// show the polyhedron's edges (pixels of the foreground colour forming one
// connected, closed figure of the polyhedron's size on the background) and
// the two must differ as the figure moves. Prints what it found; exit
// status 0 when both frames pass.
//   ico_frames_check FRAME1.ppm FRAME2.ppm FOREGROUND BACKGROUND SIZE
// with the colours as hex 0xRRGGBB and SIZE the polyhedron's box in pixels.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Frame {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

bool read_ppm(const char* path, Frame& frame) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int max = 0;
    in >> magic >> frame.width >> frame.height >> max;
    in.get();
    if (!in || magic != "P6" || max != 255 || frame.width <= 0 || frame.height <= 0) {
        return false;
    }
    std::vector<unsigned char> rgb{std::istreambuf_iterator<char>(in), {}};
    if (rgb.size() != size_t(frame.width) * frame.height * 3) {
        return false;
    }
    frame.pixels.resize(size_t(frame.width) * frame.height);
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
        frame.pixels[i] =
            uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    }
    return true;
}

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1; // inclusive
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool operator==(const Box&) const = default;
};

// Labels the pixels `member` accepts that are connected to the seeds, with
// 8 or 4 neighbours; returns how many were reached.
template <typename Member>
size_t flood(const Frame& f, std::vector<char>& reached, std::vector<int> seeds, bool diagonal,
             Member member) {
    size_t count = 0;
    while (!seeds.empty()) {
        const int i = seeds.back();
        seeds.pop_back();
        if (reached[i] || !member(f.pixels[i])) {
            continue;
        }
        reached[i] = 1;
        ++count;
        const int x = i % f.width, y = i / f.width;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dy == 0) || (!diagonal && dx != 0 && dy != 0)) {
                    continue;
                }
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < f.width && ny < f.height) {
                    seeds.push_back(ny * f.width + nx);
                }
            }
        }
    }
    return count;
}

struct Findings {
    size_t ink = 0, other = 0, ink_parts = 0, enclosed = 0;
    Box box;
};

Findings examine(const Frame& f, uint32_t ink, uint32_t background) {
    Findings found;
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            const uint32_t p = f.at(x, y);
            if (p == ink) {
                if (found.ink == 0) {
                    found.box = Box{x, y, x, y};
                }
                found.box.left = std::min(found.box.left, x);
                found.box.right = std::max(found.box.right, x);
                found.box.top = std::min(found.box.top, y);
                found.box.bottom = std::max(found.box.bottom, y);
                ++found.ink;
            } else if (p != background) {
                ++found.other;
            }
        }
    }
    // The edges form one figure: every ink pixel is reached from any other.
    std::vector<char> reached(f.pixels.size(), 0);
    for (size_t i = 0; i < f.pixels.size(); ++i) {
        if (f.pixels[i] == ink && !reached[i]) {
            flood(f, reached, {int(i)}, true, [&](uint32_t p) { return p == ink; });
            ++found.ink_parts;
        }
    }
    // A closed figure: background the window's border cannot reach without
    // crossing ink.
    std::vector<char> outside(f.pixels.size(), 0);
    std::vector<int> border;
    for (int x = 0; x < f.width; ++x) {
        border.push_back(x);
        border.push_back((f.height - 1) * f.width + x);
    }
    for (int y = 0; y < f.height; ++y) {
        border.push_back(y * f.width);
        border.push_back(y * f.width + f.width - 1);
    }
    const size_t background_total =
        size_t(std::count(f.pixels.begin(), f.pixels.end(), background));
    const size_t open =
        flood(f, outside, border, false, [&](uint32_t p) { return p == background; });
    found.enclosed = background_total - open;
    return found;
}

bool judge(const char* name, const Findings& found, int size) {
    std::printf("%s: %zu foreground pixels in %d x %d at (%d, %d), %zu connected parts, %zu "
                "enclosed background pixels, %zu pixels of other colours\n",
                name, found.ink, found.box.width(), found.box.height(), found.box.left,
                found.box.top, found.ink_parts, found.enclosed, found.other);
    // The figure spans most of its box; its faces enclose a good part of it.
    const bool sized = found.box.width() >= size / 3 && found.box.height() >= size / 3 &&
                       found.box.width() <= size + 2 && found.box.height() <= size + 2;
    return found.ink >= size_t(size) && found.ink_parts == 1 && found.other == 0 && sized &&
           found.enclosed >= size_t(size) * size / 20;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s FRAME1 FRAME2 FOREGROUND BACKGROUND SIZE\n", argv[0]);
        return 2;
    }
    const auto ink = uint32_t(std::strtoul(argv[3], nullptr, 16));
    const auto background = uint32_t(std::strtoul(argv[4], nullptr, 16));
    const int size = std::atoi(argv[5]);
    Frame first, second;
    if (!read_ppm(argv[1], first) || !read_ppm(argv[2], second)) {
        std::fprintf(stderr, "cannot read the frames\n");
        return 1;
    }
    const Findings a = examine(first, ink, background);
    const Findings b = examine(second, ink, background);
    bool ok = judge("first frame", a, size);
    ok = judge("second frame", b, size) && ok;
    const bool same_size = first.width == second.width && first.height == second.height;
    const bool moved = !same_size || first.pixels != second.pixels;
    std::printf("the frames %s; the figure's box %s\n", moved ? "differ" : "are the same",
                a.box == b.box ? "stayed" : "moved");
    ok = ok && moved;
    std::printf("%s\n", ok ? "both frames show the polyhedron, and it moved" : "NOT as expected");
    return ok ? 0 : 1;
}
