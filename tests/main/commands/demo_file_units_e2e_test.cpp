// A data file loaded in demo mode is shown in the units stored with it, while the technician's own
// units stay those of the settings files: saving the settings meanwhile (a plot type chosen) keeps
// the own units, and when the electronics are found again the live display shows its values in
// them. The whole program offscreen; the open dialog is answered by a function, everything else
// through the windows.
#include "core/install_directory.h"
#include "core/settings_files.h"
#include "dialogs/radio_group.h"
#include "main/commands/device_commands.h"
#include "main/form_components.h"
#include "main/main_form.h"
#include "support/program_fixture.h"
#include "widgets/value_box.h"

#include <QFile>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <string>

using namespace orvex::core;
using namespace orvex::main;

namespace orvex::test {
namespace {

// Recorded with a rotary encoder in degrees.
constexpr const char* kDegreesFile = "ze701.1positionvelocity\r\nPosUnits=deg\r\n"
                                     "PositionResMult=0.0000175781242433004\r\nPositionInterpMult=1\r\n"
                                     "Pos\t\t\tVel\t\t\tTime\r\n"
                                     "1000\t\t\t0.00000000\t\t0.00500\r\n"
                                     "1200\t\t\t40000.00000000\t\t0.00500\r\n"
                                     "1400\t\t\t40000.00000000\t\t0.00500\r\n";

class DemoFileUnits : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(files.isValid());
    }

    // The technician's own settings: a linear encoder shown in nanometers.
    static MainSettings ownSettings() {
        MainSettings own;
        own.encodertype = static_cast<int>(EncoderType::Linear);
        own.unittype = 0;
        own.units = QStringLiteral("nanometers");
        own.digits = 2;
        return own;
    }

    void loadDegreesFile() {
        const QString path = files.filePath(QStringLiteral("turntable.pos"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kDegreesFile);
        file.close();
        CommandUi ui;
        ui.chooseOpenFile = [path](QWidget*, const OpenFileRequest&) { return path; };
        ASSERT_NO_FATAL_FAILURE(answerCommandBoxes(ui));
        const auto before = answers.seen().size();
        answers.answer(QStringLiteral("OK"));
        ASSERT_NO_FATAL_FAILURE(choose("Loaddata1"));
        ASSERT_TRUE(runUntil([&] { return answers.seen().size() > before; }));
        ASSERT_TRUE(runUntilServed());
    }

    std::string unitsShown() { return form().components().UnitsBox->text().toStdString(); }

    QTemporaryDir files;
};

TEST_F(DemoFileUnits, SettingsSavedWhileAFilesUnitsAreShownKeepTheOwnUnits) {
    ASSERT_TRUE(SaveSettings(installDirectory(), ownSettings()));
    answers.answer(QStringLiteral("Ignore"));
    startProgram();
    ASSERT_TRUE(state().demoMode);

    ASSERT_NO_FATAL_FAILURE(loadDegreesFile());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(unitsShown(), "deg") << "the file is shown in its own units";

    // "velocity" chosen for the loaded position data: the plot type is saved at once.
    QRadioButton* velocity = form().components().PlotTypeGroup->button(1);
    ASSERT_NE(velocity, nullptr);
    ASSERT_TRUE(velocity->isEnabled());
    velocity->click();
    ASSERT_TRUE(runUntilServed());
    const MainSettings saved = LoadSettings(installDirectory());
    EXPECT_EQ(saved.positionplottype, 1);
    EXPECT_EQ(saved.encodertype, static_cast<int>(EncoderType::Linear));
    EXPECT_EQ(saved.unittype, 0);
    EXPECT_EQ(saved.units.toStdString(), "nanometers");
    EXPECT_EQ(saved.digits, 2);

    // The electronics found from the Tools menu: live values in the own units again.
    startSimulator();
    ASSERT_NO_FATAL_FAILURE(choose("SearchForElectronics1"));
    ASSERT_TRUE(runUntil([this] { return !state().demoMode && acquiring(); }));
    ASSERT_NO_FATAL_FAILURE(
        choose("Mainwindow1")); // the Status and Setup display shows the units and the resolution
    ASSERT_TRUE(runUntil([this] {
        return state().currentDisplay == DisplayMode::StatusAndSetup && acquiring() &&
               !form().components().EncoderPositionText->text().isEmpty();
    }));
    EXPECT_EQ(unitsShown(), "nanometers");
    // A 20 um pitch read at interpolation 4096: 4.88 nm per count.
    EXPECT_EQ(form().components().ResolutionBox->text().toStdString(), " 4.88 nanometers");
    // Nanometers with two decimals.
    const QRegularExpression twoDecimals(QStringLiteral(R"(^-?[\d,]+\.\d{2}$)"));
    ASSERT_TRUE(runUntil([&] {
        return twoDecimals.match(form().components().EncoderPositionText->text().trimmed()).hasMatch();
    })) << form().components().EncoderPositionText->text().toStdString();
}

} // namespace
} // namespace orvex::test
