#include "eval/status/signal_gauge.h"
#include "eval/status/status_evaluator.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace orvex::status;

namespace {

using orvex::status::GaugeBand;
using orvex::status::StatusEvaluator;
using orvex::status::StatusUpdate;

constexpr std::uint16_t kGreen = 0x0000;
constexpr std::uint16_t kRed = 0x0004;
constexpr std::uint16_t kYellow = 0x0008;
constexpr float kGoodLevel = 200.0f; // gauge level 260: green band
constexpr float kOverLevel = 500.0f; // gauge level 650: over signal
const QString kStamp = QStringLiteral("March 5, 2004  at  14:02:33");

// An evaluator with a fixed clock and English month names, counting in plain counts.
class Evaluator : public testing::Test {
protected:
    Evaluator()
        : evaluator([] { return QDateTime(QDate(2004, 3, 5), QTime(14, 2, 33)); },
                    QLocale(QLocale::English)) {
        orvex::status::StatusInputs inputs;
        inputs.interpolationScale = 1.0f;
        inputs.unitsPerCount = 1.0f;
        inputs.digits = 0;
        inputs.units = QStringLiteral("counts");
        inputs.gaugeHeight = 300.0;
        inputs.gaugeOffset = 100;
        evaluator.setInputs(inputs);
    }

    StatusUpdate sample(std::uint16_t status, float level = kGoodLevel, bool valid = true,
                        bool replay = false, std::int32_t position = 0) {
        return evaluator.EvaluateStatus(position, level, status, 1.0f, replay, valid);
    }

    // The label of the line a sample adds, or "" for none.
    QString labelOf(const StatusUpdate& update) const {
        return update.alarmLine ? update.alarmLine->section(QLatin1Char('\t'), 1, 1) : QString();
    }

