// Times saving and loading a full ring of each data file kind (2000 samples for .man, 20000 for
// the others) and prints each time with its share of the 50 ms goal. Each figure is the median of
// several runs, all measured in this one run of the program.
#include "link/files/data_files.h"
#include "support/test_rings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace orvex::link;

namespace {

using namespace orvex;
using namespace orvex::files;

constexpr double kGoalMs = 50.0;
constexpr int kRuns = 7;

using orvex::test::Rings;

// Values like those acquired: positions drifting, raw A/D words, intervals of a few milliseconds.
void fill(Rings& r) {
    // The fixed seed repeats the same sequence on each run of the program, so timings are compared
    // over the same data.
    std::mt19937 gen(42);
    std::uniform_int_distribution<int> raw(0, 65535);
    std::uniform_real_distribution<float> interval(0.001f, 0.02f);
    std::uniform_real_distribution<float> velocity(-50000.0f, 50000.0f);
    int32_t position = -100000;
    // The position step, raw % 200 - 90, lies between -90 and 109, so positions go both ways but
    // climb by roughly 9.5 a sample.
    orvex::test::fillSamples(r, {[&] { return position += raw(gen) % 200 - 90; },
                                 [&] { return static_cast<uint16_t>(raw(gen)); },
                                 [&] { return interval(gen); }, [&] { return velocity(gen); }});
    for (RingState* s :
         {&r.setupStatus.state, &r.encoderSignal.state, &r.signalStrength.state, &r.positionVelocity.state}) {
        // Marked full, a ring counts as holding its N samples, the row count main expects back
        // from the load; 123 puts the write index away from the ring's start.
        s->ringFull = true;
        s->writeIndex = 123;
    }
}

// With seven runs the sorted middle is index 3, a time really measured, and a single slow run does
// not shift it.
double medianMs(const std::function<void()>& work) {
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The goal is shown as a share only: 25 ms prints 0.50, and a time above 50 ms does not alter the
// exit status.
void report(const char* what, const char* extension, int rows, double ms) {
    std::printf("%s %s %d rows: %.1f ms (%.2f of the %.0f ms goal)\n", what, extension, rows, ms,
                ms / kGoalMs, kGoalMs);
}

} // namespace

int main() {
    auto saved = orvex::test::makeRings();
    auto loaded = orvex::test::makeRings();
    fill(*saved);
    std::string pattern = (std::filesystem::temp_directory_path() / "orvex-bench-XXXXXX").string();
    // mkdtemp writes the final name over the XXXXXX in place, so the path is taken from pattern
    // only after this call.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path dir = pattern;
    const FileUnits units{"microns", 0.0048828125f, 1.0f};

    struct Kind {
        const char* extension;
        int rows;
        std::function<void(const std::filesystem::path&)> save;
    };
    // The lambdas capture saved and units by reference, so both must outlive this table.
    const Kind kinds[] = {
        {".man", SetupStatusRing::N, [&](const auto& p) { saveSetupStatus(p, saved->setupStatus, units); }},
        {".lis", EncoderSignalRing::N, [&](const auto& p) { saveEncoderSignal(p, saved->encoderSignal); }},
        {".str", SignalStrengthRing::N,
         [&](const auto& p) { saveSignalStrength(p, saved->signalStrength, units); }},
        {".pos", PositionVelocityRing::N,
         [&](const auto& p) { savePositionVelocity(p, saved->positionVelocity, units); }},
    };
    int failures = 0;
    for (const Kind& kind : kinds) {
        const std::filesystem::path file = dir / (std::string("bench") + kind.extension);
        // Saving has to come first, as it writes the file the load reads. The runs share one path,
        // so later saves meet an existing file.
        report("save", kind.extension, kind.rows, medianMs([&] { kind.save(file); }));
        // Declared outside the timed lambda so that the last run's result is still there to check.
        LoadResult result;
        report("load", kind.extension, kind.rows,
               medianMs([&] { result = loadDataFile(file, loaded->refs()); }));
        // A load that reports success with a different number of rows also counts as a failure.
        if (!result.ok || result.count != kind.rows) {
            std::printf("  load of %s failed: %s\n", kind.extension, result.error.c_str());
            ++failures;
        }
    }
    // With an error_code the removal does not throw, and leftover files do not change the exit
    // status.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return failures == 0 ? 0 : 1;
}
