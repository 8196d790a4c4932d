// The verdict: every quantity judged against its own band, at and just beside each of its four
// limits; the overall verdict is the worst; the default limits are the gauge's bands.
#include "eval/alignment/tolerance.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace orvex::alignment {
namespace {

// Large enough to survive rounding in a double near 95, and far smaller than the narrowest band,
// so one step past a limit lands in the next band and not beyond it.
constexpr double kStep = 1e-6;

// Distinct limits for every kind, so that a quantity judged against another's band is caught.
Limits testLimits() {
    // Each band lists passLow, passHigh, warnLow, warnHigh, with the warn limits enclosing the
    // pass limits. Amplitude and offset each serve both channels, so ten quantities are judged
    // against eight bands.
    Limits l;
    l.amplitude = {30.0, 60.0, 20.0, 70.0};
    l.amplitudeRatio = {0.97, 1.03, 0.91, 1.12};
    l.offset = {-1.5, 1.25, -3.0, 2.75};
    l.phaseError = {-2.5, 2.0, -4.5, 6.0};
    l.radiusMin = {25.0, 90.0, 15.0, 95.0};
    l.radiusMax = {5.0, 65.0, 3.0, 72.0};
    l.signalMin = {27.0, 88.0, 17.0, 93.0};
    l.signalMax = {7.0, 67.0, 4.0, 74.0};
    return l;
}

// Every quantity at the middle of its pass band.
SignalMeasurement goodSignal() {
    SignalMeasurement m;
    m.state = SignalState::Measured;
    m.amplitudeX = m.amplitudeY = 45.0;
    m.amplitudeRatio = 1.0;
    m.offsetX = m.offsetY = 0.0;
    m.phaseError = 0.0;
    // The minimum may lie above the maximum here because each is judged only against its own band:
    // 50 within 25 to 90, 40 within 5 to 65.
    m.radiusMin = 50.0;
    m.radiusMax = 40.0;
    return m;
}

SweepMeasurement goodSweep() {
    SweepMeasurement s;
    // The sweep's numbers count only when it is marked valid; a default-built sweep yields no
    // judgements, as JudgesOnlyWhatWasMeasured checks.
    s.valid = true;
    s.minimum = 50.0;
    s.maximum = 40.0;
    return s;
}

// Overwrites one quantity in whichever measurement holds it: SignalMin and SignalMax live in the
// sweep, the rest in the signal. A quantity without a case here would leave both measurements
// unchanged, and its edge cases would then judge the good value instead of the edge.
void set(Quantity q, double v, SignalMeasurement& m, SweepMeasurement& s) {
    switch (q) {
    case Quantity::AmplitudeX:
        m.amplitudeX = v;
        break;
    case Quantity::AmplitudeY:
        m.amplitudeY = v;
        break;
    case Quantity::AmplitudeRatio:
        m.amplitudeRatio = v;
        break;
    case Quantity::OffsetX:
        m.offsetX = v;
        break;
    case Quantity::OffsetY:
        m.offsetY = v;
        break;
    case Quantity::PhaseError:
        m.phaseError = v;
        break;
    case Quantity::RadiusMin:
        m.radiusMin = v;
        break;
    case Quantity::RadiusMax:
        m.radiusMax = v;
        break;
    case Quantity::SignalMin:
        s.minimum = v;
        break;
    case Quantity::SignalMax:
        s.maximum = v;
        break;
    }
}

struct EdgeCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    std::string name;
    Quantity quantity;
    double value;
    Grade expected;
};

class AtTheLimits : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(AtTheLimits, QuantityAndOverallVerdict) {
    const EdgeCase& c = GetParam();
    SignalMeasurement signal = goodSignal();
    SweepMeasurement sweep = goodSweep();
    set(c.quantity, c.value, signal, sweep);
    const Verdict verdict = judge(testLimits(), &signal, &sweep);
    // With both measurements present, no quantity may be left out.
    ASSERT_EQ(verdict.judgements.size(), kQuantities.size());
    for (const Judgement& j : verdict.judgements) {
        // The quantities left alone must stay at Pass, so a value that leaks into another
        // quantity's judgement shows up here.
        EXPECT_EQ(j.grade, j.quantity == c.quantity ? c.expected : Grade::Pass)
            << "quantity " << static_cast<int>(j.quantity);
        if (j.quantity == c.quantity) {
            // Exact comparison is meant: the judgement has to hand the value through unchanged.
            EXPECT_EQ(j.value, c.value);
        }
    }
    // All other grades are Pass, so the worst grade is that of the changed quantity.
    EXPECT_EQ(verdict.overall, c.expected);
}

