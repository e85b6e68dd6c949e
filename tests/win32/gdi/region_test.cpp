// Regions built one rectangle at a time: the cheap way for rectangles below or
// to the right of the region must give exactly the rectangles of the general way.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// The region's rectangles, as GetRegionData reports them.
std::vector<RECT> rectangles(HRGN region) {
    DWORD size = GetRegionData(region, 0, nullptr);
    std::vector<char> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    EXPECT_EQ(GetRegionData(region, size, data), size);
    std::vector<RECT> out(data->rdh.nCount);
    std::memcpy(out.data(), data->Buffer, out.size() * sizeof(RECT));
    return out;
}

bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Rectangles as a program scanning a mask makes them, top to bottom and left
// to right: runs of one row, rows that repeat the one above, taller blocks,
// and now and then one anywhere.
std::vector<RECT> mask_like(std::mt19937& random, int count) {
    std::vector<RECT> out;
    int y = 0, x = 0;
    std::vector<RECT> row, previous;
    auto roll = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    while (static_cast<int>(out.size()) < count) {
        int pick = roll(20);
        if (pick == 0) {
            int l = roll(60), t = roll(y + 5);
            out.push_back(RECT{l, t, l + 1 + roll(20), t + 1 + roll(6)}); // anywhere
        } else if (pick < 4) {
            previous = row;
            row.clear();
            ++y;
            x = roll(4);
            if (pick == 1 && !previous.empty()) {
                for (RECT r : previous) { // the same runs again, a row lower
                    r.top = y;
                    r.bottom = y + 1;
                    out.push_back(r);
                    row.push_back(r);
                }
            }
        } else if (pick == 4) {
            y += roll(3);
            RECT r{x, y, x + 1 + roll(30), y + 1 + roll(4)}; // a block, taller than a row
            out.push_back(r);
            y = r.bottom - 1;
            x = r.right + roll(3);
            row.clear();
        } else {
            RECT r{x, y, x + 1 + roll(8), y + 1};
            x = r.right + roll(3); // touching now and then
            out.push_back(r);
            row.push_back(r);
        }
    }
    return out;
}

} // namespace

TEST(RegionBuilding, RectanglesAddedInPlaceMatchTheGeneralUnion) {
    std::mt19937 random(20240611);
    for (int sequence = 0; sequence < 200; ++sequence) {
        SCOPED_TRACE(sequence);
        std::vector<RECT> rects = mask_like(random, 120);
        HRGN built = CreateRectRgn(0, 0, 0, 0);     // grown in place: the cheap way
        HRGN reference = CreateRectRgn(0, 0, 0, 0); // grown through a copy: the general way
        HRGN scratch = CreateRectRgn(0, 0, 0, 0);
        for (size_t i = 0; i < rects.size(); ++i) {
            const RECT& r = rects[i];
            HRGN piece = CreateRectRgn(r.left, r.top, r.right, r.bottom);
            int type = CombineRgn(built, built, piece, RGN_OR);
            CombineRgn(scratch, reference, piece, RGN_OR);
            EXPECT_EQ(CombineRgn(reference, scratch, nullptr, RGN_COPY), type);
            DeleteObject(piece);
            std::vector<RECT> mine = rectangles(built), theirs = rectangles(reference);
            ASSERT_EQ(mine.size(), theirs.size()) << "after rectangle " << i;
            for (size_t k = 0; k < mine.size(); ++k) {
                ASSERT_TRUE(mine[k] == theirs[k]) << "rectangle " << k << " after " << i;
            }
            RECT a{}, b{};
            GetRgnBox(built, &a);
            GetRgnBox(reference, &b);
            ASSERT_TRUE(a == b);
        }
        for (HRGN h : {built, reference, scratch}) {
            DeleteObject(h);
        }
    }
}

TEST(RegionBuilding, GetRegionDataReportsTheBandedRectangles) {
    HRGN region = CreateRectRgn(0, 0, 10, 2);
    HRGN piece = CreateRectRgn(20, 0, 30, 2);
    CombineRgn(region, region, piece, RGN_OR);
    SetRectRgn(piece, 0, 2, 10, 4); // the same columns below the first box only
    CombineRgn(region, region, piece, RGN_OR);
    const std::vector<RECT> expected = {{0, 0, 10, 2}, {20, 0, 30, 2}, {0, 2, 10, 4}};
    std::vector<RECT> got = rectangles(region);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_TRUE(got[i] == expected[i]) << i;
    }
    std::vector<char> small(sizeof(RGNDATAHEADER) + 2 * sizeof(RECT));
    EXPECT_EQ(GetRegionData(region, static_cast<DWORD>(small.size()),
                            reinterpret_cast<RGNDATA*>(small.data())),
              0u)
        << "too small for three rectangles";
    auto* header = reinterpret_cast<RGNDATAHEADER*>(small.data());
    std::vector<char> enough(GetRegionData(region, 0, nullptr));
    ASSERT_EQ(enough.size(), sizeof(RGNDATAHEADER) + 3 * sizeof(RECT));
    GetRegionData(region, static_cast<DWORD>(enough.size()),
                  reinterpret_cast<RGNDATA*>(enough.data()));
    header = reinterpret_cast<RGNDATAHEADER*>(enough.data());
    EXPECT_EQ(header->dwSize, sizeof(RGNDATAHEADER));
    EXPECT_EQ(header->iType, static_cast<DWORD>(RDH_RECTANGLES));
    EXPECT_EQ(header->nCount, 3u);
    EXPECT_EQ(header->nRgnSize, 3 * sizeof(RECT));
    EXPECT_TRUE(header->rcBound == (RECT{0, 0, 30, 4}));
    DeleteObject(piece);
    DeleteObject(region);
}
