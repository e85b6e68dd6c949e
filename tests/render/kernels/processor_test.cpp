#include <gtest/gtest.h>

#include "render/kernels/processor.h"

#include <cstdint>
#include <ostream>

using namespace orrery;

namespace {

constexpr uint32_t osxsave = 1u << 27;
constexpr uint32_t avx = 1u << 28;
constexpr uint32_t avx2 = 1u << 5;

// Answers from a table and notes which questions were asked: XGETBV on a
// system that has not enabled it would fault, and leaf 7 above the highest
// leaf answers with another leaf's data.
class TableProcessor final : public ProcessorQuery {
public:
    TableProcessor(uint32_t max_leaf, uint32_t ecx, uint64_t xcr0, uint32_t ebx)
        : max_leaf_(max_leaf), ecx_(ecx), xcr0_(xcr0), ebx_(ebx) {}

    uint32_t max_basic_leaf() const override { return max_leaf_; }
    uint32_t leaf1_ecx() const override { return ecx_; }
    uint64_t xcr0() const override {
        xcr0_read = true;
        return xcr0_;
    }
    uint32_t leaf7_ebx() const override {
        leaf7_read = true;
        return ebx_;
    }

    mutable bool xcr0_read = false;
    mutable bool leaf7_read = false;

private:
    uint32_t max_leaf_, ecx_;
    uint64_t xcr0_;
    uint32_t ebx_;
};

struct Case {
    const char* label;
    uint32_t max_leaf;
    uint32_t leaf1_ecx;
    uint64_t xcr0;
    uint32_t leaf7_ebx;
    // Expected:
    bool supported, xcr0_read, leaf7_read;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.label;
}

class Avx2SupportTest : public ::testing::TestWithParam<Case> {};

TEST_P(Avx2SupportTest, AsksEachQuestionOnlyWhenItIsSafe) {
    const Case& c = GetParam();
    TableProcessor processor(c.max_leaf, c.leaf1_ecx, c.xcr0, c.leaf7_ebx);
    EXPECT_EQ(avx2_supported(processor), c.supported);
    EXPECT_EQ(processor.xcr0_read, c.xcr0_read);
    EXPECT_EQ(processor.leaf7_read, c.leaf7_read);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Avx2SupportTest, ::testing::Values(
    //   label,                    max leaf, leaf 1 ECX,     XCR0, leaf 7 EBX, supported, XCR0 read, leaf 7 read
    Case{"everything_enabled",         0xd, osxsave | avx, 0x7, avx2, true,  true,  true},
    Case{"avx512_state_too",           0x16, osxsave | avx | 1, 0xe7, avx2 | 1, true, true, true},
    Case{"no_leaf_7",                  0x6, osxsave | avx, 0x7, avx2, false, false, false},
    Case{"xgetbv_not_enabled",         0xd, avx,           0x7, avx2, false, false, false},
    Case{"no_avx",                     0xd, osxsave,       0x7, avx2, false, false, false},
    Case{"ymm_state_not_saved",        0xd, osxsave | avx, 0x3, avx2, false, true,  false},
    Case{"xmm_state_not_saved",        0xd, osxsave | avx, 0x5, avx2, false, true,  false},
    Case{"no_avx2",                    0xd, osxsave | avx, 0x7, 0x1 | 1u << 8, false, true, true}));
// clang-format on

// SSSE3 needs leaf 1 and its ECX bit 9, nothing else: XCR0 and leaf 7 are
// never asked.
TEST(Ssse3Support, IsLeafOneBitNine) {
    struct Ssse3Case {
        uint32_t max_leaf, ecx;
        bool supported;
    };
    const Ssse3Case cases[] = {
        {0xd, 1u << 9, true},        {1, 1u << 9, true},       {0, 1u << 9, false},
        {0xd, osxsave | avx, false}, {0xd, ~(1u << 9), false}, {0xd, 1u << 9 | avx, true},
    };
    for (const Ssse3Case& c : cases) {
        TableProcessor processor(c.max_leaf, c.ecx, 0, 0);
        EXPECT_EQ(ssse3_supported(processor), c.supported) << c.max_leaf << ", " << c.ecx;
        EXPECT_FALSE(processor.xcr0_read);
        EXPECT_FALSE(processor.leaf7_read);
    }
}

} // namespace