// Each quantity at each limit and one step beyond it (limits belong to the better band).
std::vector<EdgeCase> edgeCases() {
    struct Edges {
        const char* name;
        Quantity q;
        double passLow, passHigh, warnLow, warnHigh; // as in testLimits(), written out
    };
    // The limits are repeated as literals instead of being read from testLimits(), which ties each
    // quantity to the band it should use. The X and Y rows are equal because they share a band. A
    // change to testLimits() has to be made here as well.
    const Edges table[] = {
        {"AmplitudeX", Quantity::AmplitudeX, 30.0, 60.0, 20.0, 70.0},
        {"AmplitudeY", Quantity::AmplitudeY, 30.0, 60.0, 20.0, 70.0},
        {"Ratio", Quantity::AmplitudeRatio, 0.97, 1.03, 0.91, 1.12},
        {"OffsetX", Quantity::OffsetX, -1.5, 1.25, -3.0, 2.75},
        {"OffsetY", Quantity::OffsetY, -1.5, 1.25, -3.0, 2.75},
        {"Phase", Quantity::PhaseError, -2.5, 2.0, -4.5, 6.0},
        {"RadiusMin", Quantity::RadiusMin, 25.0, 90.0, 15.0, 95.0},
        {"RadiusMax", Quantity::RadiusMax, 5.0, 65.0, 3.0, 72.0},
        {"SignalMin", Quantity::SignalMin, 27.0, 88.0, 17.0, 93.0},
        {"SignalMax", Quantity::SignalMax, 7.0, 67.0, 4.0, 74.0},
    };
    std::vector<EdgeCase> cases;
    for (const Edges& e : table) {
        // Eight points per row, 80 cases in all. For OffsetX, -1.5 passes, -1.500001 warns, -3.0
        // still warns and -3.000001 fails.
        const std::pair<const char*, std::pair<double, Grade>> points[] = {
            {"AtPassLow", {e.passLow, Grade::Pass}},   {"BelowPassLow", {e.passLow - kStep, Grade::Warn}},
            {"AtPassHigh", {e.passHigh, Grade::Pass}}, {"AbovePassHigh", {e.passHigh + kStep, Grade::Warn}},
            {"AtWarnLow", {e.warnLow, Grade::Warn}},   {"BelowWarnLow", {e.warnLow - kStep, Grade::Fail}},
            {"AtWarnHigh", {e.warnHigh, Grade::Warn}}, {"AboveWarnHigh", {e.warnHigh + kStep, Grade::Fail}},
        };
        for (const auto& [where, point] : points) {
            cases.push_back({std::string(e.name) + where, e.q, point.first, point.second});
        }
    }
    return cases;
}

// The lambda puts the case name at the end of the test name, as in
// Table/AtTheLimits.QuantityAndOverallVerdict/RatioAtPassHigh.
INSTANTIATE_TEST_SUITE_P(Table, AtTheLimits, ::testing::ValuesIn(edgeCases()),
                         [](const auto& param) { return param.param.name; });

TEST(Verdict, OverallIsTheWorstGrade) {
    SignalMeasurement signal = goodSignal();
    SweepMeasurement sweep = goodSweep();
    // 2.0 lies between the pass limit 1.25 and the warn limit 2.75; the phase error of 7.0 is
    // beyond its warn limit of 6.0.
    signal.offsetX = 2.0;    // warn
    signal.phaseError = 7.0; // fail
    EXPECT_EQ(judge(testLimits(), &signal, &sweep).overall, Grade::Fail);
    // With the failing phase error gone, the offset's warning is the worst that remains.
    signal.phaseError = 0.0;
    EXPECT_EQ(judge(testLimits(), &signal, &sweep).overall, Grade::Warn);
}

