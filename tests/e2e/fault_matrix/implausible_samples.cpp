#include "implausible_samples.h"

#include "ze70_registers.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace orvex::test::matrix {

namespace {

using Rows = std::vector<std::vector<double>>;

// The longest gap, in model steps, between two samples of one data set: records purged after a
// redraw and samples abandoned for a spoilt read on a slow machine stay far below it, a corrupted
// position word (one flipped bit of the upper words moves 4096 counts or more) does not.
constexpr long kLongestGapSteps = 3000;
// A value counts as off when the simulator's noise cannot explain it.
constexpr double kNoiseSigmas = 5.0;
constexpr double kRounding = 1.0;           // A/D readings are whole units
constexpr double kMarginShare = 1.0 / 32.0; // of the amplitude
constexpr double kCountsPerTurn = 4096.0;
// The reads of one polled sample (status, xAD, yAD, three position words) are consecutive requests.
constexpr long kStepsAcrossAPolledSample = 5;

// A register word as saved (0..65535 in the files).
uint16_t word16(double saved) {
    return static_cast<uint16_t>(static_cast<int64_t>(saved) & 0xFFFF);
}

int adValue(double word) {
    return ze70::decodeAD(word16(word));
}

bool lowBitsSet(double word) {
    return (word16(word) & 0x000Fu) != 0;
}

QString hex(double word) {
    return QStringLiteral("0x%1").arg(word16(word), 4, 16, QLatin1Char('0'));
}

// How far an A/D point may lie from the circle: noise, rounding and a margin, and the turn of the
// signal while the reads of one sample were made `stepsApart` steps apart.
double circleTolerance(const ScaleTruth& truth, long stepsApart) {
    return kNoiseSigmas * ScaleTruth::kNoise + kRounding + kMarginShare * truth.amplitude +
           truth.amplitude * truth.radiansPerStep() * static_cast<double>(stepsApart);
}

class Findings {
public:
    void add(int row, const QString& why) { found_.push_back({row, why}); }
    std::vector<Implausible> take() {
        std::sort(found_.begin(), found_.end(),
                  [](const Implausible& a, const Implausible& b) { return a.row < b.row; });
        return std::move(found_);
    }

private:
    std::vector<Implausible> found_;
};

void checkLowBits(Findings& found, int row, std::initializer_list<double> words) {
    for (const double word : words) {
        if (lowBitsSet(word)) {
            found.add(row, QStringLiteral("word %1 has bits 0..3 set").arg(hex(word)));
        }
    }
}

void checkOnCircle(Findings& found, int row, int x, int y, const ScaleTruth& truth, long stepsApart) {
    const double radius = std::hypot(x, y);
    const double tolerance = circleTolerance(truth, stepsApart);
    if (std::abs(radius - truth.amplitude) > tolerance) {
        found.add(
            row, QStringLiteral("A/D point (%1, %2) is %3 from the centre; the signal's amplitude is %4 ± %5")
                     .arg(x)
                     .arg(y)
                     .arg(radius, 0, 'f', 1)
                     .arg(truth.amplitude)
                     .arg(tolerance, 0, 'f', 1));
    }
}

// The processed point (radius, phase in turns) against the A/D point it came with.
void checkProcessedOnRaw(Findings& found, int row, int x, int y, double radius, double turns,
                         const ScaleTruth& truth, long stepsApart, const char* what,
                         const Resolution& resolution = {}) {
    const double angle = 2.0 * std::numbers::pi * turns;
    const double distance = std::hypot(radius * std::cos(angle) - x, radius * std::sin(angle) - y);
    const double tolerance =
        circleTolerance(truth, stepsApart) + 2.0 * std::numbers::pi * resolution.turns * truth.amplitude;
    if (distance > tolerance) {
        found.add(row, QStringLiteral(
                           "%1 (radius %2, %3 of a turn) lies %4 from its A/D point (%5, %6); at most %7")
                           .arg(QString::fromLatin1(what))
                           .arg(radius, 0, 'f', 1)
                           .arg(turns, 0, 'f', 4)
                           .arg(distance, 0, 'f', 1)
                           .arg(x)
                           .arg(y)
                           .arg(tolerance, 0, 'f', 1));
    }
}

// The scale's travel in one model step, and one more count for the counter's rounding.
int32_t countsInAStep(const ScaleTruth& truth) {
    return static_cast<int32_t>(std::ceil(truth.countsPerStep())) + 1;
}

double positionTurns(int32_t counts) {
    const double c = std::fmod(static_cast<double>(counts), kCountsPerTurn);
    return (c < 0 ? c + kCountsPerTurn : c) / kCountsPerTurn;
}

// Rows of a longest run of positions that never goes back, in file order.
std::vector<int> longestForwardRun(const std::vector<int32_t>& positions) {
    const int n = static_cast<int>(positions.size());
    std::vector<int> tails; // tails[k]: the row ending the run of length k + 1 with the lowest end
    std::vector<int> before(positions.size(), -1);
    for (int i = 0; i < n; ++i) {
        const auto at = std::upper_bound(
            tails.begin(), tails.end(), positions[static_cast<std::size_t>(i)],
            [&](int32_t value, int row) { return value < positions[static_cast<std::size_t>(row)]; });
        if (at != tails.begin()) {
            before[static_cast<std::size_t>(i)] = *(at - 1);
        }
        if (at == tails.end()) {
            tails.push_back(i);
        } else {
            *at = i;
        }
    }
    std::vector<int> run;
    for (int row = tails.empty() ? -1 : tails.back(); row >= 0; row = before[static_cast<std::size_t>(row)]) {
        run.push_back(row);
    }
    std::reverse(run.begin(), run.end());
    return run;
}

double pausedBetween(double from, double to, const std::vector<StepPause>& pauses) {
    double paused = 0.0;
    for (const StepPause& pause : pauses) {
        const double overlap =
            std::min(to, static_cast<double>(pause.to)) - std::max(from, static_cast<double>(pause.from));
        paused += std::max(overlap, 0.0);
    }
    return paused;
}

void checkPositions(Findings& found, const std::vector<int32_t>& positions, const ScaleTruth& truth,
                    long stepsMade, const std::vector<StepPause>& pauses, const Resolution& resolution = {}) {
    const std::vector<int> run = longestForwardRun(positions);
    // A row off the run may still lie on the path between the run's positions around it: within
    // one step's travel, as the counter's whole counts round it.
    const int32_t travelInAStep = countsInAStep(truth) + static_cast<int32_t>(resolution.positionCounts);
    std::size_t next = 0; // the first run member after the row
    for (std::size_t row = 0; row < positions.size(); ++row) {
        while (next < run.size() && static_cast<std::size_t>(run[next]) < row) {
            ++next;
        }
        if (next < run.size() && static_cast<std::size_t>(run[next]) == row) {
            continue;
        }
        const int32_t p = positions[row];
        const bool hasBefore = next > 0;
        const bool hasAfter = next < run.size();
        const int32_t before = hasBefore ? positions[static_cast<std::size_t>(run[next - 1])] : p;
        const int32_t after = hasAfter ? positions[static_cast<std::size_t>(run[next])] : p;
        if (p >= before - travelInAStep && p <= after + travelInAStep) {
            continue;
        }
        found.add(static_cast<int>(row),
                  QStringLiteral("position %1 goes back against the positions around it (%2, %3)")
                      .arg(p)
                      .arg(hasBefore ? QString::number(before) : QStringLiteral("-"),
                           hasAfter ? QString::number(after) : QStringLiteral("-")));
    }
    const int32_t first = truth.countsAt(0);
    const int32_t last = truth.countsAt(static_cast<double>(stepsMade));
    for (std::size_t k = 0; k < run.size(); ++k) {
        const int row = run[k];
        const int32_t p = positions[static_cast<std::size_t>(row)];
        if (p < first || p > last) {
            found.add(row, QStringLiteral("position %1 lies outside the scale's travel, %2 to %3")
                               .arg(p)
                               .arg(first)
                               .arg(last));
            continue;
        }
        if (k == 0) {
            continue;
        }
        const double from = truth.stepAt(positions[static_cast<std::size_t>(run[k - 1])]);
        const double to = truth.stepAt(p);
        const double allowed = static_cast<double>(kLongestGapSteps) + pausedBetween(from, to, pauses);
        if (to - from > allowed) {
            found.add(row,
                      QStringLiteral("position %1 lies %2 steps of travel after the one before; at most %3")
                          .arg(p)
                          .arg(to - from, 0, 'f', 0)
                          .arg(allowed, 0, 'f', 0));
        }
    }
}

std::vector<int32_t> column(const Rows& rows, std::size_t field) {
    std::vector<int32_t> values;
    values.reserve(rows.size());
    for (const std::vector<double>& row : rows) {
        values.push_back(static_cast<int32_t>(row[field]));
    }
    return values;
}

} // namespace

