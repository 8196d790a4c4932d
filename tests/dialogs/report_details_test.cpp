// The question before a report asks for the encoder's and the electronics' serial numbers beside
// operator and axis, and they are offered again next time, as operator and axis are.
#include "dialogs/report/report_details_form.h"
#include "dialogs/report/report_memory.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace orvex::dialogs {
namespace {

// Carries four typed values through a full round trip: keystrokes into one form, its details into
// the settings file, and the file into a second form. The forms share nothing but that file in a
// temporary folder, so text in the second one must have come from disk. The boxes are found by
// object name, which ties the names in the table to those the form gives its widgets.
QLineEdit* box(QWidget& form, const char* name) {
    auto* edit = form.findChild<QLineEdit*>(QString::fromLatin1(name));
    EXPECT_NE(edit, nullptr) << name;
    return edit;
}

TEST(ReportDetails, SerialNumbersAreAskedWithOperatorAndAxisAndRemembered) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString memoryPath = report::reportSettingsPath(folder.path());

    TReportDetailsForm first;
    // The folder is new, so this load finds no file, as on a first run.
    first.setDetails(report::loadReportMemory(memoryPath).details);
    first.show();
    const std::pair<const char*, const char*> typed[] = {{"OperatorBox", "Jane Doe"},
                                                         {"AxisBox", "Mill 3 X"},
                                                         {"EncoderSerialBox", "ENC-4711-A"},
                                                         {"ElectronicsSerialBox", "ZE-0815"}};
    for (const auto& [name, text] : typed) {
        QLineEdit* edit = box(first, name);
        // A helper that returns a value can only use EXPECT, which records the failure and carries
        // on. This assertion ends the test before a null box is typed into.
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }
    QTest::mouseClick(first.findChild<QPushButton*>(QStringLiteral("OkButton")), Qt::LeftButton);
    // Had the click not accepted the form, saving its details would prove nothing.
    ASSERT_EQ(first.result(), QDialog::Accepted);
    report::ReportMemory memory;
    memory.details = first.details();
    EXPECT_EQ(memory.details.encoderSerial, QStringLiteral("ENC-4711-A"));
    EXPECT_EQ(memory.details.electronicsSerial, QStringLiteral("ZE-0815"));
    report::saveReportMemory(memoryPath, memory);

    TReportDetailsForm next;
    next.setDetails(report::loadReportMemory(memoryPath).details);
    for (const auto& [name, text] : typed) {
        QLineEdit* edit = box(next, name);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QString::fromLatin1(text)) << name;
    }
}

} // namespace
} // namespace orvex::dialogs
