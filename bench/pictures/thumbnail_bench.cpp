// 256-pixel thumbnails of the generated folder (picture_folder.h):
//   Folder/side_by_side  the decode workers (one thread per processor) and
//                        vipsthumbnail --size 256 (one process per
//                        processor, each given its share of the files), in
//                        turn for ORRERY_BENCH_ROUNDS rounds (3), so that a
//                        change in the machine's load falls on both
//   One/thumbnail        one picture's thumbnail on one thread
//   One/full_decode      the same picture decoded whole, on one thread
//   DiskCache/rounds     the workers with an empty shared thumbnail cache,
//                        then again with it full, for as many rounds
// After the runs, the medians of the rounds and their ratios next to their
// anchors.
#include "components/pictures/disk_thumbnails.h"
#include "components/pictures/picture_decoder.h"
#include "components/pictures/thumbnail_workers.h"
#include "picture_folder.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace orrery;

namespace {

using Clock = std::chrono::steady_clock;

std::string folder;
std::vector<std::string> pictures;
// Filled by the benchmarks and read by main() after the runs. A missing key means that the figure
// was not measured, and its line is then left out. The entries vips_ratio and cache_ratio hold
// plain ratios instead of seconds.
std::map<std::string, double> seconds; // figure name -> seconds

// The width is part of the first field, so one picture at two sizes gives two different strings,
// such as "a.jpg@256" and "a.jpg@128". The 4000 x 3000 is stated, not read from the file, and has
// to match what picture_folder.cpp writes.
std::vector<ThumbnailJob> jobs(int32_t width) {
    std::vector<ThumbnailJob> all;
    for (const std::string& path : pictures) {
        all.push_back(ThumbnailJob{
            path + "@" + std::to_string(width),
            MediaItem{.name = path, .path = path, .width = 4000, .height = 3000}, width});
    }
    return all;
}

// Seconds for the workers to make every thumbnail; failures are an error.
double run_workers(DiskThumbnails* disk, benchmark::State& state) {
    // Built before the clock starts, so that setting up the workers is not part of the figure.
    ThumbnailWorkers workers(ThumbnailWorkers::default_threads(), white_background, disk, [] {});
    const auto start = Clock::now();
    workers.want(jobs(256));
    workers.wait_idle();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    // Checked after the time is taken, so the check costs the figure nothing. The time is returned
    // even when a thumbnail failed; the error is reported through state.
    for (const FinishedThumbnail& done : workers.take_finished()) {
        if (done.image.width != 256) {
            state.SkipWithError(("no thumbnail: " + done.error).c_str());
        }
    }
    return elapsed;
}

// Seconds for vipsthumbnail, one process per processor; negative when it
// failed.
double run_vips() {
    // As many processes as the workers have threads, so that both sides get the same parallelism.
    const unsigned processes = ThumbnailWorkers::default_threads();
    const std::string out = bench_pictures::fresh_folder("orrery-bench-vips");
    const std::string pattern = out + "/%s.jpg";
    const auto start = Clock::now();
    std::vector<pid_t> children;
    for (unsigned p = 0; p < processes; ++p) {
        std::vector<std::string> args{"vipsthumbnail", "--size", "256", "-o", pattern};
        // Deals the pictures out in turn: of 8 processes, number 3 gets pictures 3, 11, 19 and so
        // on. The shares differ by at most one picture.
        for (size_t i = p; i < pictures.size(); i += processes) {
            args.push_back(pictures[i]);
        }
        const pid_t child = fork();
        // The pointers stay good until the exec because args is not changed any more. execvp
        // returns only when it fails; _exit then ends the child without flushing output buffers
        // copied from the parent, and the 127 makes the check below fail.
        if (child == 0) {
            std::vector<char*> argv;
            for (std::string& arg : args) {
                argv.push_back(arg.data());
            }
            argv.push_back(nullptr);
            execvp("vipsthumbnail", argv.data());
            _exit(127);
        }
        children.push_back(child);
    }
    bool ok = true;
    for (const pid_t child : children) {
        int status = 0;
        // Stands before the && so that every child is waited for, even after one has failed. The
        // time therefore runs until the slowest process is done.
        waitpid(child, &status, 0);
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::filesystem::remove_all(out);
    return ok ? elapsed : -1;
}

int rounds() {
    const char* text = std::getenv("ORRERY_BENCH_ROUNDS");
    const int n = text != nullptr ? std::atoi(text) : 3;
    return n > 0 ? n : 3;
}

// Takes a copy, so sorting leaves the caller's rounds in order. With an even count it is the upper
// of the two middle values: of 2, 3, 5 and 9 it gives 5. No values give 0.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_FolderSideBySide(benchmark::State& state) {
    const bool vips = system("command -v vipsthumbnail >/dev/null 2>&1") == 0;
    std::vector<double> ours, theirs, ratios;
    for (auto _ : state) {
        double total = 0;
        for (int round = 0; round < rounds(); ++round) {
            ours.push_back(run_workers(nullptr, state));
            total += ours.back();
            if (vips) {
                const double elapsed = run_vips();
                // Leaves before anything is stored in seconds, so main() prints no folder figures
                // at all, not even the workers' own.
                if (elapsed < 0) {
                    state.SkipWithError("vipsthumbnail failed");
                    return;
                }
                theirs.push_back(elapsed);
                // Compared within the round, while the load is similar. 6 s against 4 s gives 1.5,
                // and above 1 means that the workers were faster.
                ratios.push_back(elapsed / ours.back());
            }
        }
        // The reported time is the workers' mean, without vipsthumbnail, while the counters hold
        // medians: rounds of 4, 5 and 9 s show as 6 s here and as 5 s in orrery_s.
        state.SetIterationTime(total / double(ours.size()));
    }
    seconds["orrery"] = median(ours);
    state.counters["orrery_s"] = median(ours);
    if (vips) {
        seconds["vips"] = median(theirs);
        seconds["vips_ratio"] = median(ratios);
        state.counters["vips_s"] = median(theirs);
        state.counters["ratio"] = median(ratios);
    } else {
        std::printf("vipsthumbnail is missing (Debian package libvips-tools): no anchor\n");
    }
    state.counters["pictures"] = double(pictures.size());
    state.counters["threads"] = ThumbnailWorkers::default_threads();
}

// One picture after another, on this thread; the mean per picture.
template <typename Decode>
void one_by_one(benchmark::State& state, const char* figure, Decode decode) {
    size_t next = 0;
    double total = 0;
    int64_t count = 0;
    for (auto _ : state) {
        // Goes round the first 16 pictures, or all of them when there are fewer. With 16 or more,
        // the 32 thumbnail iterations visit each of these twice and the 16 full decodes once, so
        // both means cover the same pictures. main() has made sure that the list is not empty,
        // which the remainder needs.
        const std::string& path = pictures[next++ % std::min<size_t>(pictures.size(), 16)];
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // Only the decode call is timed; opening and closing the file are left out.
        const auto start = Clock::now();
        const DecodedPicture picture = decode(fd);
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        close(fd);
        if (picture.image.width == 0) {
            state.SkipWithError(picture.error.c_str());
            break;
        }
        state.SetIterationTime(elapsed);
        total += elapsed;
        ++count;
    }
    // Without one good decode there is no mean, and no entry that a ratio could be made from.
    if (count > 0) {
        seconds[figure] = total / double(count);
    }
}

void BM_OneThumbnail(benchmark::State& state) {
    one_by_one(state, "one_thumbnail", [](int fd) {
        return decode_picture(fd,
                              DecodeTarget{.width = 256,
                                           .background = {},
                                           .embedded = EmbeddedThumbnail::use_when_large_enough});
    });
}

// 4000 is the full width of the generated pictures, so this asks for no reduction.
void BM_OneFullDecode(benchmark::State& state) {
    one_by_one(state, "one_full_decode", [](int fd) {
        return decode_picture(
            fd,
            DecodeTarget{.width = 4000, .background = {}, .embedded = EmbeddedThumbnail::ignore});
    });
}

void BM_DiskCacheRounds(benchmark::State& state) {
    std::vector<double> cold, warm, ratios;
    for (auto _ : state) {
        for (int round = 0; round < rounds(); ++round) {
            // A new root for every round makes its first run start with an empty cache. The second
            // run gets new workers but the same disk object, so it finds what the first one
            // stored.
            const std::string root = bench_pictures::fresh_folder("orrery-bench-thumbnails");
            DiskThumbnails disk(root);
            cold.push_back(run_workers(&disk, state));
            warm.push_back(run_workers(&disk, state));
            ratios.push_back(cold.back() / warm.back());
            std::filesystem::remove_all(root);
        }
        state.SetIterationTime(median(cold) + median(warm));
    }
    seconds["cold"] = median(cold);
    seconds["warm"] = median(warm);
    seconds["cache_ratio"] = median(ratios);
    state.counters["cold_s"] = median(cold);
    state.counters["warm_s"] = median(warm);
    state.counters["ratio"] = median(ratios);
}

// One iteration is enough, as the function repeats its own rounds; manual time keeps the
// vipsthumbnail runs and the cleaning up out of the reported figure.
BENCHMARK(BM_FolderSideBySide)
    ->Name("Folder/side_by_side")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneThumbnail)
    ->Name("One/thumbnail")
    ->Iterations(32)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneFullDecode)
    ->Name("One/full_decode")
    ->Iterations(16)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiskCacheRounds)
    ->Name("DiskCache/rounds")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Prints nothing unless both figures were measured, as when a filter left one benchmark out; the
