/*
 * Checks how a kernel variant is chosen, first as a plain rule and then in a running process. The
 * rule tests call choose_variant directly with a setting and the processor's abilities. The
 * process tests start a probe program with TARN_SIMD set or removed and compare its printed stages
 * with the expected text. A decision is kept for the life of a process, which is why each setting
 * needs a new child rather than a call made here.
 */
#include <gtest/gtest.h>

#include "render/kernels/variants.h"
#include "support/process.h"

#include <optional>
#include <ostream>
#include <string>

using namespace orrery;

namespace {

// TARN_SIMD's value, or nothing for an unset variable.
using Setting = std::optional<std::string>;

struct RuleCase {
    Setting setting;
    bool avx2_available;
    KernelVariant expected;
};

std::ostream& operator<<(std::ostream& out, const RuleCase& c) {
    // The quotes tell an empty setting from an unset one, and make the trailing blank of "off "
    // visible in a failure message.
    return out << (c.setting ? '"' + *c.setting + '"' : "unset")
               << (c.avx2_available ? " with AVX2" : " without AVX2");
}

class ChooseVariantTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ChooseVariantTest, KeepsTheScalarOnlyWhenSwitchedOffOrUnsupported) {
    const RuleCase& c = GetParam();
    // A null pointer stands for the unset variable; an empty string is passed on as a real
    // setting, and the cases below expect it to leave AVX2 on.
    EXPECT_EQ(choose_variant(c.setting ? c.setting->c_str() : nullptr, c.avx2_available),
              c.expected);
}

constexpr KernelVariant base = KernelVariant::scalar;
constexpr KernelVariant avx2 = KernelVariant::avx2;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ChooseVariantTest, ::testing::Values(
    RuleCase{std::nullopt, true, avx2},
    RuleCase{std::nullopt, false, base},
    RuleCase{"", true, avx2},
    RuleCase{"1", true, avx2},
    RuleCase{"on", true, avx2},
    RuleCase{"1", false, base},
    RuleCase{"0", true, base},
    RuleCase{"off", true, base},
    RuleCase{"off", false, base},
    // Only the exact texts switch it off.
    RuleCase{"OFF", true, avx2},
    RuleCase{"Off", true, avx2},
    RuleCase{"off ", true, avx2},
    RuleCase{" 0", true, avx2},
    RuleCase{"00", true, avx2},
    RuleCase{"false", true, avx2}));
// clang-format on

// With an SSSE3 variant to fall back on (the picture conversion): AVX2 first,
// then SSSE3, and the same switch turns both off.
TEST(ChooseVariant, FallsBackToSsse3WhereAKernelHasIt) {
    // The third argument says whether SSSE3 can be used; it matters only once AVX2 is ruled out
    // and the switch is not off.
    EXPECT_EQ(choose_variant(nullptr, true, true), KernelVariant::avx2);
    EXPECT_EQ(choose_variant(nullptr, false, true), KernelVariant::ssse3);
    EXPECT_EQ(choose_variant("1", false, true), KernelVariant::ssse3);
    EXPECT_EQ(choose_variant(nullptr, false, false), KernelVariant::scalar);
    EXPECT_EQ(choose_variant("off", true, true), KernelVariant::scalar);
    EXPECT_EQ(choose_variant("0", false, true), KernelVariant::scalar);
    EXPECT_EQ(choose_variant("OFF", false, true), KernelVariant::ssse3);
}

// The whole process: a fresh probe per setting, so that no earlier kernel
// call of this test program has decided already.
struct ProcessCase {
    const char* label;
    Setting setting;
    bool switched_off;
};

std::ostream& operator<<(std::ostream& out, const ProcessCase& c) {
    return out << c.label;
}

class KernelDecisionTest : public ::testing::TestWithParam<ProcessCase> {};

TEST_P(KernelDecisionTest, DecidesOnceAtFirstNeedAndKeepsTheDecision) {
    const ProcessCase& c = GetParam();
    ChildOptions options;
    if (c.setting) {
        options.set_env["TARN_SIMD"] = *c.setting;
    } else {
        // Leaving the variable alone is not enough: the child could inherit a TARN_SIMD from the
        // environment this test was started in.
        options.unset_env.push_back("TARN_SIMD");
    }
    const RunResult result = run_program({KERNEL_DECISION_PROBE}, options);
    ASSERT_EQ(result.status, 0) << result.err;

    // The fill and scan kernels are expected to go straight from AVX2 to scalar, so a processor
    // with only SSSE3 still reports "scalar" here.
    const std::string chosen = !c.switched_off && avx2_usable() ? "avx2" : "scalar";
    // A fill of 15 pixels leaves both kernels undecided, and the fill of 16 decides for fill
    // alone. Before the last stage the probe flips TARN_SIMD and runs both kernels again, so an
    // unchanged "changed" line shows that the setting is not read anew.
    EXPECT_EQ(result.out, "start: fill undecided, scan undecided\n"
                          "short fill: fill undecided, scan undecided\n"
                          "fill: fill " +
                              chosen +
                              ", scan undecided\n"
                              "scan: fill " +
                              chosen + ", scan " + chosen +
                              "\n"
                              "changed: fill " +
                              chosen + ", scan " + chosen + "\n");
}

INSTANTIATE_TEST_SUITE_P(Settings, KernelDecisionTest,
                         ::testing::Values(ProcessCase{"unset", std::nullopt, false},
                                           ProcessCase{"off", "off", true},
                                           ProcessCase{"zero", "0", true},
                                           ProcessCase{"one", "1", false},
                                           ProcessCase{"upper_case_off", "OFF", false}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
