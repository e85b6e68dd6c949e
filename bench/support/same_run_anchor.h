// Timing a benchmark against its anchor in the same run: the measured code
// under the benchmark's timer, then the anchor (a plain operation on the same
// bytes, such as memset or memcpy) as many times, so both see the same load.
// The ratio is reported as the counter "vs_anchor" (1.0 = as fast as the
// anchor).
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace orrery::bench {

// Seconds that `iterations` calls of `f` take.
template <class F>
double seconds_for(int64_t iterations, F&& f) {
    auto start = std::chrono::steady_clock::now();
    for (int64_t i = 0; i < iterations; ++i) {
        f();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs `measured` under the benchmark's timer, then `anchor` as often, and
// reports measured time / anchor time as "vs_anchor".
template <class M, class A>
void against_anchor(benchmark::State& state, M&& measured, A&& anchor) {
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        measured();
    }
    double mine = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double theirs = seconds_for(state.iterations(), anchor);
    state.counters["vs_anchor"] = mine / theirs;
}

} // namespace orrery::bench
