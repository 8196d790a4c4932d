// The Alignment window's tolerance profile, as the technician meets it: a malformed "alignment.ini"
// is reported when the window opens, the default tolerances are shown and the file is kept aside,
// never overwritten; tolerances edited in the window's editor are saved and read back.
#include "dialogs/alignment_profile.h"
#include "dialogs/alignment_window.h"
#include "message_catcher.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace orvex::dialogs;

namespace orvex::test {
namespace {

using dialogs::AlignmentWindow;

bool waitFor(const std::function<bool()>& done, int ms = 5000) {
    return QTest::qWaitFor(done, ms);
}

class AlignmentProfileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { window.reset(); }

    QString path(const char* name) const { return QDir(dir.path()).filePath(QString::fromLatin1(name)); }

    void write(const char* name, const QByteArray& bytes) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray read(const char* name) {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Opens the window as the menu item does and lets it read the profile.
    void open() {
        window = std::make_unique<AlignmentWindow>([](link::DataSet) { return nullptr; }, dir.path(),
                                                   [] { return QString(); });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTest::qWait(50); // the profile is read once the window is up
    }
    QString text(const char* name) {
        auto* label = window->findChild<QLabel*>(QString::fromLatin1(name));
        return label != nullptr ? label->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
    }

    // The editor opened with the window's Tolerances... button.
    QWidget* openEditor() {
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("TolerancesButton")),
                          Qt::LeftButton);
        QWidget* editor = nullptr;
        waitFor([&] {
            editor = window->findChild<QWidget*>(QStringLiteral("AlignmentProfileEditor"));
            return editor != nullptr && editor->isVisible();
        });
        return editor;
    }
    static void setCell(QWidget* editor, int row, int column, const QString& value) {
        auto* table = editor->findChild<QTableWidget*>(QStringLiteral("LimitsTable"));
        ASSERT_NE(table, nullptr);
        table->item(row, column)->setText(value);
    }
    static void clickNamed(QWidget* editor, const char* name) {
        auto* button = editor->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QTemporaryDir dir;
    MessageCatcher messages;
    std::unique_ptr<AlignmentWindow> window;
};

// The defaults as the window shows them: the gauge's Good band up to over signal for an amplitude,
// ±1 % (warn ±2.5 %) for an offset, ±2° (warn ±5°) for the phase error.
constexpr char kDefaultAmplitudePass[] = "23.1 \u2026 76.9 %";
constexpr char kDefaultOffsetPass[] = "-1.00 \u2026 +1.00 %";
constexpr char kDefaultPhaseWarn[] = "-5.00 \u2026 +5.00\u00B0";

TEST_F(AlignmentProfileTest, WithoutAFileTheDefaultsHoldAndNothingIsSaid) {
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(text("AmplitudeXPass"), QString::fromUtf8(kDefaultAmplitudePass));
    EXPECT_EQ(text("OffsetYPass"), QString::fromUtf8(kDefaultOffsetPass));
    EXPECT_EQ(text("PhaseErrorWarn"), QString::fromUtf8(kDefaultPhaseWarn));
    EXPECT_FALSE(QFile::exists(path("alignment.ini")));
}

struct MalformedCase {
    const char* name;
    const char* bytes;
    const char* named; // what the message must point at
};

class MalformedProfile : public AlignmentProfileTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedProfile, IsReportedReplacedByTheDefaultsAndKeptAside) {
    const MalformedCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(write("alignment.ini.bad", "an older copy\n")); // never overwritten either
    ASSERT_NO_FATAL_FAILURE(write("alignment.ini", c.bytes));
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(waitFor([&] { return !messages.messages().empty(); }));
    const QString message = messages.messages().front().text;
    EXPECT_TRUE(message.contains(QStringLiteral("could not be read"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("default tolerances are used"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromLatin1(c.named))) << message.toStdString();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path("alignment.ini.bad2"))))
        << message.toStdString();
    EXPECT_EQ(messages.messages().front().icon, QMessageBox::Warning);

    // Every limit is the default one, also those of well-formed lines: half a profile is none.
    EXPECT_EQ(text("AmplitudeXPass"), QString::fromUtf8(kDefaultAmplitudePass));
    EXPECT_EQ(text("OffsetXPass"), QString::fromUtf8(kDefaultOffsetPass));
    EXPECT_EQ(text("PhaseErrorWarn"), QString::fromUtf8(kDefaultPhaseWarn));

    EXPECT_FALSE(QFile::exists(path("alignment.ini")));
    EXPECT_EQ(read("alignment.ini.bad2"), QByteArray(c.bytes));
    EXPECT_EQ(read("alignment.ini.bad"), QByteArray("an older copy\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, MalformedProfile,
    ::testing::Values(MalformedCase{"OneNumber", "phase_error.pass = -1 1\noffset.pass = 2\n", "line 2"},
                      MalformedCase{"UnknownKey", "offset.pass = -1 1\ngap.pass = 1 2\n", "gap.pass"},
                      MalformedCase{"LowAboveHigh", "amplitude.warn = 80 10\n", "amplitude.warn"},
                      MalformedCase{"WarnInsidePass", "phase_error.pass = -3 3\nphase_error.warn = -2 2\n",
                                    "phase_error"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AlignmentProfileTest, EditedTolerancesAreSavedShownAndReadBack) {
    ASSERT_NO_FATAL_FAILURE(open());
    QWidget* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // Readable rows and numbers: the gauge-derived amplitude limits have many more digits.
    auto* table = editor->findChild<QTableWidget*>(QStringLiteral("LimitsTable"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->verticalHeaderItem(3)->text(), QStringLiteral("Phase error (\u00B0)"));
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("23.137"));
    // Row 3 is the phase error, row 2 the offsets (the profile's order).
    ASSERT_NO_FATAL_FAILURE(setCell(editor, 3, 0, QStringLiteral("-0.5")));
    ASSERT_NO_FATAL_FAILURE(setCell(editor, 3, 1, QStringLiteral("0.75")));
    ASSERT_NO_FATAL_FAILURE(setCell(editor, 2, 2, QStringLiteral("-4")));
    ASSERT_NO_FATAL_FAILURE(setCell(editor, 2, 3, QStringLiteral("4")));
    ASSERT_NO_FATAL_FAILURE(clickNamed(editor, "SaveButton"));
    ASSERT_TRUE(waitFor([&] {
        return window->findChild<QWidget*>(QStringLiteral("AlignmentProfileEditor")) == nullptr ||
               !editor->isVisible();
    }));
    EXPECT_EQ(text("PhaseErrorPass"), QStringLiteral("-0.50 \u2026 +0.75\u00B0"));
    EXPECT_EQ(text("OffsetXWarn"), QStringLiteral("-4.00 \u2026 +4.00 %"));
    EXPECT_EQ(text("OffsetYWarn"), QStringLiteral("-4.00 \u2026 +4.00 %"));

    const QByteArray saved = read("alignment.ini");
    EXPECT_TRUE(saved.contains("phase_error.pass = -0.5 0.75\r\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("offset.warn = -4 4\r\n")) << saved.toStdString();

    // A window opened later reads the same limits, without a word.
    window.reset();
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(text("PhaseErrorPass"), QStringLiteral("-0.50 \u2026 +0.75\u00B0"));
    EXPECT_EQ(text("OffsetXWarn"), QStringLiteral("-4.00 \u2026 +4.00 %"));
    EXPECT_EQ(text("AmplitudeXPass"), QString::fromUtf8(kDefaultAmplitudePass));
    const auto load = dialogs::loadAlignmentProfile(dir.path());
    EXPECT_TRUE(load.problems.isEmpty());
    EXPECT_EQ(load.limits.phaseError.passLow, -0.5);
    EXPECT_EQ(load.limits.phaseError.passHigh, 0.75);
    EXPECT_EQ(load.limits.offset.warnLow, -4.0);
    // The cells left alone keep their exact values, not the shorter ones shown.
    EXPECT_EQ(load.limits.amplitude.passLow, alignment::defaultLimits().amplitude.passLow);
    EXPECT_EQ(load.limits.signalMax.warnHigh, alignment::defaultLimits().signalMax.warnHigh);
}

TEST_F(AlignmentProfileTest, LimitsThatWouldNotReadBackAreNamedAndNotSaved) {
    ASSERT_NO_FATAL_FAILURE(write("alignment.ini", "phase_error.pass = -1 1\n"));
    ASSERT_NO_FATAL_FAILURE(open());
    QWidget* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_NO_FATAL_FAILURE(setCell(editor, 3, 0, QStringLiteral("2"))); // low above high
    ASSERT_NO_FATAL_FAILURE(setCell(editor, 1, 3, QStringLiteral("wide")));
    ASSERT_NO_FATAL_FAILURE(clickNamed(editor, "SaveButton"));
    auto* problems = editor->findChild<QLabel*>(QStringLiteral("ProblemsLabel"));
    ASSERT_NE(problems, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(problems->text().contains(QStringLiteral("phase_error.pass")))
        << problems->text().toStdString();
    EXPECT_TRUE(problems->text().contains(QStringLiteral("amplitude_ratio.warn")))
        << problems->text().toStdString();
    EXPECT_EQ(read("alignment.ini"), QByteArray("phase_error.pass = -1 1\n"));
    EXPECT_EQ(text("PhaseErrorPass"), QStringLiteral("-1.00 \u2026 +1.00\u00B0"));

    // Defaults put the gauge's limits back into the table; Save writes them.
    ASSERT_NO_FATAL_FAILURE(clickNamed(editor, "DefaultsButton"));
    ASSERT_NO_FATAL_FAILURE(clickNamed(editor, "SaveButton"));
    EXPECT_EQ(text("PhaseErrorPass"), QStringLiteral("-2.00 \u2026 +2.00\u00B0"));
    EXPECT_TRUE(read("alignment.ini").contains("phase_error.pass = -2 2\r\n"));
}

} // namespace
} // namespace orvex::test