// last test keeps the divisor above zero.
void print_ratio(const char* what, const char* over, const char* under, const char* anchor) {
    if (seconds.count(over) && seconds.count(under) && seconds[under] > 0) {
        std::printf("%-44s %8.2fx   (%s)\n", what, seconds[over] / seconds[under], anchor);
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Done before the benchmarks run, so that encoding missing pictures falls into no figure.
    pictures = bench_pictures::picture_folder(folder);
    if (pictures.empty()) {
        std::fprintf(stderr, "cannot make the pictures in %s\n", folder.c_str());
        return 1;
    }
    std::printf("%zu pictures of 4000 x 3000 in %s\n", pictures.size(), folder.c_str());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Brings the time to the anchor's 1000 pictures: 200 pictures in 0.9 s give a scale of 5, and
    // so 4.5 s.
    const double scale = 1000.0 / double(pictures.size());
    if (seconds.count("orrery")) {
        std::printf("%-44s %8.2f s    (anchor: at most 5 s for 1000; %.2f s scaled to 1000)\n",
                    "folder, orrery workers (median)", seconds["orrery"],
                    seconds["orrery"] * scale);
    }
    // The ratio is the median of the rounds' ratios, so it need not equal the quotient of the two
    // medians printed above it.
    if (seconds.count("vips")) {
        std::printf("%-44s %8.2f s\n", "folder, vipsthumbnail (median)", seconds["vips"]);
        std::printf("%-44s %8.2fx   (anchor: at least 1.5x)\n",
                    "vipsthumbnail / orrery (median of rounds)", seconds["vips_ratio"]);
    }
    print_ratio("full decode / thumbnail, one picture", "one_full_decode", "one_thumbnail",
                "single thread");
    if (seconds.count("cache_ratio")) {
        std::printf("%-44s %8.2f s / %.3f s\n", "shared thumbnail cache, cold / warm (median)",
                    seconds["cold"], seconds["warm"]);
        std::printf("%-44s %8.2fx   (anchor: at least 20x)\n", "cold / warm (median of rounds)",
                    seconds["cache_ratio"]);
    }
    return 0;
}
