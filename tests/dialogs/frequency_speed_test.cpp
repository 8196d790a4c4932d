// The output frequency window says beside its specified items how fast the scale may move at the
// setting selected, the same figure the report prints: one output count per quadrature state.
#include "dialogs/radio_dialog.h"
#include "dialogs/report/report_texts.h"
#include "support/frequency_choices.h"

#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace orvex::dialogs {
namespace {

QString fieldValue(const std::vector<report::Field>& fields, const char* label) {
    for (const report::Field& field : fields) {
        if (field.label == QLatin1String(label)) {
            return field.value;
        }
    }
    return {};
}

TEST(FrequencySpeed, TheSelectedSettingsHighestScaleSpeedIsTheReportsFigure) {
    // A 20 um scale at N = 4096, in microns, on a ZE70c (codes 1 .. 6 in the items' order).
    report::SettingsFacts facts;
    facts.interpolationCode = 4095;
    facts.interpolationScale = 1.0f;
    facts.unitsPerCount = 20.0f / 4096.0f;
    facts.units = QStringLiteral("microns");
    const QList<int> codes{1, 2, 3, 4, 5, 6};

    TRadioDialog dialog;
    dialog.Prepare(QStringLiteral("Choose New Maximum Output Frequency"), QStringLiteral("w"),
                   test::kZe70cFrequencies, 0);
    dialog.setItemNotes(report::highestScaleSpeedNotes(facts, codes));
    dialog.show();
    EXPECT_EQ(dialog.items(), test::kZe70cFrequencies) << "the specified items stay as they are";
    for (const int item : {0, 5}) {
        QTest::mouseClick(dialog.findChild<QRadioButton*>(QStringLiteral("RadioItem%1").arg(item)),
                          Qt::LeftButton);
        report::ReportContent content;
        content.settings = facts;
        content.settings.frequencyRegister = codes[item];
        const QString figure = fieldValue(report::settingsFields(content), "Highest scale speed");
        EXPECT_EQ(dialog.shownNote(),
                  QStringLiteral("Highest scale speed at this setting: %1 (interpolation 4096)").arg(figure));
    }
    EXPECT_TRUE(dialog.shownNote().contains(QStringLiteral("4395 microns/s")))
        << dialog.shownNote().toStdString();
    // Another question in the same dialog has no such note.
    dialog.Prepare(QStringLiteral("c"), QString(), test::kZe70cFrequencies, 0);
    EXPECT_TRUE(dialog.shownNote().isEmpty());
}

} // namespace
} // namespace orvex::dialogs
