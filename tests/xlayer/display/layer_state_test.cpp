// The layer state: what the display owns goes when it closes, whatever
// folder made it, and what the process keeps stays.
#include "xlayer_fixture.h"

#include <string>
#include <vector>

namespace tarn::test {
namespace {

using LayerStateTest = XLayerTest;

// Parts that log their destruction, to show which go and in what order.
std::vector<std::string>& destroyed() {
    static std::vector<std::string> log;
    return log;
}

struct FirstPart {
    int value = 0;
    ~FirstPart() { destroyed().push_back("first"); }
};

struct SecondPart {
    int value = 0;
    ~SecondPart() { destroyed().push_back("second"); }
};

struct KeptPart {
    int value = 0;
};

TEST_F(LayerStateTest, ClosingTheDisplayDestroysItsPartsLastMadeFirstAndKeepsTheProcesss) {
    destroyed().clear();
    {
        xlayer::LayerLock lock = xlayer::lock_layer();
        xlayer::LayerState& state = xlayer::layer_state(lock);
        state.display_part<FirstPart>().value = 1;
        state.display_part<SecondPart>().value = 2;
        state.process_part<KeptPart>().value = 3;
        // A part is made once: a second look finds the same one.
        EXPECT_EQ(&state.display_part<FirstPart>(), &state.display_part<FirstPart>());
    }
    XCloseDisplay(display);
    EXPECT_EQ(destroyed(), (std::vector<std::string>{"second", "first"}));

    display = XOpenDisplay(nullptr);
    xlayer::LayerLock lock = xlayer::lock_layer();
    xlayer::LayerState& state = xlayer::layer_state(lock);
    EXPECT_EQ(state.display_part<FirstPart>().value, 0); // a new one
    EXPECT_EQ(state.process_part<KeptPart>().value, 3);
}

} // namespace
} // namespace tarn::test