TEST(Verdict, JudgesOnlyWhatWasMeasured) {
    SignalMeasurement still;
    still.state = SignalState::Still;
    still.phaseError = 99.0; // stale numbers of a still scale must not count
    SweepMeasurement sweep = goodSweep();
    Verdict v = judge(testLimits(), &still, &sweep);
    ASSERT_EQ(v.judgements.size(), 2u);
    EXPECT_EQ(v.judgements[0].quantity, Quantity::SignalMin);
    EXPECT_EQ(v.judgements[1].quantity, Quantity::SignalMax);
    EXPECT_EQ(v.overall, Grade::Pass);

    const SignalMeasurement signal = goodSignal();
    // A null sweep means that none was taken, which leaves the eight quantities of the signal.
    v = judge(testLimits(), &signal, nullptr);
    EXPECT_EQ(v.judgements.size(), 8u);
    EXPECT_EQ(v.overall, Grade::Pass);

    SignalMeasurement noEllipse = goodSignal();
    noEllipse.state = SignalState::NoEllipse;
    SweepMeasurement empty;
    v = judge(testLimits(), &noEllipse, &empty);
    // The numbers are good, but the state says no ellipse was found. With nothing judged, the
    // overall verdict is empty and not a Pass.
    EXPECT_TRUE(v.judgements.empty());
    EXPECT_FALSE(v.overall.has_value());
}

TEST(Verdict, NotANumberFails) {
    // Comparisons with NaN are false, so a grade found by asking whether the value lies outside a
    // limit would let it pass.
    EXPECT_EQ(gradeOf({0.0, 1.0, -1.0, 2.0}, std::numeric_limits<double>::quiet_NaN()), Grade::Fail);
}

// The gauge: level = |(x, y)| x 0.25, shown Good above 154 and Optimal above 230 after x 1.3,
// Marginal above 123, over signal above 512. In % of the 2048 full scale: 154 / 0.325 / 20.48 etc.
TEST(DefaultLimits, ComeFromTheGaugeBands) {
    const Limits d = defaultLimits();
    // The two gauge factors combine to 0.25 x 1.3 = 0.325, so 154 on the gauge is 473.8 A/D units,
    // and 20.48 units are one percent.
    const double good = 154.0 / 0.325 / 20.48;     // 23.137 %
    const double marginal = 123.0 / 0.325 / 20.48; // 18.480 %
    const double over = 512.0 / 0.325 / 20.48;     // 76.923 %
    for (const Band* band : {&d.amplitude, &d.radiusMin, &d.signalMin}) {
        EXPECT_NEAR(band->passLow, good, 1e-9);
        EXPECT_NEAR(band->warnLow, marginal, 1e-9);
    }
    // The upper pass and warn limits coincide, so over signal goes straight from Pass to Fail.
    // Amplitude is in both loops because the gauge bounds it on both sides.
    for (const Band* band : {&d.amplitude, &d.radiusMax, &d.signalMax}) {
        EXPECT_NEAR(band->passHigh, over, 1e-9);
        EXPECT_NEAR(band->warnHigh, over, 1e-9);
    }
    // The simulator's named levels (amplitudes in A/D units) grade as the gauge shows them.
    const auto amplitudeGrade = [&](double adUnits) { return gradeOf(d.amplitude, adUnits / 20.48); };
    // Times 0.325 these read 370.5, 192.1, 138.5, 61.8 and 585 on the gauge, against its limits
    // 123, 154 and 512.
    EXPECT_EQ(amplitudeGrade(1140.0), Grade::Pass); // optimal
    EXPECT_EQ(amplitudeGrade(591.0), Grade::Pass);  // good
    EXPECT_EQ(amplitudeGrade(426.0), Grade::Warn);  // marginal
    EXPECT_EQ(amplitudeGrade(190.0), Grade::Fail);  // poor
    EXPECT_EQ(amplitudeGrade(1800.0), Grade::Fail); // over signal
    for (const Quantity q : kQuantities) {
        const Band& b = bandOf(d, q);
        // A pass limit may touch its warn limit, as at over signal, but the pass band itself must
        // not be empty.
        EXPECT_LE(b.warnLow, b.passLow);
        EXPECT_LT(b.passLow, b.passHigh);
        EXPECT_LE(b.passHigh, b.warnHigh);
    }
    // A perfect figure passes.
    EXPECT_EQ(gradeOf(d.offset, 0.0), Grade::Pass);
    EXPECT_EQ(gradeOf(d.phaseError, 0.0), Grade::Pass);
    EXPECT_EQ(gradeOf(d.amplitudeRatio, 1.0), Grade::Pass);
}

} // namespace
} // namespace orvex::alignment
