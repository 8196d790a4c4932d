// The report's Settings section: live, the interpolation the electronics hold and the Resolution box's
// text; in demo mode, what the loaded data file's units say, and "not known" before any file brought
// units (the scale is then zero and no interpolation can be read from it).
#include "dialogs/report/report_texts.h"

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

// The grating as the Encoder Setup list names it; its texts start with a space, which the report's
// column does not need.
TEST(ReportSettingsTexts, TheGratingIsNamedWithoutItsListIndent) {
    ReportContent content;
    content.settings.grating = QStringLiteral(" 19.05mm - 10,000 CPR at x4 interp");
    EXPECT_EQ(fieldValue(settingsFields(content), "Grating").toStdString(),
              "19.05mm - 10,000 CPR at x4 interp");
}

} // namespace
} // namespace orvex::dialogs::report
