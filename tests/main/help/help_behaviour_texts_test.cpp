// What the help pages say about how the program behaves, as the user reads it in the help window:
// the index lamp keeps showing an index that was seen, and settings files that cannot be read are
// kept under another name.
#include "dialogs/report/report_texts.h"
#include "main/help/help_window.h"

#include <QRegularExpression>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace orvex::main;

namespace orvex {
namespace {

class HelpBehaviourTexts : public ::testing::Test {
protected:
    void TearDown() override { window.hide(); }

    QString page(const char* topic) {
        window.showTopic(QString::fromLatin1(topic));
        return window.browser().toPlainText().simplified();
    }

    HelpWindow window;
};

// The lamp latches: once the sensor has been at the index it stays green until the Status and Setup
// display is set up again or the electronics report the index as centred.
TEST_F(HelpBehaviourTexts, TheIndexLampIsDescribedAsStayingGreenAfterTheIndexWasSeen) {
    for (const char* topic : {"contents", "mainwizard"}) {
        const QString text = page(topic);
        EXPECT_FALSE(text.contains(QStringLiteral("green while the sensor is at the index"))) << topic;
        EXPECT_FALSE(text.contains(QStringLiteral("lights green at the index"))) << topic;
        EXPECT_TRUE(text.contains(QStringLiteral("stays green after the sensor has moved on")) ||
                    text.contains(QStringLiteral("stays green, and the text \" at index\", after the sensor "
                                                 "has moved on")))
            << topic;
    }
    const QString contents = page("contents");
    EXPECT_TRUE(
        contents.contains(QStringLiteral("they show that the index has been seen, not that the sensor "
                                         "is at it now")));
    EXPECT_TRUE(contents.contains(QStringLiteral("Back To Main")));
}

TEST_F(HelpBehaviourTexts, SettingsFilesThatCannotBeReadAreSaidToBeKeptAside) {
    const QString contents = page("contents");
    for (const char* fact : {"orvex70.ini.bad", "grating2.ini.bad", "set to the nearest value it accepts"}) {
        EXPECT_TRUE(contents.contains(QString::fromLatin1(fact))) << fact;
    }
}

// The installation guide names, at each step, the number of the Alignment window to watch and the
// adjustment that moves it.
TEST_F(HelpBehaviourTexts, TheInstallationGuideSaysWhichAlignmentNumberEachAdjustmentMoves) {
    const QString guide = page("mainwizard");
    for (const char* fact :
         {"Tools > Alignment...", "Signal level", "Peak level", "gap", "Yaw", "Phase error", "Pitch and roll",
          "Amplitude ratio x/y", "Offset xAD", "Offset yAD", "Travel: weakest signal", "Weakest signal at",
          "move the scale through at least one signal period", "alignment.ini", "alignment.ini.bad"}) {
        EXPECT_TRUE(guide.contains(QString::fromUtf8(fact))) << fact;
    }
    // Each step's note sits in that step: between its heading and the next one.
    const auto section = [&guide](const char* from, const char* to) {
        const auto start = guide.indexOf(QString::fromUtf8(from));
        return guide.mid(start, guide.indexOf(QString::fromUtf8(to), start) - start);
    };
    EXPECT_TRUE(section("3. Align with the signal gauge", "4. Check the circle")
                    .contains(QStringLiteral("Peak level")));
    EXPECT_TRUE(
        section("4. Check the circle", "5. Check the signal").contains(QStringLiteral("Phase error")));
    EXPECT_TRUE(
        section("5. Check the signal", "6. Centre the index").contains(QStringLiteral("Weakest signal at")));
    EXPECT_TRUE(section("6. Centre the index", "7. Set the interpolation")
                    .contains(QStringLiteral("Alignment window")));
}

// The guide says what the Alignment window judges (the current measurement, since when, its findings
// and the four verdicts) and what the report asks for and prints.
TEST_F(HelpBehaviourTexts, TheGuideSaysWhatIsJudgedAndWhatTheReportCertifies) {
    const QString guide = page("mainwizard");
    for (const char* fact :
         {"current measurement whole", "worst stretch", "measuring since 10:42:05, 38 s, live COM3",
          "starts afresh", "the line corrupted 12 of 4000 encoder-signal records \u2014 check the cable",
          "NOT JUDGED", "serial numbers", "different sessions", "a line to sign on"}) {
        EXPECT_TRUE(guide.contains(QString::fromUtf8(fact))) << fact;
    }
}

// The guide's worked example of the highest scale speed is the figure the report prints (and the output
// frequency window shows) for the same scale and setting: one output count per quadrature state.
TEST_F(HelpBehaviourTexts, TheHighestScaleSpeedIsTheReportsFigure) {
    const QString guide = page("mainwizard");
    const QRegularExpressionMatch example =
        QRegularExpression(QStringLiteral(u"up to (\\d+) \u00b5m/s")).match(guide);
    ASSERT_TRUE(example.hasMatch()) << guide.toStdString();
    dialogs::report::SettingsFacts facts; // a 20 um scale at N = 4096, ZE70c at 7.2 MHz
    facts.interpolationCode = 4095;
    facts.interpolationScale = 1.0f;
    facts.unitsPerCount = 20.0f / 4096.0f;
    facts.units = QStringLiteral("microns");
    facts.frequencyRegister = 1;
    EXPECT_EQ(dialogs::report::highestScaleSpeedText(facts),
              example.captured(1) + QStringLiteral(" microns/s"));
}

} // namespace
} // namespace orvex
