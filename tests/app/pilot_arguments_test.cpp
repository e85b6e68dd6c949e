// The pilot's own arguments among those of the theme and the capture.
#include "app/pilot_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orrery;

namespace {

// Takes the list by value, so the program name can be put in front without touching the caller's
// case.
PilotArguments read(std::vector<const char*> args) {
    args.insert(args.begin(), "orrery-pilot");
    return read_pilot_arguments(static_cast<int>(args.size()), args.data());
}

} // namespace

TEST(PilotArgumentsTest, PathsAreWhatNoOptionClaims) {
    struct Case {
        std::vector<const char*> args;
        std::vector<std::string> paths;
    };
    // Values claimed by an option disappear with it: in the third case "nord" and "out.ppm" go,
    // leaving a.jpg, b and c in their order. A lone "-" counts as a path, while "--unknown" is
    // dropped without an error.
    const Case cases[] = {
        {{}, {}},
        {{"~/Pictures"}, {"~/Pictures"}},
        {{"a.jpg", "--theme", "nord", "b", "--shot", "out.ppm", "c"}, {"a.jpg", "b", "c"}},
        {{"--theme", "--shot", "x.ppm", "d"}, {"d"}}, // --theme with no name lists the themes
        {{"--theme=nord", "e", "--no-disk-cache", "f"}, {"e", "f"}},
        {{"--cache-mib", "16", "g"}, {"g"}},
        {{"--cache-mib=16", "-", "--unknown", "h"}, {"-", "h"}},
        {{"--shot"}, {}},
    };
    for (const Case& c : cases) {
        const PilotArguments arguments = read(c.args);
        EXPECT_EQ(arguments.paths, c.paths);
        EXPECT_EQ(arguments.error, "");
    }
}

TEST(PilotArgumentsTest, CacheBudgetAndDiskCache) {
    EXPECT_EQ(read({}).cache_bytes, 8u << 20);
    EXPECT_TRUE(read({}).disk_cache);
    EXPECT_FALSE(read({"--no-disk-cache"}).disk_cache);
    EXPECT_EQ(read({"--cache-mib", "1"}).cache_bytes, 1u << 20);
    // The cast is needed because 4096 << 20 is 2^32, one more than a 32-bit unsigned holds.
    EXPECT_EQ(read({"--cache-mib=4096"}).cache_bytes, uint64_t{4096} << 20);
    // 0 and 4097 lie just outside the accepted range of 1 to 4096; the last value overflows even
    // 64 bits.
    for (const char* bad : {"0", "4097", "-1", "12x", "", "99999999999999999999999"}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(read({"--cache-mib", bad}).error, "");
        // The temporary string lives until the end of the whole expression, so its pointer stays
        // valid while it is parsed.
        EXPECT_NE(read({(std::string("--cache-mib=") + bad).c_str()}).error, "");
    }
    EXPECT_NE(read({"--cache-mib"}).error, "");
}
