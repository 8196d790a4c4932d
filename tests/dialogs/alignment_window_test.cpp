// The Alignment window offscreen, fed measurements as the link records them: it judges the current
// measurement whole and says since when it runs and where from, a new measurement starts it afresh,
// and what the numbers cannot show (a corrupted line, a dip, a sweep that stood still) is a finding
// on the window and keeps the verdict from PASS.
#include "dialogs/alignment_window.h"
#include "link/measurement/measurement.h"
#include "measurement_fixtures.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <gtest/gtest.h>

namespace orvex::dialogs {
namespace {

const QDateTime kStart(QDate(2026, 12, 18), QTime(10, 42, 5));

class AlignmentWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        window = std::make_unique<AlignmentWindow>(
            [this](link::DataSet kind) { return current[static_cast<std::size_t>(kind)]; }, folder.path(),
            [] { return QStringLiteral("not seen"); });
    }

    void set(const std::shared_ptr<const link::Measurement>& m) {
        current[static_cast<std::size_t>(m->kind())] = m;
    }

    QString text(const char* name) const {
        auto* label = window->findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_NE(label, nullptr) << name;
        return label != nullptr ? label->text() : QString();
    }

    // Shows the window and waits, as a user does, until the label reads as expected (or a deadline).
    bool shows(const char* name, const std::function<bool(const QString&)>& wanted) {
        if (!window->isVisible()) {
            window->show();
        }
        return QTest::qWaitFor([&] { return wanted(text(name)); }, 10000);
    }
    bool showsText(const char* name, const QString& part) {
        return shows(name, [&](const QString& t) { return t.contains(part); });
    }

    QTemporaryDir folder;
    std::array<std::shared_ptr<const link::Measurement>, link::kDataSetCount> current{};
    std::unique_ptr<AlignmentWindow> window;
};

TEST_F(AlignmentWindowTest, SaysSinceWhenEachMeasurementRunsAndWhereItComesFrom) {
    const auto live = test::liveOrigin(QStringLiteral("COM3"), 1);
    auto encoder = test::encoderMeasurement(live, kStart);
    set(encoder);
    set(test::strengthMeasurement(test::fileOrigin(QStringLiteral("sweep7.str"), -1), kStart));
    EXPECT_TRUE(showsText("EncoderMeasurementValue", QStringLiteral("measuring since 10:42:05, ")))
        << text("EncoderMeasurementValue").toStdString();
    EXPECT_TRUE(text("EncoderMeasurementValue").endsWith(QStringLiteral(", live COM3")));
    EXPECT_EQ(text("StrengthMeasurementValue"), QStringLiteral("sweep7.str, 6 s of records"));
    encoder->end(link::MeasurementEnd::Stopped, kStart.addSecs(38));
    EXPECT_TRUE(showsText("EncoderMeasurementValue", QStringLiteral("10:42:05 to 10:42:43, 38 s, live COM3")))
        << text("EncoderMeasurementValue").toStdString();
}

// Judged is the measurement running now: a dip of the one before does not fail the next, and the peak
// level of the one before is not kept either.
TEST_F(AlignmentWindowTest, ANewMeasurementStartsItAfresh) {
    const auto live = test::liveOrigin(QStringLiteral("COM3"), 1);
    test::EncoderFixture dipped;
    dipped.radius = 1600.0; // a high peak level
    dipped.dipFrom = 3.0;
    dipped.dipTo = 3.25;
    dipped.dipRadius = 200.0;
    set(test::encoderMeasurement(live, kStart, dipped));
    set(test::strengthMeasurement(live, kStart));
    ASSERT_TRUE(showsText("VerdictValue", QStringLiteral("FAIL"))) << text("VerdictValue").toStdString();
    EXPECT_TRUE(text("FindingsValue").contains(QStringLiteral("the signal fell to the red level")))
        << text("FindingsValue").toStdString();
    const QString highPeak = text("PeakLevelValue");

    // The head adjusted, acquisition started again: a new measurement.
    set(test::encoderMeasurement(live, kStart.addSecs(60)));
    EXPECT_TRUE(showsText("VerdictValue", QStringLiteral("PASS")))
        << text("VerdictValue").toStdString() << "\n"
        << text("FindingsValue").toStdString();
    EXPECT_EQ(text("FindingsValue"), QStringLiteral("\u2014"));
    EXPECT_NE(text("PeakLevelValue"), highPeak) << "the peak of the measurement before was kept";
}

struct FindingCase {
    const char* name;
    int refused;         // records the line corrupted
    int sweepPeriods;    // travel of the sweep
    const char* finding; // on the window
    const char* verdict;
};

TEST_F(AlignmentWindowTest, WhatTheNumbersCannotShowIsAFindingThatKeepsTheVerdictFromPass) {
    const FindingCase cases[] = {
        {"a line that corrupted records", 60, 8,
         "the line corrupted 60 of 660 encoder-signal records \u2014 check the cable", "FAIL"},
        // The scale moved while the figure was taken and stood during the sweep: one point of travel.
        {"a sweep that stood still", 0, 0, "the signal-strength sweep covered", "NOT JUDGED"},
    };
    const auto live = test::liveOrigin(QStringLiteral("COM3"), 1);
    for (const FindingCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto encoder = test::encoderMeasurement(live, kStart);
        encoder->refusedRecords = c.refused;
        set(encoder);
        test::StrengthFixture sweep;
        sweep.periods = c.sweepPeriods;
        set(test::strengthMeasurement(live, kStart, sweep));
        EXPECT_TRUE(showsText("FindingsValue", QString::fromUtf8(c.finding)))
            << text("FindingsValue").toStdString();
        EXPECT_EQ(text("VerdictValue"), QString::fromLatin1(c.verdict));
    }
}

} // namespace
} // namespace orvex::dialogs