std::vector<Implausible> implausibleSetupStatus(const Rows& rows, const ScaleTruth& truth, long stepsMade,
                                                const std::vector<StepPause>& pauses) {
    Findings found;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<double>& r = rows[i]; // position, xAD, yAD, status, interval
        const int row = static_cast<int>(i);
        checkLowBits(found, row, {r[1], r[2]});
        if (r[3] != 0.0) {
            found.add(row, QStringLiteral("status %1 where the electronics report nothing").arg(hex(r[3])));
        }
        const int x = adValue(r[1]);
        const int y = adValue(r[2]);
        checkOnCircle(found, row, x, y, truth, kStepsAcrossAPolledSample);
        checkProcessedOnRaw(found, row, x, y, std::hypot(x, y), positionTurns(static_cast<int32_t>(r[0])),
                            truth, kStepsAcrossAPolledSample, "the position's phase");
    }
    checkPositions(found, column(rows, 0), truth, stepsMade, pauses);
    return found.take();
}

std::vector<Implausible> implausibleEncoderSignal(const Rows& rows, const ScaleTruth& truth,
                                                  const Resolution& resolution) {
    Findings found;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<double>& r = rows[i]; // xAD, yAD, Mag, Angle, interval
        const int row = static_cast<int>(i);
        checkLowBits(found, row, {r[0], r[1], r[2], r[3]});
        const int x = adValue(r[0]);
        const int y = adValue(r[1]);
        checkOnCircle(found, row, x, y, truth, 0);
        const double radius = ze70::vectorLengthOfMagnitude(word16(r[2]));
        const double turns = static_cast<double>(word16(r[3]) >> 4) / kCountsPerTurn;
        checkProcessedOnRaw(found, row, x, y, radius, turns, truth, 0, "the processed point", resolution);
    }
    return found.take();
}

