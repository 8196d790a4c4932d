// The conic fit on exact figures: every combination of amplitudes, offsets and phase comes back to
// rounding, over a whole period and over a part of one; points that make no ellipse give none.
#include "eval/alignment/ellipse_fit.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace orvex::alignment {
namespace {

// One figure as x = amplitudeX * cos(t) + offsetX and y = amplitudeY * sin(t + phase) + offsetY. A
// phase of 0 means exact quadrature, and a positive one lets y lead.
struct ExactCase {
    const char* name;
    double amplitudeX;
    double amplitudeY;
    double offsetX;
    double offsetY;
    double phaseDegrees;
};

std::vector<Point> pointsOf(const ExactCase& c, double fromTurns, double toTurns, int count) {
    std::vector<Point> points;
    const double phase = c.phaseDegrees * std::numbers::pi / 180.0;
    for (int i = 0; i < count; ++i) {
        // The end of the range is left out. For 0 to 1 turn with 90 points the step is 4 degrees
        // and the last point lies at 356, so the first is not repeated.
        const double t = 2.0 * std::numbers::pi * (fromTurns + (toTurns - fromTurns) * i / count);
        points.push_back(
            {c.amplitudeX * std::cos(t) + c.offsetX, c.amplitudeY * std::sin(t + phase) + c.offsetY});
    }
    return points;
}

class ExactEllipses : public ::testing::TestWithParam<ExactCase> {
protected:
    static void expectFigure(const std::optional<Ellipse>& fit, const ExactCase& c) {
        ASSERT_TRUE(fit.has_value());
        EXPECT_NEAR(fit->amplitudeX, c.amplitudeX, 1e-6 * c.amplitudeX);
        EXPECT_NEAR(fit->amplitudeY, c.amplitudeY, 1e-6 * c.amplitudeY);
        // The centre's tolerance scales with the amplitude, not the offset, because an offset of 0
        // would allow no rounding at all. For an amplitude of 1000 it is 0.001.
        EXPECT_NEAR(fit->centreX, c.offsetX, 1e-6 * c.amplitudeX);
        EXPECT_NEAR(fit->centreY, c.offsetY, 1e-6 * c.amplitudeY);
        EXPECT_NEAR(fit->phaseErrorDegrees, c.phaseDegrees, 1e-6);
    }
};

TEST_P(ExactEllipses, WholePeriodGivesTheFigureBack) {
    ASSERT_NO_FATAL_FAILURE(expectFigure(fitEllipse(pointsOf(GetParam(), 0.0, 1.0, 90)), GetParam()));
}

TEST_P(ExactEllipses, AnArcOfTheFigureDeterminesItToo) {
    // Covers 0.45 of a turn, 162 degrees, so less than half of the figure is seen.
    ASSERT_NO_FATAL_FAILURE(expectFigure(fitEllipse(pointsOf(GetParam(), 0.3, 0.75, 40)), GetParam()));
}

// The case names become part of the test names, so they must be unique and free of spaces. In
// OffsetBeyondRadius x runs from 600 to 1200, so the origin lies outside the figure.
INSTANTIATE_TEST_SUITE_P(
    Table, ExactEllipses,
    ::testing::Values(ExactCase{"Circle", 1000, 1000, 0, 0, 0}, ExactCase{"XLarger", 1200, 800, 0, 0, 0},
                      ExactCase{"YLarger", 500, 1500, 0, 0, 0}, ExactCase{"Offsets", 700, 700, 150, -90, 0},
                      ExactCase{"PhaseLead", 900, 900, 0, 0, 12}, ExactCase{"PhaseLag", 900, 900, 0, 0, -25},
                      ExactCase{"Everything", 1500, 600, -300, 220, 30},
                      ExactCase{"SteepPhase", 1000, 1100, 40, 60, -70}, ExactCase{"Small", 50, 60, 5, -5, -3},
                      ExactCase{"OffsetBeyondRadius", 300, 400, 900, -700, 8}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(EllipseFit, PointsThatMakeNoEllipseGiveNone) {
    EXPECT_FALSE(fitEllipse(std::vector<Point>{}).has_value());
    // A general conic has five free coefficients, so four points cannot fix one.
    EXPECT_FALSE(fitEllipse(std::vector<Point>{{1, 2}, {3, 4}, {5, 1}, {0, 0}}).has_value()) << "four points";
    std::vector<Point> line;
    std::vector<Point> same;
    std::vector<Point> hyperbola;
    for (int i = 1; i <= 50; ++i) {
        line.push_back({10.0 * i, 20.0 * i + 3.0});
        same.push_back({400.0, -200.0});
        // Both branches of xy = 1000: a proper conic that fits exactly, but of the wrong kind.
        hyperbola.push_back({static_cast<double>(i), 1000.0 / i});
        hyperbola.push_back({-static_cast<double>(i), -1000.0 / i});
    }
    EXPECT_FALSE(fitEllipse(line).has_value());
    // Lines of every direction and place: the doubled line they fit is an ellipse only by rounding.
    for (int slope = -40; slope <= 40; ++slope) {
        std::vector<Point> tilted;
        for (int i = -30; i <= 30; ++i) {
            // The angle reaches 40 * 0.0385 = 1.54 rad, just short of upright, where the tangent
            // is about 32; slope 0 gives a level line.
            tilted.push_back({7.3 * i + 11.0 * slope, 7.3 * i * std::tan(slope * 0.0385) - 50.0});
        }
        EXPECT_FALSE(fitEllipse(tilted).has_value()) << "slope " << slope;
    }
    EXPECT_FALSE(fitEllipse(same).has_value());
    EXPECT_FALSE(fitEllipse(hyperbola).has_value());
}

} // namespace
} // namespace orvex::alignment