    StatusEvaluator evaluator;
};

TEST_F(Evaluator, FirstQuietSampleLogsGreenLevelOnce) {
    const StatusUpdate first = sample(kGreen);
    ASSERT_TRUE(first.alarmLine.has_value());
    EXPECT_EQ(*first.alarmLine, QStringLiteral("\tGreen Level \t                 0\tcounts\t\t   ") + kStamp);
    for (int i = 0; i < 50; ++i) {
        EXPECT_FALSE(sample(kGreen, kGoodLevel, i % 4 == 3).alarmLine.has_value()) << i;
    }
}

// Each row: the status and level of a sample, and the label it logs ("" for none).
struct Sample {
    std::uint16_t status;
    float level;
    bool valid;
    const char* label;
};

class Sequence : public Evaluator, public testing::WithParamInterface<std::vector<Sample>> {};

TEST_P(Sequence, LogsEachNewCondition) {
    int i = 0;
    for (const Sample& s : GetParam()) {
        EXPECT_EQ(labelOf(sample(s.status, s.level, s.valid)), QString::fromLatin1(s.label))
            << "sample " << i;
        ++i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Sequence,
    testing::Values(
        // Both alarm bits count as red.
        std::vector<Sample>{{0x000C, kGoodLevel, true, "Red Alarm   "}, {0x000C, kGoodLevel, true, ""}},
        // A persisting red alarm logs once; a yellow sample ends its run.
        std::vector<Sample>{{kRed, kGoodLevel, true, "Red Alarm   "},
                            {kRed, kGoodLevel, true, ""},
                            {kRed, kGoodLevel, false, ""},
                            {kYellow, kGoodLevel, true, "Yellow Alarm"},
                            {kRed, kGoodLevel, true, "Red Alarm   "},
                            {kGreen, kGoodLevel, true, "Green Level "}},
        // Over signal on the first red sample: the level just measured goes first, the red alarm
        // follows with the next sample.
        std::vector<Sample>{{kRed, kOverLevel, true, "Over Signal "},
                            {kRed, kGoodLevel, true, "Red Alarm   "},
                            {kRed, kGoodLevel, true, ""}},
        // A steady over-signal with no alarm bit is one condition: one line, however many samples
        // and level evaluations follow, and no green level while it lasts.
        std::vector<Sample>{{kGreen, kOverLevel, true, "Over Signal "},
                            {kGreen, kOverLevel, false, ""},
                            {kGreen, kOverLevel, false, ""},
                            {kGreen, kOverLevel, false, ""},
                            {kGreen, kOverLevel, true, ""},
                            {kGreen, kOverLevel, false, ""},
                            {kGreen, kOverLevel, true, ""},
                            {kGreen, kGoodLevel, false, ""},
                            {kGreen, kGoodLevel, true, "Green Level "},
                            {kGreen, kGoodLevel, false, ""},
                            {kGreen, kGoodLevel, true, ""},
                            {kGreen, kOverLevel, true, "Over Signal "}},
        // An over-signal that ends under an alarm: the alarm is news, the green level is not yet.
        std::vector<Sample>{{kGreen, kOverLevel, true, "Over Signal "},
                            {kYellow, kGoodLevel, false, "Yellow Alarm"},
                            {kYellow, kOverLevel, true, ""},
                            {kYellow, kGoodLevel, true, ""},
                            {kYellow, kGoodLevel, true, ""},
                            {kGreen, kGoodLevel, false, "Green Level "}},
        // Red and over-signal both lasting: each logged once.
        std::vector<Sample>{{kRed, kGoodLevel, true, "Red Alarm   "},
                            {kRed, kOverLevel, true, "Over Signal "},
                            {kRed, kOverLevel, false, ""},
                            {kRed, kOverLevel, true, ""},
                            {kRed, kOverLevel, true, ""},
                            {kYellow, kOverLevel, true, "Yellow Alarm"},
                            {kGreen, kOverLevel, true, ""}},
        // No green level before the level is known: the first quiet samples wait for the first
        // complete average, alarm bits do not.
        std::vector<Sample>{{kGreen, kGoodLevel, false, ""},
                            {kGreen, kGoodLevel, false, ""},
                            {kRed, kGoodLevel, false, "Red Alarm   "},
                            {kGreen, kGoodLevel, false, ""},
                            {kGreen, kGoodLevel, true, "Green Level "}},
        std::vector<Sample>{{kGreen, kOverLevel, false, ""},
                            {kGreen, kOverLevel, false, ""},
                            {kGreen, kOverLevel, false, ""},
                            {kGreen, kOverLevel, true, "Over Signal "}}));

TEST_F(Evaluator, LampsOnlyLightUntilReset) {
    EXPECT_EQ(sample(0x000C).lamps, (orvex::status::AlarmLamps{true, false, false}));
    EXPECT_EQ(sample(kYellow).lamps, (orvex::status::AlarmLamps{true, true, false}));
    EXPECT_EQ(sample(kGreen, kOverLevel).lamps, (orvex::status::AlarmLamps{true, true, true}));
    EXPECT_EQ(sample(kGreen).lamps, (orvex::status::AlarmLamps{true, true, true}));
    evaluator.resetLamps();
    EXPECT_EQ(sample(kGreen).lamps, orvex::status::AlarmLamps{});
}

TEST_F(Evaluator, ReplayUpdatesTheDisplayButAddsNoLine) {
    EXPECT_EQ(labelOf(sample(kGreen)), QStringLiteral("Green Level "));
    const StatusUpdate update = sample(kRed, kOverLevel, true, true, 42);
    EXPECT_FALSE(update.alarmLine.has_value());
    EXPECT_EQ(update.positionText, QStringLiteral("42"));
    EXPECT_TRUE(update.lamps.red);
    EXPECT_TRUE(update.lamps.overSignal);
    ASSERT_TRUE(update.gauge.has_value());
    EXPECT_EQ(update.gauge->band, GaugeBand::None);
    EXPECT_EQ(update.indexText, QStringLiteral(" not at index"));
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(sample(i % 2 == 0 ? kYellow : kGreen, kGoodLevel, true, true).alarmLine.has_value());
    }
    // The conditions of the replayed data are not the electronics': live again, nothing changed.
    EXPECT_FALSE(sample(kGreen).alarmLine.has_value());
}

TEST_F(Evaluator, ClearingTheHistoryLogsTheConditionsThatHoldAgain) {
    sample(kRed);
    EXPECT_FALSE(sample(kRed).alarmLine.has_value());
    evaluator.historyCleared();
    EXPECT_EQ(labelOf(sample(kRed)), QStringLiteral("Red Alarm   "));

    sample(kGreen, kOverLevel);
    EXPECT_FALSE(sample(kGreen, kOverLevel, false).alarmLine.has_value());
    evaluator.historyCleared();
    // The level is still known from before the clearing: no need to wait for the next average.
    EXPECT_EQ(labelOf(sample(kGreen, kOverLevel, false)), QStringLiteral("Over Signal "));
    EXPECT_FALSE(sample(kGreen, kOverLevel).alarmLine.has_value());
}

TEST_F(Evaluator, GaugeOnlyForValidLevels) {
    EXPECT_FALSE(sample(kGreen, kOverLevel, false).gauge.has_value());
    EXPECT_FALSE(evaluator.lamps().overSignal);

    const auto gauge = sample(kGreen, kGoodLevel).gauge;
    ASSERT_TRUE(gauge.has_value());
    EXPECT_EQ(gauge->band, GaugeBand::Green);
    EXPECT_EQ(gauge->pointerTop, 100 + 300 - static_cast<int>(std::floor(300.0 * 260.0 / 512.0)));
}

// A signal level whose gauge level is exactly target.
float levelGiving(float target) {
    for (float level = std::nextafter(target / 1.3f, 0.0f); level < target;
         level = std::nextafter(level, target)) {
        if (orvex::status::gaugeLevel(level) == target) {
            return level;
        }
    }
    return NAN;
}

TEST_F(Evaluator, BandBoundariesAtExactGaugeLevels) {
    const auto at230 = sample(kGreen, levelGiving(230.0f)).gauge;
    ASSERT_TRUE(at230.has_value());
    EXPECT_EQ(at230->band, GaugeBand::DarkGreen);

    const auto at512 = sample(kGreen, levelGiving(512.0f)).gauge;
    ASSERT_TRUE(at512.has_value());
    EXPECT_EQ(at512->band, GaugeBand::Green);
    EXPECT_EQ(at512->pointerTop, 100); // top of the gauge
    EXPECT_FALSE(evaluator.lamps().overSignal);

    const auto above = sample(kGreen, std::nextafter(levelGiving(512.0f), 1000.0f)).gauge;
    ASSERT_TRUE(above.has_value());
    EXPECT_EQ(above->band, GaugeBand::None);
    EXPECT_EQ(above->pointerTop, 100);
    EXPECT_TRUE(evaluator.lamps().overSignal);
}

struct PositionCase {
    std::int32_t position;
    float interpolationScale;
    float unitsPerCount;
    int digits;
    const char* text;
};

class PositionText : public Evaluator, public testing::WithParamInterface<PositionCase> {};

TEST_P(PositionText, ScaledFlooredAndFormatted) {
    const PositionCase& c = GetParam();
    orvex::status::StatusInputs inputs = evaluator.inputs();
    inputs.interpolationScale = c.interpolationScale;
    inputs.unitsPerCount = c.unitsPerCount;
    inputs.digits = c.digits;
    evaluator.setInputs(inputs);
    EXPECT_EQ(sample(kGreen, kGoodLevel, true, false, c.position).positionText, QString::fromLatin1(c.text));
}

INSTANTIATE_TEST_SUITE_P(Table, PositionText,
                         testing::Values(PositionCase{1234567, 1.0f, 1.0f, 0, "1,234,567"},
                                         PositionCase{-1234567, 1.0f, 1.0f, 0, "-1,234,567"},
                                         // 4095 reported counts at N = 4: 3.999 output counts, rounded down.
                                         PositionCase{4095, 4.0f / 4096.0f, 1.0f, 0, "3"},
                                         // Negative positions round down too: -1.25 -> -2.
                                         PositionCase{-5, 0.25f, 1.0f, 0, "-2"},
                                         PositionCase{-4, 0.25f, 1.0f, 0, "-1"},
                                         PositionCase{1000, 1.0f, 5000.0f, 2, "5,000,000.00"},
                                         PositionCase{5, 1.0f, 0.25f, 3, "1.250"},
                                         PositionCase{123456, 1.0f, 0.036f, 8, "4,444.41580868"},
                                         // Microns at N = 1000 on a 20 um grating: the units per count
                                         // are kept in single precision (0.0199999996), and the text
                                         // shows that product with the units' 5 decimals, as it always
                                         // did, not a rounded 380.70000.
                                         PositionCase{19035, 1.0f, 0.02f, 5, "380.69999"},
                                         PositionCase{18184, 1.0f, 0.02f, 5, "363.67999"},
                                         // In demo mode before a file supplies units, the factors are 0.
                                         PositionCase{-5, 0.0f, 0.0f, 0, "0"},
                                         PositionCase{-5, 1.0f, 0.0f, 2, "0.00"},
                                         // A damaged data file's scale must not overflow the count.
                                         PositionCase{1000000000, 1e30f, 1.0f, 0, "INF"}));

TEST_F(Evaluator, TimeTextHasOneDecimal) {
    EXPECT_EQ(evaluator.EvaluateStatus(0, kGoodLevel, kGreen, 12.34f, false, false).timeText,
              QStringLiteral("12.3"));
    EXPECT_EQ(evaluator.EvaluateStatus(0, kGoodLevel, kGreen, 0.0f, false, false).timeText,
              QStringLiteral("0.0"));
    EXPECT_EQ(evaluator.EvaluateStatus(0, kGoodLevel, kGreen, 9.96f, false, false).timeText,
              QStringLiteral("10.0"));
}

TEST_F(Evaluator, HistoryLineUsesTheShownPositionAndUnits) {
    orvex::status::StatusInputs inputs = evaluator.inputs();
    inputs.unitsPerCount = 0.25f;
    inputs.digits = 3;
    inputs.units = QStringLiteral("mm");
    evaluator.setInputs(inputs);
    const StatusUpdate update = sample(kRed, kGoodLevel, true, false, 5);
    EXPECT_EQ(update.alarmLine,
              QStringLiteral("\tRed Alarm   \t             1.250\tmm\t\t   March 5, 2004  at  14:02:33"));
}

TEST_F(Evaluator, IndexCentringThroughTheEvaluator) {
    evaluator.startIndexCentring();
    EXPECT_EQ(sample(0x0800).indexText, QStringLiteral(" centering index..."));
    EXPECT_EQ(sample(0x0400).indexText, QStringLiteral(" index centered"));
    EXPECT_FALSE(sample(kGreen).indexText.has_value());

    evaluator.resetIndexAndAlarms();
    sample(0x0200);
    evaluator.clearAtIndex();
    const StatusUpdate update = sample(kGreen);
    EXPECT_EQ(update.indexText, QStringLiteral(" not at index"));
    EXPECT_EQ(update.indexLamp, orvex::status::IndexLamp::Grey);
}

TEST_F(Evaluator, NewSearchRestartsAlarmConditionsAndIndexState) {
    sample(kGreen);
    evaluator.startIndexCentring();
    evaluator.resetIndexAndAlarms();
    EXPECT_TRUE(evaluator.index().settled());
    // New electronics: their level is not known until their first complete average.
    EXPECT_FALSE(sample(kGreen, kGoodLevel, false).alarmLine.has_value());
    EXPECT_EQ(labelOf(sample(kGreen)), QStringLiteral("Green Level "));
}

} // namespace