std::vector<Implausible> implausibleSignalStrength(const Rows& rows, const ScaleTruth& truth, long stepsMade,
                                                   const Resolution& resolution) {
    Findings found;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<double>& r = rows[i]; // position, xAD, yAD, interval
        const int row = static_cast<int>(i);
        checkLowBits(found, row, {r[1], r[2]});
        const int x = adValue(r[1]);
        const int y = adValue(r[2]);
        checkOnCircle(found, row, x, y, truth, 0);
        checkProcessedOnRaw(found, row, x, y, std::hypot(x, y), positionTurns(static_cast<int32_t>(r[0])),
                            truth, 0, "the position's phase", resolution);
    }
    checkPositions(found, column(rows, 0), truth, stepsMade, {}, resolution);
    return found.take();
}

std::vector<Implausible> implausiblePositionVelocity(const Rows& rows, const ScaleTruth& truth,
                                                     long stepsMade, const Resolution& resolution) {
    Findings found;
    // A velocity spans the distance from the sample before: never backwards by more than the counter
    // rounds a step's travel. The program takes it over the time between the two records, never less
    // than one record's line time, which may be shorter than the interval saved with it (the time
    // since the record read before, refused or not): the distance is judged over the shorter of them.
    constexpr double kRecordLineSeconds = 10 * 11.0 / 38400.0;
    const double slack = countsInAStep(truth) + resolution.positionCounts;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<double>& r = rows[i]; // position, velocity, interval
        if (r[1] * std::min(r[2], kRecordLineSeconds) < -slack) {
            found.add(static_cast<int>(i),
                      QStringLiteral("velocity %1 over %2 s where the scale only moves forward")
                          .arg(r[1])
                          .arg(r[2]));
        }
    }
    checkPositions(found, column(rows, 0), truth, stepsMade, {}, resolution);
    return found.take();
}

} // namespace orvex::test::matrix
