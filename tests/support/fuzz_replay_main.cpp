// Runs a libFuzzer target's entry point once over each file named on the
// command line, without libFuzzer: the inputs fuzzing once found a fault
// with stay in the test suite as regression tests. A fault shows as a
// crash, an abort or a sanitizer report, as under the fuzzer.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "fuzz replay: cannot read %s\n", argv[i]);
            return 1;
        }
        const std::vector<uint8_t> input((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(input.data(), input.size());
        std::printf("replayed %s (%zu bytes)\n", argv[i], input.size());
    }
    return 0;
}
