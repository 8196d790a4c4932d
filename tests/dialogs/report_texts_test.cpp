// The report's Settings section: live, the interpolation the electronics hold and the Resolution box's
// text; in demo mode, what the loaded data file's units say, and "not known" before any file brought
// units (the scale is then zero and no interpolation can be read from it).
#include "dialogs/report/report_texts.h"
#include "measurement_fixtures.h"

#include <gtest/gtest.h>

namespace orvex::dialogs::report {
namespace {

QString fieldValue(const std::vector<Field>& fields, const char* label) {
    for (const Field& field : fields) {
        if (field.label == QLatin1String(label)) {
            return field.value;
        }
    }
    ADD_FAILURE() << "no field " << label;
    return {};
}

TEST(ReportSettingsTexts, InterpolationAndResolutionAreOnlyGivenWhenKnown) {
    struct Case {
        const char* name;
        int interpolationCode;
        float interpolationScale;
        float unitsPerCount;
        const char* resolutionBox;
        const char* interpolation;
        const char* resolution;
    };
    const char* unknown = "not known (no data file with units loaded)";
    const Case cases[] = {
        {"live at 1000", 999, 1000.0f / 4096.0f, 0.02f, " 0.02000 microns", "1000", "0.02000 microns"},
        {"from a .str file at 1024", 1023, 0.25f, 0.001f, "", "1024", "0.001 microns"},
        {"demo before a file with units", 0, 0.0f, 0.0f, "", unknown, unknown},
    };
    for (const Case& c : cases) {
        ReportContent content;
        content.settings.interpolationCode = c.interpolationCode;
        content.settings.interpolationScale = c.interpolationScale;
        content.settings.unitsPerCount = c.unitsPerCount;
        content.settings.resolutionText = QString::fromLatin1(c.resolutionBox);
        content.settings.units = QStringLiteral("microns");
        const std::vector<Field> fields = settingsFields(content);
        EXPECT_EQ(fieldValue(fields, "Interpolation").toStdString(), c.interpolation) << c.name;
        EXPECT_EQ(fieldValue(fields, "Resolution").toStdString(), c.resolution) << c.name;
    }
}

// The grating as the Encoder Setup list names it (its texts start with a space, which the report's
// column does not need), and one signal period in the units the report's figures are in: N output
// counts. 10,000 CPR at x4 is 2500 periods a turn: 0.144 deg.
TEST(ReportSettingsTexts, TheGratingIsNamedWithItsPeriodInTheUnitsShown) {
    ReportContent content;
    content.settings.grating = QStringLiteral(" 19.05mm - 10,000 CPR at x4 interp");
    content.settings.interpolationCode = 999;
    content.settings.interpolationScale = 1000.0f / 4096.0f;
    content.settings.unitsPerCount = static_cast<float>(360.0 / (10000.0 * 1000.0 / 4.0));
    content.settings.units = QStringLiteral("deg");
    EXPECT_EQ(fieldValue(settingsFields(content), "Grating").toStdString(),
              "19.05mm - 10,000 CPR at x4 interp (signal period 0.144 deg)");
    // Before any units are known there is no period to name.
    content.settings.interpolationScale = 0.0f;
    EXPECT_EQ(fieldValue(settingsFields(content), "Grating").toStdString(),
              "19.05mm - 10,000 CPR at x4 interp");
}

// One output count per quadrature state: at 7.2 MHz the output gives 28.8 million states a second, so
// a 20 um scale at N = 4096 (20/4096 um a count) may move at 140625 um/s; in counts, 28.8 million a
// second. The help and the output frequency window give the same figure.
TEST(ReportSettingsTexts, TheHighestScaleSpeedIsWhatTheQuadratureOutputAllows) {
    struct Case {
        const char* name;
        int electronicsType;
        int frequencyRegister;
        float unitsPerCount;
        const char* units;
        const char* speed;
    };
    const Case cases[] = {
        {"ZE70c 7.2 MHz, 20 um at 4096", 0, 1, 20.0f / 4096.0f, "microns", "140625 microns/s"},
        {"ZE70c 7.2 MHz in counts", 0, 1, 1.0f, "counts", "28800000 counts/s"},
        {"ZE70x 12.5 MHz (code 7) in counts", 1, 7, 1.0f, "counts", "50000000 counts/s"},
        {"ZE70c 225 kHz, 20 um at 4096", 0, 6, 20.0f / 4096.0f, "microns", "4395 microns/s"},
    };
    for (const Case& c : cases) {
        ReportContent content;
        content.settings.interpolationCode = 4095;
        content.settings.interpolationScale = 1.0f;
        content.settings.electronicsType = static_cast<ze70::ElectronicsType>(c.electronicsType);
        content.settings.frequencyRegister = c.frequencyRegister;
        content.settings.unitsPerCount = c.unitsPerCount;
        content.settings.units = QString::fromLatin1(c.units);
        EXPECT_EQ(fieldValue(settingsFields(content), "Highest scale speed").toStdString(), c.speed)
            << c.name;
    }
}

// A report combines measurements only with the user's word when they come from different sessions:
// the lines of the question name each one, its span and its source.
TEST(ReportMeasurementTexts, MeasurementsOfDifferentSessionsAreNamedForTheQuestion) {
    const QDateTime start(QDate(2026, 12, 18), QTime(10, 42, 5));
    const auto live = [&](int session) { return test::liveOrigin(QStringLiteral("COM3"), session); };
    struct Case {
        const char* name;
        link::MeasurementOrigin encoder;
        link::MeasurementOrigin strength;
        QStringList lines;
    };
    const Case cases[] = {
        {"one session", live(2), live(2), {}},
        {"after a reconnection",
         live(1),
         live(2),
         {QStringLiteral("Encoder signal: since 2026-12-18 10:42:05"),
          QStringLiteral("Signal strength: since")}},
        {"a live figure and a loaded sweep",
         live(2),
         test::fileOrigin(QStringLiteral("run3.str"), -1),
         {QStringLiteral("live COM3"), QStringLiteral("6 s of records, file run3.str")}},
    };
    for (const Case& c : cases) {
        ReportContent content;
        content.encoderSignal = test::encoderMeasurement(c.encoder, start);
        content.signalStrength = test::strengthMeasurement(c.strength, start);
        const QStringList mixed = mixedMeasurements(content);
        EXPECT_EQ(mixed.isEmpty(), c.lines.isEmpty()) << c.name;
        const QString question = mixedMeasurementsQuestion(mixed);
        for (const QString& part : c.lines) {
            EXPECT_TRUE(question.contains(part)) << c.name << ": " << part.toStdString() << " not in\n"
                                                 << question.toStdString();
        }
    }
}

} // namespace
} // namespace orvex::dialogs::report
